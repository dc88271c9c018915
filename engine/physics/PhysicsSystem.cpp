/*
 * Keeps a backend body in step with each live collider and turns the backend's trigger events into
 * component calls. Register gives a collider a user id, a slot and a body; later changes only
 * queue it, and the next fixed step brings the body up to date, simulates, places the objects that
 * dynamic bodies drive, and then delivers the triggers. User ids lead from backend results to
 * components through owners_, and overlaps_ remembers which pairs have entered but not left.
 * Trigger handlers may register or unregister colliders themselves, so overlaps_ is updated before
 * a call goes out.
 */
#include "engine/physics/PhysicsSystem.h"

// Sections: owners; colliders; the step and its trigger calls; queries.

#include <algorithm>
#include <variant>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"

namespace engine {

namespace {

physics::Shape ToShape(const physics::ConvexShape& shape) {
    return std::visit([](const auto& s) { return physics::Shape(s); }, shape);
}

bool SameShape(const physics::ConvexShape& a, const physics::ConvexShape& b) {
    if (a.index() != b.index()) return false;
    if (const auto* box = std::get_if<physics::BoxShape>(&a))
        return box->halfExtents == std::get<physics::BoxShape>(b).halfExtents;
    if (const auto* ball = std::get_if<physics::SphereShape>(&a))
        return ball->radius == std::get<physics::SphereShape>(b).radius;
    const auto& capsule = std::get<physics::CapsuleShape>(a);
    const auto& other = std::get<physics::CapsuleShape>(b);
    return capsule.radius == other.radius && capsule.height == other.height;
}

}  // namespace

PhysicsSystem::PhysicsSystem(const physics::WorldSettings& settings) : backend_(settings) {}

PhysicsSystem::~PhysicsSystem() = default;

// --- Owners --------------------------------------------------------------------------------------

physics::UserId PhysicsSystem::AddBodyOwner(Component& owner) {
    const physics::UserId id = nextUserId_++;
    owners_.emplace(id, Ref<Component>(&owner));
    return id;
}

void PhysicsSystem::RemoveBodyOwner(physics::UserId id) {
    // The pairs are taken out of overlaps_ before any Exit call, since a handler may change that
    // list. The owner is erased last, because Call still looks both ids up.
    std::vector<Overlap> leaving;
    std::erase_if(overlaps_, [&](const Overlap& o) {
        if (o.trigger != id && o.other != id) return false;
        leaving.push_back(o);
        return true;
    });
    for (const Overlap& o : leaving) Call(physics::TriggerPhase::Exit, o.trigger, o.other);
    owners_.erase(id);
}

GameObject* PhysicsSystem::ObjectOf(physics::UserId id) const {
    auto it = owners_.find(id);
    if (it == owners_.end()) return nullptr;
    Component* owner = it->second.get();
    return owner ? &owner->gameObject() : nullptr;
}

// --- Colliders -----------------------------------------------------------------------------------

physics::BodyKind PhysicsSystem::KindOf(const Collider& c) {
    // Being a trigger wins over a Rigidbody, and a disabled Rigidbody counts as none.
    if (c.isTrigger_) return physics::BodyKind::Trigger;
    const Rigidbody* body = c.rigidbody_.get();
    if (body && body->enabled())
        return body->isKinematic() ? physics::BodyKind::Kinematic : physics::BodyKind::Dynamic;
    return physics::BodyKind::Static;
}

// slot_ is both the index in colliders_ and the sign of being registered, so a second call does
// nothing. MakeBody comes last because it reads the rigidbody_ and userId_ set here.
void PhysicsSystem::Register(Collider& c) {
    if (c.slot_ >= 0) return;
    c.rigidbody_ = c.GetComponent<Rigidbody>();
    c.userId_ = AddBodyOwner(c);
    c.slot_ = static_cast<std::int32_t>(colliders_.size());
    colliders_.emplace_back(&c);
    c.system_ = this;
    c.gameObject().Watch(c);
    MakeBody(c);
}

void PhysicsSystem::MakeBody(Collider& c) {
    const GameObject& object = c.gameObject();
    physics::BodyDesc desc;
    desc.kind = KindOf(c);
    c.syncedShape_ = c.WorldShape();
    desc.shape = ToShape(c.syncedShape_);
    desc.pose = c.WorldPose();
    desc.userId = c.userId_;
    desc.layer = object.layer();
    if (const Rigidbody* body = c.rigidbody_.get()) desc.mass = body->mass;
    c.body_ = backend_.CreateBody(desc);
    c.kind_ = desc.kind;
    // Only one collider may place the object: of two dynamic ones on it, the one GetComponent
    // returns drives and the other does not.
    SetDriving(c, desc.kind == physics::BodyKind::Dynamic && object.GetComponent<Collider>() == &c);
    // The synced fields record what the body was made from, also when no valid body came back;
    // SyncBody then tries again only after ShapeKey changes.
    c.syncedVersion_ = object.transform().version();
    c.syncedCenter_ = c.center_;
    c.syncedKey_ = c.ShapeKey();
    c.syncedLayer_ = desc.layer;
}

void PhysicsSystem::Unregister(Collider& c) {
    if (c.slot_ < 0) return;
    // The collider is cleared before anyone hears of it leaving, so that a trigger call which
    // switches it straight back on gets a body of its own.
    const physics::BodyId body = c.body_;
    const physics::UserId id = c.userId_;
    // The slot is emptied, not erased, so the other colliders' slots stay right; CompactColliders
    // closes the gaps.
    colliders_[static_cast<std::size_t>(c.slot_)] = nullptr;
    ++colliderHoles_;
    c.gameObject().Unwatch(c);
    c.system_ = nullptr;
    if (c.queued_) {
        // It waits in one of the two lists.
        std::erase(changed_, &c);
        // Nulled in place because SyncBodies may be walking syncing_ by index; erasing would shift
        // the entries it has yet to visit.
        std::replace(syncing_.begin(), syncing_.end(), &c, static_cast<Collider*>(nullptr));
        c.queued_ = false;
    }
    c.slot_ = -1;
    c.body_ = {};
    c.userId_ = 0;
    c.rigidbody_ = nullptr;
    SetDriving(c, false);
    // Exit calls go out here, before the backend body is removed. With the pairs already gone, an
    // Exit the backend reports later is dropped by Deliver.
    RemoveBodyOwner(id);
    backend_.RemoveBody(body);
}

void PhysicsSystem::SetDriving(Collider& c, bool drives) {
    if (c.drivesObject_ == drives) return;
    c.drivesObject_ = drives;
    if (!drives) {
        std::erase(driven_, &c);
        return;
    }
    // Kept in the order of the colliders' list, which is the order objects are placed in.
    const auto at =
        std::lower_bound(driven_.begin(), driven_.end(), c.slot_,
                         [](const Collider* d, std::int32_t slot) { return d->slot_ < slot; });
    driven_.insert(at, &c);
}

void PhysicsSystem::RefreshBodies(GameObject& object) {
    if (!object.activeInHierarchy()) return;
    for (Collider* c : object.GetComponents<Collider>()) {
        if (c->slot_ < 0) continue;
        c->rigidbody_ = object.GetComponent<Rigidbody>();
        if (KindOf(*c) == c->kind_ && c->HasBody()) {
            // A Rigidbody on its way out still reads as live; the next step finds it gone.
            c->Changed();
            continue;
        }
        Unregister(*c);
        Register(*c);
    }
}

void PhysicsSystem::QueueBodies(GameObject& object) {
    for (Collider* c : object.GetComponents<Collider>()) c->Changed();
}

void PhysicsSystem::Queue(Collider& c) {
    c.queued_ = true;
    changed_.push_back(&c);
}

void PhysicsSystem::SyncBody(Collider& c) {
    if (KindOf(c) != c.kind_) {
        Unregister(c);
        Register(c);
        return;
    }
    const Transform& t = c.gameObject().transform();
    const glm::vec4 key = c.ShapeKey();
    const bool moved = t.version() != c.syncedVersion_ || c.center_ != c.syncedCenter_;
    const bool reshaped = key != c.syncedKey_;
    if (!c.body_.valid()) {
        // A shape that could not be made is tried again once it is changed.
        if (reshaped) MakeBody(c);
        return;
    }
    if (moved || reshaped) {
        backend_.SetPose(c.body_, c.WorldPose());
        // Worked out after a mere move too, because the object's scale is part of the transform
        // and not of ShapeKey; SameShape then spares the backend a needless SetShape.
        const physics::ConvexShape shape = c.WorldShape();
        if (!SameShape(shape, c.syncedShape_)) {
            backend_.SetShape(c.body_, ToShape(shape));
            c.syncedShape_ = shape;
        }
        c.syncedVersion_ = t.version();
        c.syncedCenter_ = c.center_;
        c.syncedKey_ = key;
    }
    const int layer = c.gameObject().layer();
    if (layer != c.syncedLayer_) {
        backend_.SetLayer(c.body_, layer);
        c.syncedLayer_ = layer;
    }
}

void PhysicsSystem::SyncBodies() {
    // Only colliders told of a change since the last look are looked at, in the order of the
    // colliders' list, as if every one were. A body made again on the way joins the end of the
    // list up to date; what a trigger call changes on the way is looked at before this returns.
    while (!changed_.empty()) {
        std::swap(syncing_, changed_);
        std::sort(syncing_.begin(), syncing_.end(),
                  [](const Collider* a, const Collider* b) { return a->slot_ < b->slot_; });
        for (std::size_t i = 0; i < syncing_.size(); ++i) {
            Collider* c = syncing_[i];
            // Emptied when a call on the way switched it off.
            if (!c) continue;
            // Cleared before the sync, so that a change made by a handler during it queues the
            // collider again.
            c->queued_ = false;
            SyncBody(*c);
        }
        syncing_.clear();
    }
}

void PhysicsSystem::CompactColliders() {
    // Compacts only when holes outnumber live entries: with 10 slots, 5 holes stay (10 <= 10) and
    // 6 are closed (12 > 10).
    if (colliderHoles_ * 2 <= colliders_.size()) return;
    std::size_t out = 0;
    for (Collider* c : colliders_) {
        if (!c) continue;
        c->slot_ = static_cast<std::int32_t>(out);
        // The order is kept, so driven_, sorted by slot, stays sorted under the new numbers. out
        // never passes the entry being read, so nothing unread is overwritten.
        colliders_[out++] = c;
    }
    colliders_.resize(out);
    colliderHoles_ = 0;
}

void PhysicsSystem::PlaceDrivenObjects() {
    for (Collider* c : driven_) {
        if (!c->body_.valid()) continue;
        const physics::Pose pose = backend_.GetPose(c->body_);
        Transform& t = c->gameObject().transform();
        // WorldPose run backwards: it made the body's rotation as t.rotation() * AxisRotation(),
        // so the inverse takes the axis turn off again. Rotation goes first, because
        // TransformPoint must turn the centre by the new one. Unrotated at scale 1, a body at (5,
        // 3, 0) with center_ (0, 1, 0) puts the object at (5, 2, 0).
        t.SetRotation(pose.rotation * glm::inverse(c->AxisRotation()));
        t.SetPosition(pose.position - (t.TransformPoint(c->center_) - t.position()));
        // Marks the new version as already seen, or the next SyncBody would take this move for an
        // outside one and set the pose back on the body.
        c->syncedVersion_ = t.version();
    }
}

// --- The step and its trigger calls --------------------------------------------------------------

void PhysicsSystem::OnFixedStep(World&) {
    // The order matters: bodies take in outside changes before the simulation runs, and objects
    // stand at their new places by the time the step's trigger events reach the handlers.
    CompactColliders();
    SyncBodies();
    backend_.Step();
    PlaceDrivenObjects();
    DeliverTriggerEvents();
}

void PhysicsSystem::DeliverTriggerEvents() {
    events_ = backend_.triggerEvents();
    for (const physics::TriggerEvent& e : events_) Deliver(e.phase, e.triggerUserId, e.otherUserId);
}

void PhysicsSystem::Deliver(physics::TriggerPhase phase, physics::UserId trigger,
                            physics::UserId other) {
    auto it = std::find_if(overlaps_.begin(), overlaps_.end(), [&](const Overlap& o) {
        return o.trigger == trigger && o.other == other;
    });
    const bool known = it != overlaps_.end();
    switch (phase) {
        // Enter counts once per pair, and Stay and Exit only after it, so handlers see a matched
        // sequence even when the backend repeats an event or trails behind.
        case physics::TriggerPhase::Enter:
            if (known) return;
            overlaps_.push_back({trigger, other});
            break;
        case physics::TriggerPhase::Stay:
            if (!known) return;
            break;
        case physics::TriggerPhase::Exit:
            // Already delivered when the body or the volume was switched off.
            if (!known) return;
            // Erased before Call, so a handler that unregisters either collider does not cause a
            // second Exit.
            overlaps_.erase(it);
            break;
    }
    Call(phase, trigger, other);
}

void PhysicsSystem::Call(physics::TriggerPhase phase, physics::UserId trigger,
                         physics::UserId other) {
    GameObject* volume = ObjectOf(trigger);
    Ref<GameObject> mover = ObjectOf(other);
    // A volume on an inactive object hears nothing, not even Exit; the mover need only still
    // exist.
    if (!volume || !mover || !volume->activeInHierarchy()) return;
    // Handlers may add or remove components, or switch objects off; each call looks afresh.
    std::vector<Ref<Component>> receivers;
    receivers.reserve(volume->components().size());
    for (const auto& c : volume->components()) receivers.emplace_back(c.get());
    for (const Ref<Component>& ref : receivers) {
        Component* c = ref.get();
        GameObject* o = mover.get();
        if (!c || !o || !c->gameObject().activeInHierarchy()) continue;
        switch (phase) {
            case physics::TriggerPhase::Enter:
                ComponentEvents::TriggerEnter(*c, *o);
                break;
            case physics::TriggerPhase::Stay:
                ComponentEvents::TriggerStay(*c, *o);
                break;
            case physics::TriggerPhase::Exit:
                ComponentEvents::TriggerExit(*c, *o);
                break;
        }
    }
}

void PhysicsSystem::OnSceneUnloaded(World&) {
    // Expects the scene's colliders to be unregistered already: a slot_ kept past this point would
    // no longer index colliders_.
    overlaps_.clear();
    colliders_.clear();
    driven_.clear();
    changed_.clear();
    colliderHoles_ = 0;
}

// --- Queries -------------------------------------------------------------------------------------

std::optional<RaycastHit> PhysicsSystem::Raycast(glm::vec3 origin, glm::vec3 direction,
                                                 float maxDistance, const RaycastOptions& options) {
    physics::QueryOptions query;
    query.layers = options.layers;
    query.triggers =
        options.hitTriggers ? physics::TriggerMode::Include : physics::TriggerMode::Ignore;
    query.ignore = options.ignore;
    const std::optional<physics::Hit> hit = backend_.RayCast(origin, direction, maxDistance, query);
    if (!hit) return std::nullopt;
    RaycastHit out;
    // A hit whose owner is gone still counts: it has point, normal and distance, with gameObject
    // and collider left at their defaults.
    if (auto it = owners_.find(hit->userId); it != owners_.end()) {
        if (Component* owner = it->second.get()) {
            out.gameObject = &owner->gameObject();
            out.collider = dynamic_cast<Collider*>(owner);
        }
    }
    out.point = hit->point;
    out.normal = hit->normal;
    out.distance = hit->distance;
    return out;
}

}  // namespace engine
