/*
 * Works out the ball's world-space radius afresh from the object's current scale.
 */
#include "engine/physics/SphereCollider.h"

#include <cmath>

#include <glm/common.hpp>

#include "engine/core/Transform.h"

namespace engine {

physics::ConvexShape SphereCollider::WorldShape() const {
    // Mirrored axes count by size: radius 0.5 at scale (1, -3, 2) gives 1.5.
    const glm::vec3 scale = glm::abs(transform().lossyScale());
    return physics::SphereShape{std::abs(radius_) * glm::max(scale.x, glm::max(scale.y, scale.z))};
}

}  // namespace engine
