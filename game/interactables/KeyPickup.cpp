/*
 * Unlocks a door and then plays out a timed scene. Interact lets one press through and starts
 * TextKey, which clears the door's lock, hides the key, activates cryGO, shows a message and
 * finally destroys keyGOParent.
 */
#include "game/interactables/KeyPickup.h"

#include "engine/core/TypeRegistry.h"
#include "engine/core/World.h"
#include "game/core/Platform.h"
#include "game/hud/GlobalHUD.h"
#include "game/hud/HUDManager.h"
#include "game/interactables/Doors.h"

namespace game {

void KeyPickup::Register(engine::TypeRegistry& r) {
    r.Class<KeyPickup>("KeyPickup")
        .Base<ItemInfo>()
        .Field("keyGOParent", &KeyPickup::keyGOParent)
        .Field("doorScript", &KeyPickup::doorScript)
        .Field("keySound", &KeyPickup::keySound)
        .Field("cryGO", &KeyPickup::cryGO)
        .UsesTerm("textcry");
}

void KeyPickup::OnItemCreate() {
    aus = GetComponent<engine::AudioSource>();
    meshren = GetComponent<engine::Renderer>();
}

void KeyPickup::OnItemStart() {
    knopka = false;
}

bool KeyPickup::CanInteract(engine::GameObject&) {
    return !knopka;
}

void KeyPickup::Interact(engine::GameObject&) {
    if (knopka) return;
    // Set before the sequence starts and not cleared by it, so the key cannot be taken twice while
    // it waits to be destroyed.
    knopka = true;
    StartSequence(TextKey());
}

engine::Sequence KeyPickup::TextKey() {
    doorScript->locked = false;
    aus->SetClip(keySound);
    aus->Play();
    // The object stays until the end, so the key's sound plays out where it lay.
    meshren->SetEnabled(false);
    co_await engine::Wait(1.0);
    cryGO->SetActive(true);
    // This wait follows the first one: with a 3 s sound, cryGO wakes at 1 s and the message comes
    // at 1 + 3 + 2 = 6 s.
    co_await engine::Wait(keySound->Length() + 2.0);
    if (HUDManager* hud = GlobalHUD::HUDManager(world()))
        hud->TextDialog(Tr(world(), "textcry"), 10.0f);
    world().Destroy(*keyGOParent);
}

}  // namespace game
