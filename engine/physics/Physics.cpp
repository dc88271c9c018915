/*
 * Forwards a ray cast to the world's physics system, so that callers need not include it; a world
 * without one gives no hit.
 */
#include "engine/physics/Physics.h"

#include "engine/core/World.h"
#include "engine/physics/PhysicsSystem.h"

namespace engine {

std::optional<RaycastHit> Raycast(World& world, glm::vec3 origin, glm::vec3 direction,
                                  float maxDistance, const RaycastOptions& options) {
    PhysicsSystem* physics = world.GetSystem<PhysicsSystem>();
    if (!physics) return std::nullopt;
    return physics->Raycast(origin, direction, maxDistance, options);
}

}  // namespace engine
