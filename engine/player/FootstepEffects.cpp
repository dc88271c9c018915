#include "engine/player/FootstepEffects.h"

#include <cmath>

#include <glm/geometric.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/player/CharacterController.h"

namespace engine {

// At the first frame, when the whole character has been put together.
void FootstepEffects::OnStart() {
    character_ = gameObject().GetComponentInParent<CharacterController>();
    if (!source) source = GetComponent<AudioSource>();
}

void FootstepEffects::OnPhysicsStep() {
    if (!character_ || !character_->grounded()) return;
    const glm::vec3 v = character_->velocity();
    walked_ += glm::length(glm::vec2(v.x, v.z)) * static_cast<float>(world().time().deltaTime);
    if (strideLength <= 0.0f || walked_ < strideLength) return;
    walked_ -= strideLength;
    Step();
}

void FootstepEffects::Step() {
    ++steps_;
    // Where the step fell, to the centimetre: how a test of a real window sees the player walk.
    const glm::vec3 at = transform().position();
    auto cm = [](float metres) { return std::round(metres * 100.0) / 100.0; };
    world().events().Write("step", {{"at", {cm(at.x), cm(at.y), cm(at.z)}}});
    const int count = static_cast<int>(footstepSounds.size());
    if (count == 0) return;
    // Drawn from the others, so no sound comes twice running.
    int pick = world().random().Range(0, last_ >= 0 && count > 1 ? count - 1 : count);
    if (last_ >= 0 && count > 1 && pick >= last_) ++pick;
    last_ = pick;
    source->SetClip(footstepSounds[static_cast<std::size_t>(pick)]);
    source->Play();
}

}  // namespace engine
