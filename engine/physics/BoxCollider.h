#pragma once
// A box of `size` about `center`, turned and scaled with its object.

#include <glm/vec3.hpp>

#include "engine/physics/Collider.h"

namespace engine {

class BoxCollider final : public Collider {
  public:
    glm::vec3 size{1.0f};

    physics::ConvexShape WorldShape() const override;

  protected:
    glm::vec4 ShapeKey() const override { return {size, 0.0f}; }
};

}  // namespace engine
