/*
 * Halves the scaled size into half extents, kept non-negative when a scale is negative.
 */
#include "engine/physics/BoxCollider.h"

#include <glm/common.hpp>

#include "engine/core/Transform.h"

namespace engine {

physics::ConvexShape BoxCollider::WorldShape() const {
    return physics::BoxShape{0.5f * glm::abs(size_ * transform().lossyScale())};
}

}  // namespace engine
