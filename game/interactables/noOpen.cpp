/*
 * Answers each use with the lock sound and, once the clip's length has passed, a line on the HUD.
 * canInteract is the gate: OnItemStart opens it, and DoorLock shuts it for the length of the sound
 * so that uses cannot overlap.
 */
#include "game/interactables/noOpen.h"

#include "engine/core/TypeRegistry.h"
#include "engine/core/World.h"
#include "game/core/Platform.h"
#include "game/hud/GlobalHUD.h"
#include "game/hud/HUDManager.h"

namespace game {

void noOpen::Register(engine::TypeRegistry& r) {
    r.Class<noOpen>("noOpen")
        .Base<ItemInfo>()
        .Field("lockSound", &noOpen::lockSound)
        .UsesTerm("lockdoor");
}

void noOpen::OnItemCreate() {
    aus = GetComponent<engine::AudioSource>();
}

void noOpen::OnItemStart() {
    canInteract = true;
}

bool noOpen::CanInteract(engine::GameObject&) {
    return canInteract;
}

void noOpen::Interact(engine::GameObject&) {
    if (enabled() && canInteract) StartSequence(DoorLock());
}

engine::Sequence noOpen::DoorLock() {
    canInteract = false;
    aus->SetClip(lockSound);
    aus->Play();
    co_await engine::Wait(lockSound->Length());
    if (HUDManager* hud = GlobalHUD::HUDManager(world()))
        hud->TextDialog(Tr(world(), "lockdoor"), 5.0f);
    // Reached with or without a HUD, so the door can be used again.
    canInteract = true;
}

}  // namespace game
