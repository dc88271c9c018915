#pragma once
// A capsule about `center` along one of its object's axes. Height is end to end, caps included;
// the object's scale along that axis stretches the height, its largest other axis the radius.

#include "engine/physics/Collider.h"

namespace engine {

enum class CapsuleDirection { X = 0, Y = 1, Z = 2 };

class CapsuleCollider final : public Collider {
  public:
    float radius() const { return radius_; }
    void SetRadius(float radius) {
        radius_ = radius;
        Changed();
    }
    float height() const { return height_; }
    void SetHeight(float height) {
        height_ = height;
        Changed();
    }
    CapsuleDirection direction() const { return direction_; }
    void SetDirection(CapsuleDirection direction) {
        direction_ = direction;
        Changed();
    }

    physics::ConvexShape WorldShape() const override;

  protected:
    glm::quat AxisRotation() const override;
    glm::vec4 ShapeKey() const override {
        return {radius_, height_, static_cast<float>(direction_), 0.0f};
    }

  private:
    friend void RegisterPhysicsTypes();
    float radius_ = 0.5f;
    float height_ = 2.0f;
    CapsuleDirection direction_ = CapsuleDirection::Y;
};

}  // namespace engine
