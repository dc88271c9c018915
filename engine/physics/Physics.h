#pragma once
// Ray casts for components, and the layers that rays see by default.
//
//     const glm::vec3 ahead = transform().forward();
//     if (auto hit = Raycast(world(), transform().position() + glm::vec3(0, 1, 0), ahead, 0.5f))
//         if (auto* door = hit->gameObject->GetComponentInParent<Doors>()) ...

#include <optional>

#include <glm/vec3.hpp>

#include "engine/physics/RaycastHit.h"
#include "engine/physics/backend/PhysicsTypes.h"

namespace engine {

class World;

// Objects on this layer are never hit by rays that use the default layers.
inline constexpr int kIgnoreRaycastLayer = 2;
inline constexpr physics::LayerMask kDefaultRaycastLayers =
    physics::kAllLayers & ~physics::LayerBit(kIgnoreRaycastLayer);

struct RaycastOptions {
    physics::LayerMask layers = kDefaultRaycastLayers;
    // Trigger volumes are left out unless asked for: they block nothing, so they hide nothing.
    bool hitTriggers = false;
    // A body the ray starts inside and should not see (the caster's own capsule).
    physics::BodyId ignore{};
};

// The nearest hit from `origin` along `direction` up to `maxDistance`; nothing when the world has
// no physics system, the direction is zero or the distance is not positive. Bodies are where the
// last physics step put them (PhysicsSystem::Raycast).
std::optional<RaycastHit> Raycast(World& world, glm::vec3 origin, glm::vec3 direction,
                                  float maxDistance, const RaycastOptions& options = {});

}  // namespace engine
