#pragma once
// A box of `size` about `center`, turned and scaled with its object.

#include <glm/vec3.hpp>

#include "engine/physics/Collider.h"

namespace engine {

class BoxCollider final : public Collider {
  public:
    const glm::vec3& size() const { return size_; }
    void SetSize(const glm::vec3& size) {
        size_ = size;
        Changed();
    }

    physics::ConvexShape WorldShape() const override;

  protected:
    glm::vec4 ShapeKey() const override { return {size_, 0.0f}; }

  private:
    friend void RegisterPhysicsTypes();
    glm::vec3 size_{1.0f};
};

}  // namespace engine
