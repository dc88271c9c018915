/*
 * Answers an interaction with a sound and then a line, one attempt at a time. OnItemStart opens
 * the canInteract gate, and StartTimeText shuts it for the length of the attempt.
 */
#include "game/story/Zadanie.h"

#include "engine/core/TypeRegistry.h"
#include "engine/core/World.h"
#include "game/core/Platform.h"
#include "game/hud/GlobalHUD.h"
#include "game/hud/HUDManager.h"

namespace game {

void Zadanie::Register(engine::TypeRegistry& r) {
    r.Class<Zadanie>("Zadanie")
        .Base<ItemInfo>()
        .Field("doorLocked", &Zadanie::doorLocked)
        .UsesTerm("doorzadanie");
}

void Zadanie::OnItemCreate() {
    aus = GetComponent<engine::AudioSource>();
}

void Zadanie::OnItemStart() {
    canInteract = true;
}

bool Zadanie::CanInteract(engine::GameObject&) {
    return canInteract;
}

void Zadanie::Interact(engine::GameObject&) {
    StartSequence(StartTimeText());
}

engine::Sequence Zadanie::StartTimeText() {
    // Ends before the gate is touched, so a sound already playing cannot leave it shut.
    if (aus->IsPlaying()) co_return;
    canInteract = false;
    aus->SetClip(doorLocked);
    aus->Play();
    // A beat of silence after the rattle, as if the player thought it over.
    co_await engine::Wait(doorLocked->Length() + 1.0);
    if (HUDManager* hud = GlobalHUD::HUDManager(world()))
        hud->TextDialog(Tr(world(), "doorzadanie"), 15.0f);
    // Reached with or without a HUD. With a 2 s clip the gate reopens 3 s after the attempt began.
    canInteract = true;
}

}  // namespace game
