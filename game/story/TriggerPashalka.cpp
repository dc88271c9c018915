/*
 * Plays a one-way sequence on the player's first entry. The callback sets prov, switches
 * myCollider on and starts Pas, which logs the elapsed time, posts the line, takes scrimer away
 * with a sound and finally calls GameOff.
 */
#include "game/story/TriggerPashalka.h"

#include "engine/core/TypeRegistry.h"
#include "engine/core/World.h"
#include "game/flow/ElapsedTime.h"
#include "game/flow/GameOver.h"
#include "game/hud/GlobalHUD.h"
#include "game/hud/HUDManager.h"

namespace game {

void TriggerPashalka::Register(engine::TypeRegistry& r) {
    r.Class<TriggerPashalka>("TriggerPashalka")
        .Field("scrimer", &TriggerPashalka::scrimer)
        .Field("clipIschezanie", &TriggerPashalka::clipIschezanie)
        .Field("fon", &TriggerPashalka::fon)
        .Field("myCollider", &TriggerPashalka::myCollider)
        .Field("gOver", &TriggerPashalka::gOver)
        .Field("playerLayer", &TriggerPashalka::playerLayer)
        .Field("elapsedTime", &TriggerPashalka::elapsedTime)
        .UsesTerm("pashalka");
}

void TriggerPashalka::OnCreate() {
    aus = GetComponent<engine::AudioSource>();
}

void TriggerPashalka::OnStart() {
    prov = false;
}

void TriggerPashalka::OnTriggerEnter(engine::GameObject& other) {
    if (!IsPlayer(other, playerLayer) || prov) return;
    // Nothing after OnStart clears this, so stepping in again during the sequence neither logs the
    // find twice nor starts a second ending.
    prov = true;
    myCollider->SetActive(true);
    StartSequence(Pas());
}

engine::Sequence TriggerPashalka::Pas() {
    // Logged first, so that nothing missing further on keeps the find from being counted.
    Services(world()).analytics().LogEvent("easter_egg", "Vorgatha", elapsedTime->GetElapsedTime());
    // A missing HUD costs only the line; the waits and the ending run the same.
    if (HUDManager* hud = GlobalHUD::HUDManager(world()))
        hud->TextDialog(Tr(world(), "pashalka"), 7.0f);
    // The same 7 is given to TextDialog. With the 3 s further down, GameOff comes 7 + 3 = 10 s
    // after entry.
    co_await engine::Wait(7.0);
    scrimer->SetActive(false);
    aus->SetClip(clipIschezanie);
    aus->Play();
    fon->Stop();
    co_await engine::Wait(3.0);
    gOver->GameOff();
}

}  // namespace game
