#pragma once
// Makes the colliders of its object move. A kinematic body is placed by its object every physics
// step (the ghost, a lift): triggers see it and characters are stopped by it. Any other body is
// moved by the simulation under gravity, and its object follows the first collider's body.

#include "engine/core/Component.h"

namespace engine {

class Rigidbody final : public Component {
  public:
    bool isKinematic() const { return isKinematic_; }
    void SetKinematic(bool kinematic);
    // Read when a body is made.
    float mass = 1.0f;

  protected:
    void OnEnable() override;
    void OnDisable() override;

  private:
    friend void RegisterPhysicsTypes();
    bool isKinematic_ = false;
};

}  // namespace engine
