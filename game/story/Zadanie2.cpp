/*
 * Completes the task in one sequence started by Interact. The part before the wait shuts off
 * further use, enables the doors in doorsEnable and removes the key; the part after it enables
 * scriptDoor, posts the line and clears away triggerZadanie and this object.
 */
#include "game/story/Zadanie2.h"

#include "engine/core/TypeRegistry.h"
#include "engine/core/World.h"
#include "game/core/Platform.h"
#include "game/hud/GlobalHUD.h"
#include "game/hud/HUDManager.h"
#include "game/interactables/Doors.h"

namespace game {

void Zadanie2::Register(engine::TypeRegistry& r) {
    r.Class<Zadanie2>("Zadanie2")
        .Base<ItemInfo>()
        .Field("scriptDoor", &Zadanie2::scriptDoor)
        .Field("doorLocked", &Zadanie2::doorLocked)
        .Field("triggerZadanie", &Zadanie2::triggerZadanie)
        .Field("keyGO", &Zadanie2::keyGO)
        .Field("doorsEnable", &Zadanie2::doorsEnable)
        .Field("floorcrackingTrigger", &Zadanie2::floorcrackingTrigger)
        .UsesTerm("doorzadaniecomplite");
}

void Zadanie2::OnItemCreate() {
    aus = GetComponent<engine::AudioSource>();
    coll = GetComponent<engine::Collider>();
}

void Zadanie2::Interact(engine::GameObject&) {
    StartSequence(StartTimeText());
}

engine::Sequence Zadanie2::StartTimeText() {
    if (aus->IsPlaying()) co_return;
    // Not switched on again, since the object is destroyed when the sequence ends.
    coll->SetEnabled(false);
    floorcrackingTrigger->SetActive(true);
    for (auto& door : doorsEnable) door->SetEnabled(true);
    aus->SetClip(doorLocked);
    aus->Play();
    world().Destroy(*keyGO);
    // The task's own door gives way only when its sound has played out.
    co_await engine::Wait(doorLocked->Length());
    scriptDoor->SetEnabled(true);
    if (HUDManager* hud = GlobalHUD::HUDManager(world()))
        hud->TextDialog(Tr(world(), "doorzadaniecomplite"), 12.0f);
    world().Destroy(*triggerZadanie);
    // Kept for last: the sequence and the audio source both belong to this object, so removing it
    // earlier would cut off the sound and the steps after the wait.
    world().Destroy(gameObject());
}

}  // namespace game
