#pragma once
// A ball about `center`. A scaled object scales the radius by its largest axis, so the ball still
// encloses what the scaled object shows.

#include "engine/physics/Collider.h"

namespace engine {

class SphereCollider final : public Collider {
  public:
    float radius() const { return radius_; }
    void SetRadius(float radius) {
        radius_ = radius;
        Changed();
    }

    physics::ConvexShape WorldShape() const override;

  protected:
    glm::vec4 ShapeKey() const override { return {radius_, 0.0f, 0.0f, 0.0f}; }

  private:
    friend void RegisterPhysicsTypes();
    float radius_ = 0.5f;
};

}  // namespace engine
