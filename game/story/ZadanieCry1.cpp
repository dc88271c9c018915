/*
 * Shuts the crying down through CryDestroy, which lets only its first call through and then starts
 * the fade and the delayed removal together.
 */
#include "game/story/ZadanieCry1.h"

#include "engine/audio/AudioTweens.h"
#include "engine/core/TypeRegistry.h"
#include "engine/core/World.h"

namespace game {

void ZadanieCry1::Register(engine::TypeRegistry& r) {
    r.Class<ZadanieCry1>("ZadanieCry1")
        .Field("cryGO", &ZadanieCry1::cryGO)
        .Field("fon", &ZadanieCry1::fon)
        .Op("CryDestroy", &ZadanieCry1::CryDestroy);
}

void ZadanieCry1::OnCreate() {
    aus = cryGO->GetComponent<engine::AudioSource>();
}

void ZadanieCry1::OnStart() {
    activated = false;
}

void ZadanieCry1::CryDestroy() {
    if (activated) return;
    activated = true;
    fon->SetActive(false);
    engine::FadeVolume(world(), *aus, 0.0f, 1.0);
    // Matches the fade's length: aus sits on cryGO, so a shorter delay would cut the sound off.
    world().DestroyAfter(*cryGO, 1.0);
}

}  // namespace game
