/*
 * Switches a sound object on at the first trigger entry, then has its own object destroyed 5
 * seconds later.
 */
#include "game/ambience/floorcrackingAudio.h"

#include "engine/core/TypeRegistry.h"
#include "engine/core/World.h"

namespace game {

void floorcrackingAudio::Register(engine::TypeRegistry& r) {
    r.Class<floorcrackingAudio>("floorcrackingAudio")
        .Field("floorCrackingAudio", &floorcrackingAudio::floorCrackingAudio)
        .Field("inTrigger", &floorcrackingAudio::inTrigger);
}

void floorcrackingAudio::OnStart() {
    inTrigger = false;
}

void floorcrackingAudio::OnTriggerEnter(engine::GameObject&) {
    // The object outlives its first trigger by 5 seconds, so without this flag further entries
    // would schedule its destruction again.
    if (inTrigger) return;
    floorCrackingAudio->SetActive(true);
    world().DestroyAfter(gameObject(), 5.0);
    inTrigger = true;
}

}  // namespace game
