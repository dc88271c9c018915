/*
 * Places the rain effect from the player's position every frame and swaps outdoor for indoor rain
 * as the player crosses the trigger volume. Entering and leaving undo each other's steps.
 */
#include "game/ambience/rain.h"

#include "engine/audio/AudioTweens.h"
#include "engine/core/TypeRegistry.h"
#include "engine/core/World.h"

namespace game {

// Static, so it is shared by all instances and outlives a scene; OnStart clears it for the next
// one. rainAI reads it before fading the sound.
bool rain::InHouse = false;

void rain::Register(engine::TypeRegistry& r) {
    r.Class<rain>("rain")
        .Field("Player", &rain::Player)
        .Field("audioSourcesRainGOParent", &rain::audioSourcesRainGOParent)
        .Field("rainGO", &rain::rainGO)
        .Field("rainAIGO", &rain::rainAIGO)
        .Field("playerLayer", &rain::playerLayer)
        .Field("audioSourcesRainGO", &rain::audioSourcesRainGO);
}

void rain::OnStart() {
    InHouse = false;
}

// Only x ever changes. A player at x 15, z -160 gets rain at x 24.6, and one at x -5 gets it at x
// -11.9.
glm::vec3 rain::RainPosition(const glm::vec3& p) {
    glm::vec3 at = p;
    // Beside the east wing the rain stays on the house's east wall ...
    if (p.x >= 12.0f && p.x <= 24.6f && p.z >= -171.5f && p.z <= -157.5f) at.x = 24.6f;
    // ... and west of the hall on its west wall.
    if (p.x < -2.0f) at.x = -11.9f;
    return at;
}

void rain::OnUpdate() {
    rainGO->transform().SetPosition(RainPosition(Player->transform().position()));
}

void rain::OnTriggerEnter(engine::GameObject& other) {
    if (!IsPlayer(other, playerLayer)) return;
    InHouse = true;
    rainGO->SetActive(false);
    audioSourcesRainGO->gameObject().SetParent(nullptr, true);
    rainAIGO->SetActive(true);
}

void rain::OnTriggerExit(engine::GameObject& other) {
    if (!IsPlayer(other, playerLayer)) return;
    InHouse = false;
    rainGO->SetActive(true);
    engine::GameObject& sound = audioSourcesRainGO->gameObject();
    sound.SetParent(&*audioSourcesRainGOParent, true);
    // Back under its parent, the sound is moved to the parent's origin, since it was left behind
    // on entry.
    sound.transform().SetLocalPosition(glm::vec3(0.0f));
    if (audioSourcesRainGO->volume < 1.0f)
        engine::FadeVolume(world(), *audioSourcesRainGO, 1.0f, 1.0);
    rainAIGO->SetActive(false);
}

}  // namespace game
