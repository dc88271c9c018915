/*
 * Stages a ghost in two steps. The player's first entry into the volume plays a scream and, 5 s
 * later, frees and shows scrimer. Once Vidno::vidnoo is true, OnUpdate draws scrimer towards the
 * player and starts Vis, which fades its material and then destroys both objects.
 */
#include "game/pursuer/Shagi.h"

#include <algorithm>

#include "engine/core/TypeRegistry.h"
#include "engine/core/World.h"
#include "game/pursuer/NavMesh.h"
#include "game/pursuer/Vidno.h"

namespace game {

void Shagi::Register(engine::TypeRegistry& r) {
    r.Class<Shagi>("Shagi")
        .Field("mat", &Shagi::mat)
        .Field("scrimer", &Shagi::scrimer)
        .Field("agent", &Shagi::agent)
        .Field("soundKrik", &Shagi::soundKrik)
        .Field("playerLayer", &Shagi::playerLayer)
        .FindsTag("Player");
}

void Shagi::OnCreate() {
    player = &RequireWithTag("Player");
}

void Shagi::OnStart() {
    da = false;
    b = false;
}

void Shagi::OnUpdate() {
    if (!Vidno::vidnoo) return;
    // A share of the remaining distance, not a fixed speed: a 0.02 s frame covers 1% of it, and
    // the clamp stops a very long frame from overshooting the player.
    const float f = std::clamp(static_cast<float>(world().time().deltaTime) * 0.5f, 0.0f, 1.0f);
    engine::Transform& ghost = scrimer->transform();
    const glm::vec3 at = ghost.position();
    ghost.SetPosition(at + (player->transform().position() - at) * f);
    agent->SetEnabled(true);
    // Vis is started once and runs to its end even if vidnoo turns false meanwhile.
    if (!b) {
        StartSequence(Vis());
        b = true;
    }
}

void Shagi::OnTriggerEnter(engine::GameObject& other) {
    if (!IsPlayer(other, playerLayer) || da) return;
    da = true;
    soundKrik->Play();
    StartSequence(Cor());
}

engine::Sequence Shagi::Cor() {
    co_await engine::Wait(5.0);
    // Detached with its world position kept, so she appears where she stood under her parent.
    scrimer->SetParent(nullptr, /*worldPositionStays=*/true);
    scrimer->SetActive(true);
}

engine::Sequence Shagi::Vis() {
    // 51 shades, one a frame, from 1 down to just above 0; on the 52nd she is gone.
    float alpha = 1.0f;
    while (alpha > 0.0f) {
        mat->color = engine::Color{0.0f, 0.0f, 0.0f, alpha};
        co_await engine::EndOfFrame();
        alpha -= 0.02f;
    }
    world().Destroy(*scrimer);
    world().Destroy(gameObject());
}

}  // namespace game
