/*
 * Runs one dark and lit cycle of a lamp as a sequence that starts itself again at its end. Light
 * intensity and mesh material change together, so the lamp's glass matches the light it gives.
 */
#include "game/ambience/MiganieSveta.h"

#include "engine/core/TypeRegistry.h"
#include "engine/core/World.h"

namespace game {

void MiganieSveta::Register(engine::TypeRegistry& r) {
    r.Class<MiganieSveta>("MiganieSveta")
        .Field("zvukiElectro", &MiganieSveta::zvukiElectro)
        .Field("meshRenderer", &MiganieSveta::meshRenderer)
        .Field("materialLightON", &MiganieSveta::materialLightON)
        .Field("materialLightOFF", &MiganieSveta::materialLightOFF);
}

void MiganieSveta::OnCreate() {
    svet = GetComponent<engine::Light>();
    aus = GetComponent<engine::AudioSource>();
}

void MiganieSveta::OnStart() {
    StartSequence(Miganie());
}

engine::Sequence MiganieSveta::Miganie() {
    auto& random = world().random();
    svet->intensity = 0.0f;
    meshRenderer->material = materialLightOFF;
    // A lamp given no crackles still fails, only silently.
    if (!zvukiElectro.empty()) {
        // The upper bound is exclusive, so three clips give an index of 0, 1 or 2.
        aus->SetClip(zvukiElectro[static_cast<std::size_t>(
            random.Range(0, static_cast<int>(zvukiElectro.size())))]);
        aus->Play();
    }
    co_await engine::Wait(random.Range(0.2f, 0.6f));
    svet->intensity = 1.0f;
    meshRenderer->material = materialLightON;
    // This runs even when there are no crackles, so the object needs an AudioSource either way.
    aus->Stop();
    co_await engine::Wait(random.Range(0.5f, 2.0f));
    StartSequence(&MiganieSveta::Miganie);
}

}  // namespace game
