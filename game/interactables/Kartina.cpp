/*
 * Swaps two picture objects briefly under a sound and logs the play time. Interact shuts off
 * further use and starts Kartini, which shows the second picture, puts the first one back and then
 * clears away the trigger and this object.
 */
#include "game/interactables/Kartina.h"

#include <optional>

#include "engine/core/TypeRegistry.h"
#include "engine/core/World.h"
#include "game/core/Platform.h"
#include "game/flow/ElapsedTime.h"
#include "game/hud/GlobalHUD.h"
#include "game/hud/HUDManager.h"

namespace game {

void Kartina::Register(engine::TypeRegistry& r) {
    r.Class<Kartina>("Kartina")
        .Base<ItemInfo>()
        .Field("kartina1", &Kartina::kartina1)
        .Field("kartina2", &Kartina::kartina2)
        .Field("scrimSound", &Kartina::scrimSound)
        .Field("scrimTrigger", &Kartina::scrimTrigger)
        .Field("elapsedTime", &Kartina::elapsedTime);
}

void Kartina::OnItemCreate() {
    aus = GetComponent<engine::AudioSource>();
}

void Kartina::OnItemStart() {
    canInteract = true;
}

bool Kartina::CanInteract(engine::GameObject&) {
    return canInteract;
}

void Kartina::Interact(engine::GameObject&) {
    // Cleared before the sequence starts, so CanInteract refuses from the first press on; nothing
    // sets it back afterwards.
    canInteract = false;
    StartSequence(Kartini());
}

engine::Sequence Kartina::Kartini() {
    // The stopwatch runs on: this is a detour, not an end.
    Services(world()).analytics().LogEvent("easter_egg", "Kartina", elapsedTime->GetElapsedTime());
    aus->SetClip(scrimSound);
    aus->Play();
    kartina1->SetActive(false);
    kartina2->SetActive(true);
    co_await engine::Wait(0.6);
    kartina1->SetActive(true);
    kartina2->SetActive(false);
    if (HUDManager* hud = GlobalHUD::HUDManager(world())) hud->TextDialog(std::nullopt);
    world().Destroy(*scrimTrigger);
    // The delay runs from here, 0.6 s after the sound began: a 3 s clip is over at 3 s and the
    // object goes at 3.6 s. Its audio source goes with it, hence the wait.
    world().DestroyAfter(gameObject(), scrimSound->Length());
}

}  // namespace game
