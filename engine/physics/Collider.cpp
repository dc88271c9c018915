/*
 * Ties a collider to its world's physics system: enabling registers it, disabling unregisters it,
 * and the setters in between only queue it, so that its body catches up at the next sync.
 */
#include "engine/physics/Collider.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/physics/PhysicsSystem.h"

namespace engine {

physics::Pose Collider::WorldPose() const {
    const Transform& t = transform();
    return {t.TransformPoint(center_), t.rotation() * AxisRotation()};
}

void Collider::SetCenter(const glm::vec3& center) {
    center_ = center;
    Changed();
}

void Collider::SetTrigger(bool trigger) {
    isTrigger_ = trigger;
    Changed();
}

void Collider::Changed() {
    // Without a system the fields are simply kept, to be read at registration; queued_ keeps a
    // collider from entering the list twice.
    if (system_ && !queued_) system_->Queue(*this);
}

void Collider::OnEnable() {
    if (PhysicsSystem* physics = world().GetSystem<PhysicsSystem>()) {
        physics->Register(*this);
        return;
    }
    LogWarning("{} on {} has no effect: this world has no physics system", typeName(),
               gameObject().Path());
}

void Collider::OnDisable() {
    if (PhysicsSystem* physics = world().GetSystem<PhysicsSystem>()) physics->Unregister(*this);
}

}  // namespace engine
