#include "engine/physics/Rigidbody.h"

#include "engine/core/World.h"
#include "engine/physics/PhysicsSystem.h"

namespace engine {

// Colliders enabled before their Rigidbody, or left behind by one, are made again as the kind of
// body they now are.
void Rigidbody::OnEnable() {
    if (PhysicsSystem* physics = world().GetSystem<PhysicsSystem>())
        physics->RefreshBodies(gameObject());
}

void Rigidbody::SetKinematic(bool kinematic) {
    isKinematic_ = kinematic;
    if (!IsActiveAndEnabled()) return;
    if (PhysicsSystem* physics = world().GetSystem<PhysicsSystem>())
        physics->QueueBodies(gameObject());
}

void Rigidbody::OnDisable() {
    if (PhysicsSystem* physics = world().GetSystem<PhysicsSystem>())
        physics->RefreshBodies(gameObject());
}

}  // namespace engine
