#pragma once
// A capsule about `center` along one of its object's axes. Height is end to end, caps included;
// the object's scale along that axis stretches the height, its largest other axis the radius.

#include "engine/physics/Collider.h"

namespace engine {

enum class CapsuleDirection { X = 0, Y = 1, Z = 2 };

class CapsuleCollider final : public Collider {
  public:
    float radius = 0.5f;
    float height = 2.0f;
    CapsuleDirection direction = CapsuleDirection::Y;

    physics::ConvexShape WorldShape() const override;

  protected:
    glm::quat AxisRotation() const override;
    glm::vec4 ShapeKey() const override {
        return {radius, height, static_cast<float>(direction), 0.0f};
    }
};

}  // namespace engine
