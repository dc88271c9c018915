#pragma once
// Using what is in front of the character: a ray from the camera forward, `reach` long, against
// the default layers, finds an Interactable on the object it hits or the nearest parent of it.
// While that interactable answers CanInteract with true the offer is on: AbilityMessageCanStart
// is raised on the character's bus with true when an offer begins and with false when it ends
// (the object leaves reach, another is faced, it stops answering true, gameplay input is
// switched off, or this component is), false always coming before the next true. The message is
// asked for each time the event is raised. The interact action during an offer calls Interact,
// once per press.
//
// Sits on the character's object, or below it.

#include <string_view>

#include "engine/core/Handle.h"
#include "engine/player/Ability.h"

namespace engine {

class CharacterController;
class Interactable;

class InteractionAbility : public Ability {
  public:
    float reach = 2.0f;

    std::string_view stateName() const override { return "Interact"; }
    // The component whose interactable is on offer now; null when nothing is.
    Component* offered() const { return offering_ ? offer_.get() : nullptr; }

  protected:
    void OnStart() override;
    void OnDisable() override;
    void OnUpdate() override;

  private:
    // The component in front whose interactable answers true, if any.
    Component* Facing();
    bool Ask(Component& component, Interactable& interactable);
    void Announce(bool canStart);
    void EndOffer();

    Ref<CharacterController> character_;
    Ref<Component> offer_;
    bool offering_ = false;
};

}  // namespace engine
