/*
 * Sizes a capsule collider by its object's scale and turns it from the physics capsule's Y axis to
 * the chosen axis.
 */
#include "engine/physics/CapsuleCollider.h"

#include <cmath>

#include <glm/common.hpp>
#include <glm/gtc/constants.hpp>

#include "engine/core/Transform.h"

namespace engine {

physics::ConvexShape CapsuleCollider::WorldShape() const {
    const glm::vec3 scale = glm::abs(transform().lossyScale());
    const int axis = static_cast<int>(direction_);
    // The enum's values double as vector indices: with Y, scale (1, 2, 3) gives axis 1 and across
    // = max(3, 1) = 3, so radius 0.5 becomes 1.5.
    const float across = glm::max(scale[(axis + 1) % 3], scale[(axis + 2) % 3]);
    return physics::CapsuleShape{std::abs(radius_) * across, std::abs(height_) * scale[axis]};
}

glm::quat CapsuleCollider::AxisRotation() const {
    // The physics capsule stands along its own Y.
    switch (direction_) {
        case CapsuleDirection::X:
            return glm::angleAxis(-glm::half_pi<float>(), glm::vec3(0, 0, 1));
        case CapsuleDirection::Z:
            return glm::angleAxis(glm::half_pi<float>(), glm::vec3(1, 0, 0));
        case CapsuleDirection::Y:
            break;
    }
    return {1.0f, 0.0f, 0.0f, 0.0f};
}

}  // namespace engine
