/*
 * Keeps track of whether the player is inside and, on request, runs the sequence that removes
 * scrimer and swaps the rooms. The enter and exit callbacks change InTrigger and the flag on
 * door02 together. CorProv hands over to Run, which checks InTrigger after a second and either
 * ends or carries the sequence through to opening door02.
 */
#include "game/story/TriggerMakeOut.h"

#include "engine/core/TypeRegistry.h"
#include "engine/core/World.h"
#include "game/interactables/Door02.h"
#include "game/pursuer/ScrimAI.h"

namespace game {

void TriggerMakeOut::Register(engine::TypeRegistry& r) {
    r.Class<TriggerMakeOut>("TriggerMakeOut")
        .Field("sources", &TriggerMakeOut::sources)
        .Field("door02", &TriggerMakeOut::door02)
        .Field("scrimer", &TriggerMakeOut::scrimer)
        .Field("scrimerTrigger", &TriggerMakeOut::scrimerTrigger)
        .Field("room2", &TriggerMakeOut::room2)
        .Field("room3", &TriggerMakeOut::room3)
        .Field("room4", &TriggerMakeOut::room4)
        .Field("playerLayer", &TriggerMakeOut::playerLayer)
        .Field("InTrigger", &TriggerMakeOut::InTrigger)
        .Field("One", &TriggerMakeOut::One);
}

void TriggerMakeOut::OnCreate() {
    scrimAI = scrimer->GetComponent<ScrimAI>();
    agent = scrimer->GetComponent<engine::NavMeshAgent>();
}

void TriggerMakeOut::OnStart() {
    // InTrigger and One are registered fields, so whatever they held is put back to false here.
    InTrigger = false;
    One = false;
}

void TriggerMakeOut::OnTriggerEnter(engine::GameObject& other) {
    if (!IsPlayer(other, playerLayer)) return;
    InTrigger = true;
    door02->useTriggerMakeOut = true;
}

void TriggerMakeOut::OnTriggerExit(engine::GameObject& other) {
    if (!IsPlayer(other, playerLayer)) return;
    InTrigger = false;
    door02->useTriggerMakeOut = false;
}

engine::Sequence TriggerMakeOut::CorProv() {
    // Run takes the reference by value, so the coroutine keeps its own copy across the waits.
    return Run(this);
}

engine::Sequence TriggerMakeOut::Run(engine::Ref<TriggerMakeOut> self) {
    co_await engine::Wait(1.0);
    // Leaving within the second calls the sequence off before anything has changed, and One stays
    // false. Leaving later no longer stops it.
    if (!self->InTrigger) co_return;
    self->One = true;
    self->door02->SetEnabled(false);
    self->scrimAI->SetEnabled(false);
    self->agent->isStopped = true;
    self->scrimerTrigger->SetActive(false);
    // 101 settings from 1 down to just above 0, one per 0.01 s; the last one stays.
    float v = 1.0f;
    do {
        for (auto& source : self->sources) source->volume = v;
        co_await engine::Wait(0.01);
        v -= 0.01f;
    } while (v > 0.0f);
    self->scrimer->SetActive(false);
    co_await engine::Wait(3.0);
    self->room2->SetActive(false);
    self->room3->SetActive(true);
    self->room4->SetActive(true);
    // Disabled since the check passed, about 4 s ago (101 x 0.01 + 3.0), the door is enabled again
    // before it is told to move.
    self->door02->SetEnabled(true);
    self->door02->OpenClose();
}

}  // namespace game
