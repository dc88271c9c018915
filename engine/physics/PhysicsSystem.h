#pragma once
// The physics world of a scene. Each physics step, after the components' own OnPhysicsStep, it
// brings the bodies up to date with their objects (poses, shapes, layers, kinds), steps the
// world, places objects whose bodies the simulation moves, and delivers trigger enter / stay /
// exit to every component of the trigger's object, with the moving body's object as the argument.
//
// Bodies that are not colliders' (the player's capsule) take part through an owner id, so that
// triggers and rays can name their objects. A body switched off or destroyed inside a volume
// raises exit at once, while its object is still there to be named; the world's own exit on the
// next step is then not delivered a second time. Trigger calls reach the components of an active
// object whether or not each component is enabled, as a mature engine does, so a component can
// react to a volume while its every-frame work is switched off.

#include <cstddef>
#include <optional>
#include <unordered_map>
#include <vector>

#include <glm/vec3.hpp>

#include "engine/core/Handle.h"
#include "engine/core/System.h"
#include "engine/physics/Physics.h"
#include "engine/physics/RaycastHit.h"
#include "engine/physics/backend/PhysicsTypes.h"
#include "engine/physics/backend/PhysicsWorld.h"

namespace engine {

class Collider;
class Component;
class GameObject;
class World;

class PhysicsSystem : public System {
  public:
    explicit PhysicsSystem(const physics::WorldSettings& settings = {});
    ~PhysicsSystem() override;

    // The world underneath, for components that own bodies of their own (the character mover).
    physics::PhysicsWorld& backend() { return backend_; }
    const physics::PhysicsWorld& backend() const { return backend_; }

    // An id for a body that `owner` makes itself; hits and trigger calls name the owner's object.
    physics::UserId AddBodyOwner(Component& owner);
    // Raises exit now in every volume the owner's body is in; call it before the body goes.
    void RemoveBodyOwner(physics::UserId id);
    // The object of a body's owner, if it is still there.
    GameObject* ObjectOf(physics::UserId id) const;

    // Sees the bodies as the last physics step left them, and the colliders switched on or off
    // since: bringing every body up to date costs as much as a few rays, so a query does not.
    std::optional<RaycastHit> Raycast(glm::vec3 origin, glm::vec3 direction, float maxDistance,
                                      const RaycastOptions& options = {});

    // Every collider with a body, in the order they got one; null entries are colliders gone
    // since (the list is compacted now and then, not at once).
    const std::vector<Collider*>& colliders() const { return colliders_; }

    // Brings every body up to date with its object now, for a query that must see an object
    // moved since the last physics step; each step does it first. Only the colliders told of a
    // change (their objects moved or changed layer, their fields or Rigidbody set) are looked at.
    void SyncBodies();

    void OnFixedStep(World& world) override;
    void OnSceneUnloaded(World& world) override;

  private:
    friend class Collider;
    friend class Rigidbody;

    struct Overlap {
        physics::UserId trigger;
        physics::UserId other;
    };

    static physics::BodyKind KindOf(const Collider& collider);
    void Register(Collider& collider);
    void Unregister(Collider& collider);
    void RefreshBodies(GameObject& object);
    // Has the object's colliders looked at again on the next sync.
    void QueueBodies(GameObject& object);
    void Queue(Collider& collider);
    void MakeBody(Collider& collider);
    void SyncBody(Collider& collider);
    void PlaceDrivenObjects();
    // Marks the collider as the one whose body places its object, or not.
    void SetDriving(Collider& collider, bool drives);
    void DeliverTriggerEvents();
    void Deliver(physics::TriggerPhase phase, physics::UserId trigger, physics::UserId other);
    void Call(physics::TriggerPhase phase, physics::UserId trigger, physics::UserId other);
    void CompactColliders();

    physics::PhysicsWorld backend_;
    std::unordered_map<physics::UserId, Ref<Component>> owners_;
    physics::UserId nextUserId_ = 1;
    // Every collider's slot is emptied as it is unregistered, which it is whenever it stops
    // being live, so a slot never holds one that is gone.
    std::vector<Collider*> colliders_;
    std::size_t colliderHoles_ = 0;
    // The colliders whose bodies place their objects, in the order of colliders_; each leaves the
    // list as it is unregistered.
    std::vector<Collider*> driven_;
    // Colliders to look at on the next sync, and those being looked at; a collider is in one at
    // most (Collider::queued_), and leaves it as it is unregistered.
    std::vector<Collider*> changed_;
    std::vector<Collider*> syncing_;
    // Pairs that have entered and not yet exited, as delivered to the components.
    std::vector<Overlap> overlaps_;
    std::vector<physics::TriggerEvent> events_;
};

}  // namespace engine
