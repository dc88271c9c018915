#include "engine/physics/Collider.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/physics/PhysicsSystem.h"

namespace engine {

physics::Pose Collider::WorldPose() const {
    const Transform& t = transform();
    return {t.TransformPoint(center), t.rotation() * AxisRotation()};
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
