#pragma once
// The shape of an object for collisions, trigger volumes and ray casts. A collider is static level
// geometry unless its object carries a Rigidbody: a kinematic one makes it a body that triggers
// see and that moves with its object, any other one a body the simulation moves. A collider marked
// isTrigger blocks nothing and reports what passes through it to the components of its object.
//
// The body exists while the component is enabled on an active object. Static colliders whose
// objects move (a door leaf swung by its animation) follow their transforms each physics step.

#include <cstdint>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Handle.h"
#include "engine/physics/backend/PhysicsTypes.h"

namespace engine {

class PhysicsSystem;
class Rigidbody;
void RegisterPhysicsTypes();

class Collider : public Component, private ObjectWatcher {
  public:
    // In the object's own space, scaled with it.
    const glm::vec3& center() const { return center_; }
    void SetCenter(const glm::vec3& center);
    bool isTrigger() const { return isTrigger_; }
    void SetTrigger(bool trigger);
    // Off keeps a door leaf or a prop out of the navigation mesh baked from the level.
    bool navigationStatic = true;

    // The body's pose and shape in the world, the object's scale applied.
    physics::Pose WorldPose() const;
    virtual physics::ConvexShape WorldShape() const = 0;

    // While the collider is live: its body in the physics world, and what kind it was made as.
    bool HasBody() const { return body_.valid(); }
    physics::BodyId body() const { return body_; }
    physics::BodyKind bodyKind() const { return kind_; }

  protected:
    void OnEnable() override;
    void OnDisable() override;

    // The turn from the body's own axes to the object's (a capsule lying along X or Z).
    virtual glm::quat AxisRotation() const { return {1.0f, 0.0f, 0.0f, 0.0f}; }
    // The fields the shape is made from, so that a change made at run time reaches the body.
    virtual glm::vec4 ShapeKey() const = 0;
    // To be called by a setter of a field the shape is made from.
    void Changed();

  private:
    friend class PhysicsSystem;
    friend void RegisterPhysicsTypes();

    void ObjectChanged() override { Changed(); }

    glm::vec3 center_{0.0f};
    bool isTrigger_ = false;
    // Set while live: the system that keeps the body, and whether it is to look at this collider
    // again on its next step.
    PhysicsSystem* system_ = nullptr;
    bool queued_ = false;
    physics::BodyId body_{};
    physics::UserId userId_ = 0;
    physics::BodyKind kind_ = physics::BodyKind::Static;
    Ref<Rigidbody> rigidbody_;
    // Set on the one collider whose body places a non-kinematic object after each step.
    bool drivesObject_ = false;
    std::int32_t slot_ = -1;
    // What the body was last made from.
    std::uint64_t syncedVersion_ = 0;
    glm::vec3 syncedCenter_{0.0f};
    glm::vec4 syncedKey_{0.0f};
    physics::ConvexShape syncedShape_;
    int syncedLayer_ = 0;
};

}  // namespace engine
