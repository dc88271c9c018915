/*
 * Toggles a door through its animator's "Open" parameter. Interact first deals with the optional
 * trigger, then calls OpenClose, which can also be called by its registered name. The audio source
 * doubles as the busy flag: while it plays, the door takes no new command.
 */
#include "game/interactables/Door02.h"

#include "engine/core/TypeRegistry.h"
#include "engine/core/World.h"
#include "game/core/Platform.h"
#include "game/story/TriggerMakeOut.h"

namespace game {

void Door02::Register(engine::TypeRegistry& r) {
    r.Class<Door02>("Door02")
        .Base<ItemInfo>()
        .Field("useTriggerMakeOut", &Door02::useTriggerMakeOut)
        .Field("triggerMakeOut", &Door02::triggerMakeOut)
        .Op("OpenClose", &Door02::OpenClose)
        .UsesTerm("open")
        .UsesTerm("close");
}

void Door02::OnItemCreate() {
    animator = GetComponent<engine::Animator>();
    audioSource = GetComponent<engine::AudioSource>();
}

void Door02::OnItemStart() {
    Open = false;
}

std::string Door02::AbilityMessage() {
    return Tr(world(), Open ? "close" : "open");
}

bool Door02::CanInteract(engine::GameObject&) {
    return !audioSource->IsPlaying() && enabled();
}

void Door02::Interact(engine::GameObject&) {
    if (audioSource->IsPlaying()) return;
    if (useTriggerMakeOut && !triggerMakeOut->One) {
        // Until the trigger's One is set, a press counts only while InTrigger holds; otherwise the
        // door stays as it is.
        if (!triggerMakeOut->InTrigger) return;
        // The trigger's sequence belongs to this door, as the door starts it.
        StartSequence(triggerMakeOut->CorProv());
    }
    OpenClose();
}

void Door02::OpenClose() {
    if (audioSource->IsPlaying()) return;
    // The new value comes from the animator, not from the field Open, which is then set to match
    // so that AbilityMessage offers the right word.
    const bool value = !animator->GetBool("Open");
    animator->SetBool("Open", value);
    Open = value;
}

}  // namespace game
