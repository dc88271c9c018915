/*
 * Runs one timed sequence on the player's first entry. OnCreate first finds the audio source on
 * this object and the FenceDoorOpen on the object that brickF animates, as neither is a registered
 * field. TextDial then does the scene changes in order over two seconds.
 */
#include "game/story/TriggerMakeExit.h"

#include "engine/core/TypeRegistry.h"
#include "engine/core/World.h"
#include "game/hud/GlobalHUD.h"
#include "game/hud/HUDManager.h"
#include "game/interactables/FenceDoorOpen.h"
#include "game/story/TriggerKolodec.h"

namespace game {

void TriggerMakeExit::Register(engine::TypeRegistry& r) {
    r.Class<TriggerMakeExit>("TriggerMakeExit")
        .Field("door", &TriggerMakeExit::door)
        .Field("brickF", &TriggerMakeExit::brickF)
        .Field("make", &TriggerMakeExit::make)
        .Field("clip", &TriggerMakeExit::clip)
        .Field("kolodec", &TriggerMakeExit::kolodec)
        .Field("playerLayer", &TriggerMakeExit::playerLayer)
        .UsesTerm("returnback");
}

void TriggerMakeExit::OnCreate() {
    aus = GetComponent<engine::AudioSource>();
    fence = brickF->gameObject().GetComponent<FenceDoorOpen>();
}

void TriggerMakeExit::OnStart() {
    da = false;
}

void TriggerMakeExit::OnTriggerEnter(engine::GameObject& other) {
    if (!IsPlayer(other, playerLayer) || da) return;
    // Set before the sequence starts and not cleared by it, so entering again during the two
    // seconds or later does nothing.
    da = true;
    StartSequence(TextDial());
}

engine::Sequence TriggerMakeExit::TextDial() {
    kolodec->SetEnabled(true);
    door->SetBool("Open", false);
    brickF->SetBool("Open", false);
    fence->SetEnabled(false);
    co_await engine::Wait(1.0);
    if (HUDManager* hud = GlobalHUD::HUDManager(world()))
        hud->TextDialog(Tr(world(), "returnback"), 10.0f);
    // Together with the first second, this gives the door's animator 1.0 + 0.5 = 1.5 s of swing
    // before it is switched off.
    co_await engine::Wait(0.5);
    // The door stops where it has swung to by now.
    door->SetEnabled(false);
    co_await engine::Wait(0.5);
    aus->SetClip(clip);
    aus->Play();
    make->SetActive(false);
}

}  // namespace game
