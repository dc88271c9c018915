#pragma once
// A world of bodies on Bullet: static level geometry, kinematic bodies the caller poses, simple
// dynamic bodies and trigger volumes, with ray casts, shape sweeps and contact queries. The
// caller drives it one fixed step at a time; the same calls give the same results and the same
// events in the same order.
//
// Trigger events. Each Step() compares what overlaps every trigger now with what overlapped it
// after the previous step: a body seen for the first time raises Enter, one still inside raises
// Stay (once per step, from the step after its Enter), one gone raises Exit. Only kinematic and
// dynamic bodies count. A body that is disabled or removed while inside raises Exit on the next
// step; so does everything inside a trigger that is disabled or removed. Order: the exits of
// removed triggers in the order they were removed, then each trigger in the order it was created
// and, within it, the bodies in the order they were created.
//
// A body that is disabled takes no part in anything: contacts, casts, sweeps, overlaps.
//
// Queries are remembered: one asked again with the same arguments, bit for bit, while nothing it
// could see has changed (a body posed where it already is changes nothing) gets the same answer
// without a new search.

#include "engine/physics/backend/PhysicsTypes.h"

#include <glm/vec3.hpp>

#include <memory>
#include <optional>
#include <vector>

namespace engine::physics {

class PhysicsWorld {
  public:
    explicit PhysicsWorld(const WorldSettings& settings = {});
    ~PhysicsWorld();
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    // Returns an invalid id (and logs why) when the description cannot make a body: a size that
    // is not positive, a layer outside 0..31, a mesh on anything but a static body, a mesh whose
    // indices are not whole triangles of its own vertices.
    BodyId CreateBody(const BodyDesc& desc);
    // Removing an id that names nothing does nothing.
    void RemoveBody(BodyId id);
    bool Contains(BodyId id) const;

    void SetEnabled(BodyId id, bool enabled);
    // Cheap enough to call every step for every moving body. Rotations are normalised.
    void SetPose(BodyId id, const Pose& pose);
    // A new shape of any kind the body allows; an invalid shape keeps the old one.
    void SetShape(BodyId id, const Shape& shape);
    void SetLayer(BodyId id, int layer);
    // Dynamic bodies only.
    void SetLinearVelocity(BodyId id, glm::vec3 velocity);

    // Unknown ids read as defaults.
    bool IsEnabled(BodyId id) const;
    Pose GetPose(BodyId id) const;
    UserId GetUserId(BodyId id) const;
    int GetLayer(BodyId id) const;
    BodyKind GetKind(BodyId id) const;
    glm::vec3 GetLinearVelocity(BodyId id) const;

    // Advances one fixed step: dynamic bodies move, then the trigger events of this step are
    // worked out and replace those of the previous step.
    void Step();
    const std::vector<TriggerEvent>& triggerEvents() const { return events_; }

    float fixedStep() const { return settings_.fixedStep; }
    glm::vec3 gravity() const { return settings_.gravity; }

    // The nearest hit along a ray from origin up to maxDistance. A zero direction or a distance
    // that is not positive hits nothing.
    std::optional<Hit> RayCast(glm::vec3 origin, glm::vec3 direction, float maxDistance,
                               const QueryOptions& options = {}) const;
    // The first hit of a shape moved from start along direction up to maxDistance. Surfaces the
    // shape is already moving away from do not stop it, so a sweep may start in contact.
    std::optional<Hit> Sweep(const ConvexShape& shape, const Pose& start, glm::vec3 direction,
                             float maxDistance, const QueryOptions& options = {}) const;
    // Every body that penetrates the shape at that pose, deepest contact each, in the order the
    // bodies were created. Replaces the contents of out.
    void FindContacts(const ConvexShape& shape, const Pose& pose, const QueryOptions& options,
                      std::vector<Contact>& out) const;

  private:
    struct Impl;
    WorldSettings settings_;
    std::unique_ptr<Impl> impl_;
    std::vector<TriggerEvent> events_;
};

}  // namespace engine::physics
