/*
 * Each frame a ray from the camera finds the interactable in front that is willing to be used, and
 * this is compared with the one on offer. A change ends the old offer before a new one begins,
 * both announced on the character's bus, and an interact press then goes to whatever is on offer.
 * The offering flag is kept apart from the reference because the reference can turn null by itself
 * when its component is destroyed.
 */
#include "engine/player/InteractionAbility.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/input/InputSystem.h"
#include "engine/physics/Physics.h"
#include "engine/player/AbilityMessageCanStart.h"
#include "engine/player/CameraController.h"
#include "engine/player/CharacterController.h"
#include "engine/player/EnableGameplayInput.h"
#include "engine/player/Interactable.h"

namespace engine {

// At the first frame, when the whole character has been put together.
void InteractionAbility::OnStart() {
    character_ = gameObject().GetComponentInParent<CharacterController>();
    if (!character_) {
        LogWarning("InteractionAbility on {} has no CharacterController", gameObject().Path());
        return;
    }
    character_->events().Subscribe<EnableGameplayInput>(*this,
                                                        [this](const EnableGameplayInput& e) {
                                                            if (!e.enable) EndOffer();
                                                        });
}

void InteractionAbility::OnDisable() {
    EndOffer();
}

bool InteractionAbility::Ask(Component& component, Interactable& interactable) {
    // Stays false when the guard cuts the call short, so an interactable that fails to answer
    // counts as refusing.
    bool can = false;
    world().Guard(&component, "CanInteract",
                  [&] { can = interactable.CanInteract(character_->gameObject()); });
    return can;
}

Component* InteractionAbility::Facing() {
    const CameraController* camera = character_->camera();
    const Transform& eye = camera ? camera->transform() : transform();
    RaycastOptions options;
    options.ignore = character_->body();
    const auto hit = Raycast(world(), eye.position(), eye.forward(), reach, options);
    if (!hit || !hit->gameObject) return nullptr;
    auto* interactable = hit->gameObject->GetComponentInParent<Interactable>();
    if (!interactable) return nullptr;
    // Interactable is not itself a Component, so this casts across to the object's other base; one
    // that is no component cannot be offered.
    auto* component = dynamic_cast<Component*>(interactable);
    return component && Ask(*component, *interactable) ? component : nullptr;
}

void InteractionAbility::Announce(bool canStart) {
    // When the component is already gone the message keeps its last text, and the event is still
    // raised so that listeners hear the end.
    if (Component* c = offer_.get()) {
        auto* interactable = dynamic_cast<Interactable*>(c);
        world().Guard(c, "AbilityMessage", [&] { message_ = interactable->AbilityMessage(); });
    }
    character_->events().Raise(AbilityMessageCanStart{this, canStart});
}

void InteractionAbility::EndOffer() {
    if (!offering_) return;
    // Cleared before the event goes out, so a handler that leads back here finds no offer and no
    // second false is raised. The reference is dropped only afterwards, since Announce still asks
    // it for the message.
    offering_ = false;
    Announce(false);
    offer_ = nullptr;
}

void InteractionAbility::OnUpdate() {
    if (!character_) return;
    Component* facing = character_->gameplayInputEnabled() ? Facing() : nullptr;
    // An interactable destroyed during its offer ends it too.
    if (offering_ && (!offer_ || offer_.get() != facing)) EndOffer();
    if (!offering_ && facing) {
        offering_ = true;
        offer_ = facing;
        Announce(true);
    }
    const InputSystem* input = world().GetSystem<InputSystem>();
    // Tested again because a handler of the announcement just made may have ended the offer, for
    // instance by freezing input.
    if (!offering_ || !input || !input->WasPressed(InputAction::Interact)) return;
    if (Component* c = offer_.get())
        world().Guard(c, "Interact",
                      [&] { dynamic_cast<Interactable*>(c)->Interact(character_->gameObject()); });
}

}  // namespace engine
