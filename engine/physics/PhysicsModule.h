#pragma once
// The physics module's entry: the component classes for scene files, and the physics system for a
// world.
//
//     RegisterPhysicsTypes();
//     InstallPhysics(world);

namespace engine {

class PhysicsSystem;
class World;

// BoxCollider, SphereCollider, CapsuleCollider, Rigidbody and their fields. Safe to call more than
// once.
void RegisterPhysicsTypes();

// The physics world of the scene, stepped with the world's fixed step.
PhysicsSystem& InstallPhysics(World& world);

}  // namespace engine
