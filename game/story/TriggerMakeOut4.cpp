#include "game/story/TriggerMakeOut4.h"

#include "engine/core/TypeRegistry.h"
#include "engine/core/World.h"
#include "game/interactables/Door02.h"

namespace game {

void TriggerMakeOut4::Register(engine::TypeRegistry& r) {
    r.Class<TriggerMakeOut4>("TriggerMakeOut4")
        .Field("sources", &TriggerMakeOut4::sources)
        .Field("door", &TriggerMakeOut4::door)
        .Field("door02", &TriggerMakeOut4::door02)
        .Field("scrimer", &TriggerMakeOut4::scrimer)
        .Field("room3", &TriggerMakeOut4::room3)
        .Field("room4", &TriggerMakeOut4::room4)
        .Field("boom", &TriggerMakeOut4::boom)
        .Field("scene", &TriggerMakeOut4::scene)
        .Field("canvasBlack", &TriggerMakeOut4::canvasBlack)
        .Field("trig", &TriggerMakeOut4::trig)
        .Field("trigGoToCar", &TriggerMakeOut4::trigGoToCar)
        .Field("docs5", &TriggerMakeOut4::docs5)
        .Field("playerLayer", &TriggerMakeOut4::playerLayer)
        .FindsTag("Player");
}

void TriggerMakeOut4::OnCreate() {
    aus = GetComponent<engine::AudioSource>();
    prov = false;
    one = false;
    player = &RequireWithTag("Player");
    fpc = &Require<engine::CharacterController>(*player);
}

void TriggerMakeOut4::OnTriggerEnter(engine::GameObject& other) {
    if (!IsPlayer(other, playerLayer) || one) return;
    prov = true;
    door->SetBool("Open", false);
    StartSequence(CorProv());
}

void TriggerMakeOut4::OnTriggerExit(engine::GameObject& other) {
    if (IsPlayer(other, playerLayer)) prov = false;
}

engine::Sequence TriggerMakeOut4::CorProv() {
    co_await engine::Wait(1.0);
    // Stepping out and back in within the second starts a second check; only the first to pass
    // moves the room, so the bang and the flash come once.
    if (!prov || one) co_return;
    one = true;
    door02->SetEnabled(false);
    // 101 settings from 1 down to just above 0, one per 0.01 s; the last one stays.
    float v = 1.0f;
    do {
        for (auto& source : sources) source->volume = v;
        co_await engine::Wait(0.01);
        v -= 0.01f;
    } while (v > 0.0f);
    room3->SetActive(false);
    scrimer->SetActive(false);
    scene->SetActive(true);
    // Either may have gone already: the note read and put away, the car left behind.
    if (docs5) world().Destroy(*docs5);
    if (trigGoToCar) world().Destroy(*trigGoToCar);
    room4->transform().SetLocalPosition(kRoomPosition);
    room4->transform().SetLocalEulerAngles(kRoomRotation);
    fpc->Teleport(kPlayerPosition, engine::QuatFromEuler(kPlayerRotation));
    aus->SetClip(boom);
    aus->Play();
    canvasBlack->alpha = 1.0f;
    co_await engine::Wait(0.5);
    canvasBlack->alpha = 0.0f;
    co_await engine::Wait(3.0);
    door->SetBool("Open", true);
    trig->SetActive(true);
    door02->SetEnabled(true);
}

}  // namespace game
