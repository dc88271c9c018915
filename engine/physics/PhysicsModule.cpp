/*
 * Describes the physics components to the type registry and adds a physics system to a world. The
 * two share no state: types are registered once for the process, a system is installed for each
 * world.
 */
#include "engine/physics/PhysicsModule.h"

#include "engine/core/TypeRegistry.h"
#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"

namespace engine {

void RegisterPhysicsTypes() {
    static bool registered = false;
    if (registered) return;
    registered = true;
    auto& r = TypeRegistry::Get();
    r.Enum<CapsuleDirection>(
        "CapsuleDirection",
        {{"X", CapsuleDirection::X}, {"Y", CapsuleDirection::Y}, {"Z", CapsuleDirection::Z}});
    // Private fields are reached through the colliders' friend declarations. These are pointers to
    // the members themselves, so a write through one passes by the setters and their call to
    // Changed().
    r.Class<Collider>("Collider")
        .Field("center", &Collider::center_)
        .Field("isTrigger", &Collider::isTrigger_)
        .Field("navigationStatic", &Collider::navigationStatic);
    r.Class<BoxCollider>("BoxCollider").Base<Collider>().Field("size", &BoxCollider::size_);
    r.Class<SphereCollider>("SphereCollider")
        .Base<Collider>()
        .Field("radius", &SphereCollider::radius_);
    r.Class<CapsuleCollider>("CapsuleCollider")
        .Base<Collider>()
        .Field("radius", &CapsuleCollider::radius_)
        .Field("height", &CapsuleCollider::height_)
        .Field("direction", &CapsuleCollider::direction_);
    r.Class<Rigidbody>("Rigidbody")
        .Field("isKinematic", &Rigidbody::isKinematic_)
        .Field("mass", &Rigidbody::mass);
}

PhysicsSystem& InstallPhysics(World& world) {
    physics::WorldSettings settings;
    // Read once here: a later change to the world's step does not reach the settings already
    // handed over.
    settings.fixedStep = static_cast<float>(world.time().fixedDeltaTime);
    return world.AddSystem<PhysicsSystem>(settings);
}

}  // namespace engine
