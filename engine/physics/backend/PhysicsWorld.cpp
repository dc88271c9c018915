// Sections:
//   Conversions and shapes      glm to Bullet and back; checking and building shapes
//   Storage                     body slots, the Bullet world, the query filters and callbacks,
//                               the answers of the last queries
//   Bodies                      create, remove, enable, pose, shape, layer, velocity, getters
//   Step and triggers           dynamics, overlap bookkeeping, event order
//   Queries                     ray casts, sweeps, contacts

#include "engine/physics/backend/PhysicsWorld.h"

#include "engine/core/Log.h"

#include <BulletCollision/BroadphaseCollision/btDbvtBroadphase.h>
#include <btBulletCollisionCommon.h>
#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <array>
#include <bit>
#include <climits>
#include <cmath>
#include <limits>
#include <type_traits>
#include <utility>

namespace engine::physics {

// --- Conversions and shapes ----------------------------------------------------------------------

namespace {

btVector3 ToBullet(glm::vec3 v) {
    return {v.x, v.y, v.z};
}
glm::vec3 ToGlm(const btVector3& v) {
    return {v.x(), v.y(), v.z()};
}

// Normalising first means a scaled quaternion still gives a pure rotation, and glm turns a zero
// one into the identity. Bullet takes the parts as x, y, z, w, where glm's constructor takes w
// first.
btTransform ToBullet(const Pose& pose) {
    const glm::quat q = glm::normalize(pose.rotation);
    return btTransform(btQuaternion(q.x, q.y, q.z, q.w), ToBullet(pose.position));
}

Pose ToPose(const btTransform& transform) {
    const btQuaternion q = transform.getRotation();
    return {ToGlm(transform.getOrigin()), glm::quat(q.w(), q.x(), q.y(), q.z())};
}

// NaN and infinity are rejected as well as zero and negatives, so sizes, masses and distances that
// pass can be handed to Bullet.
bool Positive(float value) {
    return std::isfinite(value) && value > 0.0f;
}

// Why a shape cannot be built, or nullptr when it can.
const char* ShapeProblem(const Shape& shape) {
    // The branch is chosen at compile time from the shape's type; what is neither box, sphere nor
    // capsule falls through to the mesh checks.
    return std::visit(
        [](const auto& s) -> const char* {
            using T = std::decay_t<decltype(s)>;
            if constexpr (std::is_same_v<T, BoxShape>) {
                const glm::vec3 h = s.halfExtents;
                return Positive(h.x) && Positive(h.y) && Positive(h.z)
                           ? nullptr
                           : "box half extents must be positive";
            } else if constexpr (std::is_same_v<T, SphereShape>) {
                return Positive(s.radius) ? nullptr : "sphere radius must be positive";
            } else if constexpr (std::is_same_v<T, CapsuleShape>) {
                // The height only has to be finite. One too small for the radius, even a negative
                // one, is accepted, because CylinderHeight clamps it.
                return Positive(s.radius) && std::isfinite(s.height)
                           ? nullptr
                           : "capsule radius must be positive";
            } else {
                // Three indices make one triangle, so 7 indices are refused. An empty list is
                // tested separately because 0 % 3 is 0.
                if (s.indices.empty() || s.indices.size() % 3 != 0)
                    return "mesh indices must be whole triangles";
                // BuildShape casts both counts to int for Bullet, so they have to fit before the
                // cast.
                if (s.vertices.size() > static_cast<std::size_t>(INT_MAX) ||
                    s.indices.size() / 3 > static_cast<std::size_t>(INT_MAX))
                    return "mesh is too large";
                // Bullet reads vertices straight through these indices, so one past the end would
                // read outside the array. Together with the size check above, this also keeps each
                // index within int range, which BuildShape relies on when it passes the indices as
                // int.
                for (std::uint32_t i : s.indices)
                    if (i >= s.vertices.size()) return "mesh index past the last vertex";
                return nullptr;
            }
        },
        shape);
}

// Wrapping the value in a Shape lets queries and bodies share one set of rules.
const char* ShapeProblem(const ConvexShape& shape) {
    return std::visit([](const auto& s) { return ShapeProblem(Shape{s}); }, shape);
}

// The given height runs from tip to tip, while Bullet wants only the straight part between the
// caps. Height 1.8 with radius 0.3 gives 1.2; height 0.5 with the same radius would give -0.1 and
// becomes 0, which is a sphere.
float CylinderHeight(const CapsuleShape& s) {
    return std::max(0.0f, s.height - 2.0f * s.radius);
}

// Triangle data must outlive the Bullet shape that points into it.
struct MeshData {
    // The arrays object holds raw pointers into these two vectors, so neither may grow or shrink
    // once it has been built.
    std::vector<glm::vec3> vertices;
    std::vector<std::uint32_t> indices;
    std::unique_ptr<btTriangleIndexVertexArray> arrays;
};

// The mesh stays null for shapes other than a triangle mesh. It is declared first so that the
// shape, which points into it, is destroyed before it.
struct BuiltShape {
    std::unique_ptr<MeshData> mesh;
    std::unique_ptr<btCollisionShape> shape;
};

// Expects a shape that ShapeProblem has accepted, since nothing is checked again here.
BuiltShape BuildShape(const Shape& shape) {
    BuiltShape built;
    std::visit(
        [&](const auto& s) {
            using T = std::decay_t<decltype(s)>;
            if constexpr (std::is_same_v<T, BoxShape>) {
                built.shape = std::make_unique<btBoxShape>(ToBullet(s.halfExtents));
            } else if constexpr (std::is_same_v<T, SphereShape>) {
                built.shape = std::make_unique<btSphereShape>(s.radius);
            } else if constexpr (std::is_same_v<T, CapsuleShape>) {
                built.shape = std::make_unique<btCapsuleShape>(s.radius, CylinderHeight(s));
            } else {
                auto mesh = std::make_unique<MeshData>();
                // The data is copied, so the caller's mesh may go away after the body is made.
                mesh->vertices = s.vertices;
                mesh->indices = s.indices;
                // Bullet gets pointers and strides, not copies: 3 indices of 4 bytes make 12 bytes
                // per triangle, and 3 floats make 12 bytes per vertex. The casts rely on btScalar
                // being float.
                mesh->arrays = std::make_unique<btTriangleIndexVertexArray>(
                    static_cast<int>(mesh->indices.size() / 3),
                    reinterpret_cast<int*>(mesh->indices.data()),
                    static_cast<int>(3 * sizeof(std::uint32_t)),
                    static_cast<int>(mesh->vertices.size()),
                    reinterpret_cast<btScalar*>(mesh->vertices.data()),
                    static_cast<int>(sizeof(glm::vec3)));
                // The flag asks for a compressed bounding tree, which is built here from the
                // arrays, so they must be complete by now.
                built.shape = std::make_unique<btBvhTriangleMeshShape>(mesh->arrays.get(), true);
                // Moving the pointer leaves MeshData at the same address, so the shape's pointer
                // to the arrays stays good.
                built.mesh = std::move(mesh);
            }
        },
        shape);
    return built;
}

// Runs f with a Bullet shape on the stack: queries build their shape per call.
template <class F>
void WithConvex(const ConvexShape& shape, F&& f) {
    // The shape dies as soon as f returns, so f must copy out what it needs and keep no pointer to
    // it.
    std::visit(
        [&](const auto& s) {
            using T = std::decay_t<decltype(s)>;
            if constexpr (std::is_same_v<T, BoxShape>) {
                btBoxShape box(ToBullet(s.halfExtents));
                f(box);
            } else if constexpr (std::is_same_v<T, SphereShape>) {
                btSphereShape sphere(s.radius);
                f(sphere);
            } else {
                btCapsuleShape capsule(s.radius, CylinderHeight(s));
                f(capsule);
            }
        },
        shape);
}

bool IsMesh(const Shape& shape) {
    return std::holds_alternative<MeshShape>(shape);
}

bool LayerInRange(int layer) {
    return layer >= 0 && layer < kLayerCount;
}

// A query direction this short or shorter counts as no direction, and the query reports no hit
// instead of dividing by a length near zero.
constexpr float kMinDirectionLength = 1e-6f;

// --- Storage -------------------------------------------------------------------------------------

struct Occupant {
    // Step merges the old and new occupant lists by this number. The id and user are copied beside
    // it so that an exit can still be reported after the other body has been removed.
    std::uint64_t serial = 0;
    BodyId id;
    UserId userId = 0;
};

struct Body {
    // Raised by each removal and never left at 0, so an id kept from an earlier body stops
    // matching once its slot is freed.
    std::uint32_t generation = 1;
    bool live = false;
    BodyKind kind = BodyKind::Static;
    UserId userId = 0;
    int layer = 0;
    // Between calls this says whether the object is in the Bullet world, so it must change
    // together with Attach or Detach.
    bool enabled = false;
    // Zero unless the body is dynamic. SetShape needs it to work out the inertia of a new shape.
    float mass = 0.0f;
    // Creation order, never reused: it orders events and contacts, and tells a new body in a
    // reused slot apart from the one that was there.
    std::uint64_t serial = 0;
    // Declared so that the object goes first, then the shape it uses, then the shape's triangles.
    std::unique_ptr<MeshData> mesh;
    std::unique_ptr<btCollisionShape> shape;
    std::unique_ptr<btCollisionObject> object;
    // Triggers only: who overlapped after the last step, in creation order.
    std::vector<Occupant> inside;
};

// Every body, by slot. Kept apart from the Bullet world so that the query callbacks can read it.
struct Store {
    // The vector may move its elements when it grows, so a Body pointer must not be held across
    // CreateBody. Bullet's own pointers survive because object, shape and mesh each have their own
    // allocation.
    std::vector<Body> slots;
    // Used as a stack: the slot freed last is the first to be reused.
    std::vector<std::uint32_t> freeSlots;

    // An id has to match the slot's generation as well as its index. If slot 5 is freed at
    // generation 1 and reused at 2, the id 5:1 gives nullptr while 5:2 finds the new body.
    Body* Find(BodyId id) {
        if (!id.valid() || id.index >= slots.size()) return nullptr;
        Body& body = slots[id.index];
        return body.live && body.generation == id.generation ? &body : nullptr;
    }
    // The cast is harmless because the other overload changes nothing; the result is const again.
    const Body* Find(BodyId id) const { return const_cast<Store*>(this)->Find(id); }

    // Builds the id from the slot's current generation without checking that the slot is live, so
    // callers pass slots they know to be in use.
    BodyId IdOf(std::uint32_t slot) const { return {slot, slots[slot].generation}; }

    // CreateBody stores the slot in the object's user index. An object made elsewhere, such as the
    // probe in FindContacts, has no slot and must not be passed here.
    static std::uint32_t SlotOf(const btCollisionObject* object) {
        return static_cast<std::uint32_t>(object->getUserIndex());
    }
    const Body& Of(const btCollisionObject* object) const { return slots[SlotOf(object)]; }

    // The one place where query options are applied; rays, sweeps and contact searches all come
    // through here.
    bool Accepts(const btCollisionObject* object, const QueryOptions& options) const {
        const Body& body = Of(object);
        if (body.kind == BodyKind::Trigger && options.triggers == TriggerMode::Ignore) return false;
        if (body.kind == BodyKind::Dynamic && !options.includeDynamic) return false;
        // An options mask of 0 shares no bit with any layer, so it lets nothing through.
        if ((LayerBit(body.layer) & options.layers) == 0) return false;
        // The whole id is compared, generation included, so ignoring a body that has since been
        // removed does not hide the one that took over its slot.
        return !(options.ignore.valid() && options.ignore == IdOf(SlotOf(object)));
    }
};

using FoundContacts = std::vector<std::pair<std::uint32_t, Contact>>;

struct RayCallback : btCollisionWorld::ClosestRayResultCallback {
    RayCallback(const Store& store, const QueryOptions& options, const btVector3& from,
                const btVector3& to)
        : ClosestRayResultCallback(from, to), store(store), options(options) {}

    // Replaces Bullet's group and mask test, which would hide triggers because they are attached
    // with both set to 0.
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        return store.Accepts(static_cast<const btCollisionObject*>(proxy->m_clientObject), options);
    }

    // Store and options are held by reference, so the callback may live only as long as the query
    // call that made it.
    const Store& store;
    const QueryOptions& options;
};

struct SweepCallback : btCollisionWorld::ClosestConvexResultCallback {
    SweepCallback(const Store& store, const QueryOptions& options, const btVector3& from,
                  const btVector3& to)
        : ClosestConvexResultCallback(from, to),
          store(store),
          options(options),
          direction(to - from) {}

    bool needsCollision(btBroadphaseProxy* proxy) const override {
        return store.Accepts(static_cast<const btCollisionObject*>(proxy->m_clientObject), options);
    }

    // Returning the current closest fraction leaves the sweep's limit as it was, so a skipped hit
    // does not cut off a real one farther along.
    btScalar addSingleResult(btCollisionWorld::LocalConvexResult& result,
                             bool normalInWorldSpace) override {
        // Some hits come with the normal in the hit body's own axes, and it must be turned into
        // world axes before it is compared with the direction.
        const btVector3 normal = normalInWorldSpace
                                     ? result.m_hitNormalLocal
                                     : result.m_hitCollisionObject->getWorldTransform().getBasis() *
                                           result.m_hitNormalLocal;
        // A shape that starts in contact and moves away must not be stopped by that contact.
        if (normal.dot(direction) >= 0) return m_closestHitFraction;
        return ClosestConvexResultCallback::addSingleResult(result, normalInWorldSpace);
    }

    const Store& store;
    const QueryOptions& options;
    btVector3 direction;
};

// Without options it applies the trigger rule: only kinematic and dynamic bodies count.
struct ContactCallback : btCollisionWorld::ContactResultCallback {
    ContactCallback(const Store& store, const btCollisionObject& probe, const QueryOptions* options,
                    float minDepth, FoundContacts& found)
        : store(store), probe(probe), options(options), minDepth(minDepth), found(found) {}

    bool needsCollision(btBroadphaseProxy* proxy) const override {
        const auto* object = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        // The options pointer picks the rule: FindContacts passes one, the trigger tests pass
        // nullptr.
        if (options) return store.Accepts(object, *options);
        const BodyKind kind = store.Of(object).kind;
        return kind == BodyKind::Kinematic || kind == BodyKind::Dynamic;
    }

    btScalar addSingleResult(btManifoldPoint& point, const btCollisionObjectWrapper* a, int, int,
                             const btCollisionObjectWrapper* b, int, int) override {
        // Bullet's distance is negative when shapes overlap, so -0.02 becomes a depth of 0.02, and
        // a small gap becomes a negative depth. A minDepth of 0 therefore keeps exact touching and
        // drops gaps.
        const float depth = -point.getDistance();
        if (depth < minDepth) return 0;
        // Bullet may hand over the pair in either order, so the probe's side is looked up for each
        // point.
        const bool probeIsA = a->getCollisionObject() == &probe;
        const btCollisionObject* other =
            probeIsA ? b->getCollisionObject() : a->getCollisionObject();
        const std::uint32_t slot = Store::SlotOf(other);
        // Bullet's normal points from B towards A. Flipping it when the probe is B makes it point
        // from the other body towards the probe, which is the way to push the probe out.
        const glm::vec3 normal = ToGlm(probeIsA ? point.m_normalWorldOnB : -point.m_normalWorldOnB);
        // One body can give several points, for instance the four corners of a box on a floor.
        // They are folded into one entry that keeps the deepest point; on equal depths the first
        // one stays.
        auto it = std::find_if(found.begin(), found.end(),
                               [&](const auto& entry) { return entry.first == slot; });
        if (it == found.end()) {
            // The body id and user are left blank here; FinishContacts fills them in after the
            // search.
            found.push_back({slot, Contact{{}, 0, normal, depth}});
        } else if (depth > it->second.depth) {
            it->second.normal = normal;
            it->second.depth = depth;
        }
        return 0;
    }

    const Store& store;
    const btCollisionObject& probe;
    const QueryOptions* options;
    float minDepth;
    FoundContacts& found;
};

// Puts found in the order the bodies were created and fills in who each contact is with.
void FinishContacts(const Store& store, FoundContacts& found) {
    // Bullet reports bodies in an order that depends on its tree, and slot numbers are reused, so
    // only the serial gives a stable order.
    std::sort(found.begin(), found.end(), [&](const auto& x, const auto& y) {
        return store.slots[x.first].serial < store.slots[y.first].serial;
    });
    for (auto& [slot, contact] : found) {
        contact.body = store.IdOf(slot);
        contact.userId = store.slots[slot].userId;
        // A zero normal is left as it is, since dividing by its length would turn it into NaN.
        const float length = glm::length(contact.normal);
        if (length > 0.0f) contact.normal /= length;
    }
}

// Fills found with the deepest contact of each body, in the order the bodies were created.
void CollectContacts(btCollisionWorld& world, const Store& store, btCollisionObject& probe,
                     const QueryOptions* options, float minDepth, FoundContacts& found) {
    found.clear();
    ContactCallback callback(store, probe, options, minDepth, found);
    // The probe does not have to be part of the world: Bullet works out its bounds for this call
    // and tests the bodies that needsCollision lets through.
    world.contactTest(&probe, callback);
    FinishContacts(store, found);
}

// What CollectContacts finds for a trigger, without walking the level geometry it would only
// filter out: the broadphase would offer exactly the moving bodies whose tree volumes meet the
// trigger's box, and each of those gets the same pair test, so the contacts are the same.
void CollectTriggerContacts(btCollisionWorld& world, const Store& store,
                            const std::vector<std::uint32_t>& movers, btCollisionObject& trigger,
                            FoundContacts& found) {
    found.clear();
    btVector3 lo, hi;
    trigger.getCollisionShape()->getAabb(trigger.getWorldTransform(), lo, hi);
    const btDbvtVolume box = btDbvtVolume::FromMM(lo, hi);
    // No options and a minimum depth of 0: a body whose surface exactly touches the trigger is
    // still found.
    ContactCallback callback(store, trigger, nullptr, 0.0f, found);
    for (std::uint32_t slot : movers) {
        const Body& body = store.slots[slot];
        // A disabled body is not in the world and has no broadphase handle, so it must be skipped
        // before the handle is read.
        if (!body.enabled) continue;
        const auto* proxy = static_cast<const btDbvtProxy*>(body.object->getBroadphaseHandle());
        // This is a cheap box test against the volume stored in the tree, which may be larger than
        // the body's exact bounds. It only rules out pairs; the test below decides.
        if (!Intersect(proxy->leaf->volume, box)) continue;
        // The pair test goes straight to the shapes without asking needsCollision, so the movers
        // list alone keeps static bodies and other triggers out.
        world.contactPairTest(&trigger, body.object.get(), callback);
    }
    FinishContacts(store, found);
}

// Numbers compared by their bits: a query asked again with the same bits gets the same answer,
// where -0 and 0, or two NaNs, might not.
bool Same(float a, float b) {
    // A mismatch between equal values such as -0 and 0 only costs a fresh Bullet query. It cannot
    // return a wrong answer.
    return std::bit_cast<std::uint32_t>(a) == std::bit_cast<std::uint32_t>(b);
}
bool Same(glm::vec3 a, glm::vec3 b) {
    return Same(a.x, b.x) && Same(a.y, b.y) && Same(a.z, b.z);
}
// The fourth component of btVector3 is padding and is left out.
bool Same(const btVector3& a, const btVector3& b) {
    return Same(a.x(), b.x()) && Same(a.y(), b.y()) && Same(a.z(), b.z());
}
bool Same(const btTransform& a, const btTransform& b) {
    for (int row = 0; row < 3; ++row)
        if (!Same(a.getBasis()[row], b.getBasis()[row])) return false;
    return Same(a.getOrigin(), b.getOrigin());
}
bool Same(const Pose& a, const Pose& b) {
    return Same(a.position, b.position) && Same(a.rotation.x, b.rotation.x) &&
           Same(a.rotation.y, b.rotation.y) && Same(a.rotation.z, b.rotation.z) &&
           Same(a.rotation.w, b.rotation.w);
}
bool Same(const ConvexShape& a, const ConvexShape& b) {
    // With equal indices both variants hold the same type, so the std::get calls below cannot
    // throw.
    if (a.index() != b.index()) return false;
    if (const auto* box = std::get_if<BoxShape>(&a))
        return Same(box->halfExtents, std::get<BoxShape>(b).halfExtents);
    if (const auto* ball = std::get_if<SphereShape>(&a))
        return Same(ball->radius, std::get<SphereShape>(b).radius);
    const auto& capsule = std::get<CapsuleShape>(a);
    const auto& other = std::get<CapsuleShape>(b);
    return Same(capsule.radius, other.radius) && Same(capsule.height, other.height);
}
bool Same(const QueryOptions& a, const QueryOptions& b) {
    // Each option that Accepts reads has to be compared here. One left out would let a query
    // receive the answer kept for different options.
    return a.layers == b.layers && a.triggers == b.triggers &&
           a.includeDynamic == b.includeDynamic && a.ignore == b.ignore;
}

struct RayQuery {
    // The fields hold the caller's values before any scaling, so directions (0,0,1) and (0,0,2)
    // are kept as two questions although their answers agree.
    glm::vec3 origin{0.0f};
    glm::vec3 direction{0.0f};
    float maxDistance = 0.0f;
    QueryOptions options;
    bool operator==(const RayQuery& o) const {
        return Same(origin, o.origin) && Same(direction, o.direction) &&
               Same(maxDistance, o.maxDistance) && Same(options, o.options);
    }
};
struct SweepQuery {
    ConvexShape shape;
    Pose start;
    glm::vec3 direction{0.0f};
    float maxDistance = 0.0f;
    QueryOptions options;
    bool operator==(const SweepQuery& o) const {
        return Same(shape, o.shape) && Same(start, o.start) && Same(direction, o.direction) &&
               Same(maxDistance, o.maxDistance) && Same(options, o.options);
    }
};
struct ContactQuery {
    ConvexShape shape;
    Pose pose;
    QueryOptions options;
    bool operator==(const ContactQuery& o) const {
        return Same(shape, o.shape) && Same(pose, o.pose) && Same(options, o.options);
    }
};

// The answers of the last few queries of one kind. A character standing still asks the same
// questions every step (is there ground under me, am I inside anything), and while no body has
// changed in between, Bullet would give the same answers again.
template <class Query, class Answer>
class Answers {
  public:
    // The result points into the cache and holds only until the next Keep. A nullptr means the
    // question is not known, which differs from a kept answer that says nothing was hit.
    const Answer* Find(const Query& query, std::uint64_t revision) const {
        // Entries from an older revision never match, so a change to the world needs no clearing:
        // raising the revision is enough.
        for (const Entry& e : entries_)
            if (e.used && e.revision == revision && e.query == query) return &e.answer;
        return nullptr;
    }
    void Keep(const Query& query, std::uint64_t revision, const Answer& answer) {
        Entry& e = entries_[next_];
        // The entries are filled in a ring: after index 3 comes 0, so a fifth answer replaces the
        // oldest one.
        next_ = (next_ + 1) % entries_.size();
        e = {true, revision, query, answer};
    }

  private:
    struct Entry {
        // Keeps an entry that was never filled from matching a default query at revision 0.
        bool used = false;
        std::uint64_t revision = 0;
        Query query;
        Answer answer;
    };
    // Enough for the few different questions a step asks (walking, the ground, the view ray).
    std::array<Entry, 4> entries_;
    std::size_t next_ = 0;
};

}  // namespace

struct PhysicsWorld::Impl {
    btDefaultCollisionConfiguration configuration;
    btCollisionDispatcher dispatcher{&configuration};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    // The world holds pointers to the four members above, so it is declared after them and
    // destroyed before them.
    btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &configuration};

    Store store;
    // Appending on creation and erasing without reordering keeps this list sorted by serial, which
    // fixes the order of events between triggers.
    std::vector<std::uint32_t> triggers;  // Slots, in creation order.
    std::vector<std::uint32_t> movers;    // Kinematic and dynamic slots, in creation order.
    // Exits of removed triggers wait here for the next Step, since the trigger will no longer be
    // there to report them.
    std::vector<TriggerEvent> pendingExits;
    // This buffer and the one below are reused to save allocations. FindContacts is const yet
    // writes the found buffer that Step also uses, so the two must not run at the same time.
    std::vector<Occupant> occupants;
    FoundContacts found;
    std::uint64_t nextSerial = 1;
    // Changed only by Attach and Detach. Step reads it to decide whether the simulation has to
    // run.
    int enabledDynamic = 0;
    // Moves on with every change a query could see.
    std::uint64_t revision = 0;
    // The revision at which the triggers were last tested.
    bool triggersTested = false;
    // Read only once triggersTested is true, so the first Step cannot mistake its starting value
    // for a real test.
    std::uint64_t triggersRevision = 0;
    // The const queries also write these caches, so reading the world from two threads at once
    // needs a lock outside.
    Answers<RayQuery, std::optional<Hit>> rays;
    Answers<SweepQuery, std::optional<Hit>> sweeps;
    Answers<ContactQuery, std::vector<Contact>> contacts;

    // The store is declared after the world and so is destroyed first. Without this loop the
    // world's destructor would still hold pointers to freed objects.
    ~Impl() {
        for (Body& body : store.slots)
            if (body.live && body.enabled) world.removeCollisionObject(body.object.get());
    }

    // Bullet's own pair filter only serves the dynamics: static and kinematic bodies pair with
    // dynamic ones, triggers with nothing. Layers and trigger rules are applied by the queries.
    void Attach(Body& body) {
        // A pair forms only if each side's group is in the other's mask. Bullet's default group is
        // 1 and its static group 2: static (2, mask 1) against dynamic (1, mask 3) passes both
        // ways, while static against static fails because 2 & 1 is 0.
        int group = btBroadphaseProxy::StaticFilter;
        int mask = btBroadphaseProxy::DefaultFilter;
        if (body.kind == BodyKind::Dynamic) {
            group = btBroadphaseProxy::DefaultFilter;
            mask = btBroadphaseProxy::DefaultFilter | btBroadphaseProxy::StaticFilter;
            ++enabledDynamic;
        } else if (body.kind == BodyKind::Trigger) {
            group = 0;
            mask = 0;
        }
        // Kinematic and dynamic bodies are rigid bodies and must be registered as such; a dynamic
        // one also receives the world's gravity here. Static bodies and triggers are plain
        // objects, for which upcast gives nullptr.
        if (auto* rigid = btRigidBody::upcast(body.object.get()))
            world.addRigidBody(rigid, group, mask);
        else
            world.addCollisionObject(body.object.get(), group, mask);
    }

    void Detach(Body& body) {
        // The world itself sends rigid bodies to their own removal path, so one call serves every
        // kind. The body must be attached when this runs.
        world.removeCollisionObject(body.object.get());
        if (body.kind == BodyKind::Dynamic) --enabledDynamic;
    }
};

// --- Bodies --------------------------------------------------------------------------------------

PhysicsWorld::PhysicsWorld(const WorldSettings& settings)
    : settings_(settings), impl_(std::make_unique<Impl>()) {
    impl_->world.setGravity(ToBullet(settings.gravity));
    // Moved bodies update their own bounds at once (see SetPose), so the step need not visit
    // every static body.
    impl_->world.setForceUpdateAllAabbs(false);
}

// Defined here because Impl is a complete type only in this file, and unique_ptr needs that to
// delete it.
PhysicsWorld::~PhysicsWorld() = default;

BodyId PhysicsWorld::CreateBody(const BodyDesc& desc) {
    // All checks come before a slot is taken, so a refused body changes nothing and the caller
    // gets a default id.
    if (const char* problem = ShapeProblem(desc.shape)) {
        LogError("physics: cannot create body for user {}: {}", desc.userId, problem);
        return {};
    }
    if (!LayerInRange(desc.layer)) {
        LogError("physics: cannot create body for user {}: layer {} is outside 0..{}", desc.userId,
                 desc.layer, kLayerCount - 1);
        return {};
    }
    if (IsMesh(desc.shape) && desc.kind != BodyKind::Static) {
        LogError("physics: cannot create body for user {}: only static bodies take a mesh",
                 desc.userId);
        return {};
    }
    if (desc.kind == BodyKind::Dynamic && !Positive(desc.mass)) {
        LogError("physics: cannot create body for user {}: a dynamic body needs a positive mass",
                 desc.userId);
        return {};
    }

    std::uint32_t slot;
    if (!impl_->store.freeSlots.empty()) {
        // A reused slot keeps the generation that RemoveBody raised, so the new id differs from
        // the old one.
        slot = impl_->store.freeSlots.back();
        impl_->store.freeSlots.pop_back();
    } else {
        slot = static_cast<std::uint32_t>(impl_->store.slots.size());
        impl_->store.slots.emplace_back();
    }
    // The reference is taken only after the vector has grown, as growing may move the elements.
    Body& body = impl_->store.slots[slot];
    body.live = true;
    body.kind = desc.kind;
    body.userId = desc.userId;
    body.layer = desc.layer;
    body.enabled = desc.enabled;
    // Bullet treats a mass of zero as immovable, so a mass given for another kind is dropped.
    body.mass = desc.kind == BodyKind::Dynamic ? desc.mass : 0.0f;
    body.serial = impl_->nextSerial++;

    BuiltShape built = BuildShape(desc.shape);
    body.mesh = std::move(built.mesh);
    body.shape = std::move(built.shape);

    switch (desc.kind) {
        case BodyKind::Static:
        case BodyKind::Trigger:
            body.object = std::make_unique<btCollisionObject>();
            body.object->setCollisionShape(body.shape.get());
            // The flag lets the trigger be found in tests without pushing anything.
            if (desc.kind == BodyKind::Trigger)
                body.object->setCollisionFlags(body.object->getCollisionFlags() |
                                               btCollisionObject::CF_NO_CONTACT_RESPONSE);
            break;
        case BodyKind::Kinematic: {
            btRigidBody::btRigidBodyConstructionInfo info(0, nullptr, body.shape.get());
            auto rigid = std::make_unique<btRigidBody>(info);
            rigid->setCollisionFlags(rigid->getCollisionFlags() |
                                     btCollisionObject::CF_KINEMATIC_OBJECT);
            // A kinematic body is moved from outside, so Bullet must not put it to sleep when it
            // seems to be at rest.
            rigid->setActivationState(DISABLE_DEACTIVATION);
            body.object = std::move(rigid);
            break;
        }
        case BodyKind::Dynamic: {
            btVector3 inertia(0, 0, 0);
            // The inertia comes from the shape and the mass. Left at zero, Bullet would treat the
            // body as impossible to turn.
            body.shape->calculateLocalInertia(body.mass, inertia);
            btRigidBody::btRigidBodyConstructionInfo info(body.mass, nullptr, body.shape.get(),
                                                          inertia);
            body.object = std::make_unique<btRigidBody>(info);
            break;
        }
    }
    body.object->setWorldTransform(ToBullet(desc.pose));
    // Bullet derives a kinematic body's velocity from the gap between this transform and the
    // current one. Without this line, a body created at x = 5 would seem to have travelled 5 units
    // in its first step.
    body.object->setInterpolationWorldTransform(body.object->getWorldTransform());
    // This is the only way back from a Bullet object to its Body, and each query result depends on
    // it.
    body.object->setUserIndex(static_cast<int>(slot));

    if (body.kind == BodyKind::Trigger) impl_->triggers.push_back(slot);
    if (body.kind == BodyKind::Kinematic || body.kind == BodyKind::Dynamic)
        impl_->movers.push_back(slot);
    // Attaching comes after the shape, pose and index are set, because Bullet works out the body's
    // bounds as it is added.
    if (body.enabled) impl_->Attach(body);
    ++impl_->revision;
    return impl_->store.IdOf(slot);
}

// Only a trigger's own exits are recorded here. If the removed body was inside some trigger, the
// next Step finds it missing and reports the exit from the copied Occupant. An unknown id is
// ignored without a warning.
void PhysicsWorld::RemoveBody(BodyId id) {
    Body* body = impl_->store.Find(id);
    if (!body) return;
    if (body->kind == BodyKind::Trigger) {
        // This has to run before the generation is raised, so that the events carry the id the
        // caller knows.
        for (const Occupant& occupant : body->inside)
            impl_->pendingExits.push_back(
                {TriggerPhase::Exit, id, body->userId, occupant.id, occupant.userId});
        auto& triggers = impl_->triggers;
        // Each live trigger is in the list, so the search always succeeds. Swapping in the last
        // element would be quicker but would break the creation order.
        triggers.erase(std::find(triggers.begin(), triggers.end(), id.index));
    }
    if (body->kind == BodyKind::Kinematic || body->kind == BodyKind::Dynamic) {
        auto& movers = impl_->movers;
        movers.erase(std::find(movers.begin(), movers.end(), id.index));
    }
    // The object has to leave the world before it is freed, and Detach still needs the body's
    // kind.
    if (body->enabled) impl_->Detach(*body);
    // Freed from user to used: the object points to the shape, and the shape to the mesh.
    body->object.reset();
    body->shape.reset();
    body->mesh.reset();
    body->inside.clear();
    body->live = false;
    // After 4294967295 the counter wraps to 0 and is set to 1, so 0 is never part of an id given
    // out.
    if (++body->generation == 0) body->generation = 1;
    impl_->store.freeSlots.push_back(id.index);
    ++impl_->revision;
}

bool PhysicsWorld::Contains(BodyId id) const {
    return impl_->store.Find(id) != nullptr;
}

namespace {

void WarnUnknown(const char* operation, BodyId id) {
    LogWarning("physics: {} on a body that does not exist ({}:{})", operation, id.index,
               id.generation);
}

}  // namespace

void PhysicsWorld::SetEnabled(BodyId id, bool enabled) {
    Body* body = impl_->store.Find(id);
    if (!body) return WarnUnknown("SetEnabled", id);
    // A repeated call must stop here: attaching or detaching twice would upset both Bullet's lists
    // and the count of dynamic bodies.
    if (body->enabled == enabled) return;
    // A disabled body keeps its slot, pose and id. The next Step reports exits for it, or for
    // whoever was inside if it is a trigger.
    body->enabled = enabled;
    if (enabled)
        impl_->Attach(*body);
    else
        impl_->Detach(*body);
    ++impl_->revision;
}

void PhysicsWorld::SetPose(BodyId id, const Pose& pose) {
    Body* body = impl_->store.Find(id);
    if (!body) return WarnUnknown("SetPose", id);
    const btTransform transform = ToBullet(pose);
    // A body posed where it already is (a player standing still) changes nothing a query sees,
    // unless the broadphase rebuilds its leaf on the way, as the first pose after the body joins
    // the world does: the answers kept are dropped only then, or when it moves.
    bool unchanged =
        body->kind != BodyKind::Dynamic && Same(transform, body->object->getWorldTransform());
    body->object->setWorldTransform(transform);
    if (body->kind == BodyKind::Dynamic) {
        // Only dynamic bodies have this reset, so a new pose reads as a jump and not as motion.
        // For a kinematic body the old value stays, and Bullet takes its velocity from the
        // difference.
        body->object->setInterpolationWorldTransform(transform);
        // A sleeping body would otherwise hang where it was put, even in mid-air.
        body->object->activate(true);
    }
    // A disabled body has no proxy to update; its bounds are worked out when it is attached again.
    if (body->enabled) {
        const auto* proxy = static_cast<const btDbvtProxy*>(body->object->getBroadphaseHandle());
        // Copied, not referenced, because the update below may change or replace the leaf.
        const btDbvtVolume before = proxy->leaf->volume;
        // At this stage the proxy sits in the broadphase's tree for resting objects, and the
        // update takes it out and inserts it in the tree for moving ones.
        unchanged = unchanged && proxy->stage != btDbvtBroadphase::STAGECOUNT;
        // The world is told not to refresh all bounds itself, so without this call queries would
        // look for the body at its old place.
        impl_->world.updateSingleAabb(body->object.get());
        unchanged = unchanged && Same(before.Mins(), proxy->leaf->volume.Mins()) &&
                    Same(before.Maxs(), proxy->leaf->volume.Maxs());
    }
    if (!unchanged) ++impl_->revision;
}

void PhysicsWorld::SetShape(BodyId id, const Shape& shape) {
    Body* body = impl_->store.Find(id);
    if (!body) return WarnUnknown("SetShape", id);
    if (const char* problem = ShapeProblem(shape)) {
        LogError("physics: cannot reshape body of user {}: {}", body->userId, problem);
        return;
    }
    if (IsMesh(shape) && body->kind != BodyKind::Static) {
        LogError("physics: cannot reshape body of user {}: only static bodies take a mesh",
                 body->userId);
        return;
    }
    // The new shape is built beside the old one, which has to stay alive until the object no
    // longer points to it.
    BuiltShape built = BuildShape(shape);
    body->object->setCollisionShape(built.shape.get());
    if (body->kind == BodyKind::Dynamic) {
        auto* rigid = btRigidBody::upcast(body->object.get());
        btVector3 inertia(0, 0, 0);
        // The mass stays the same but is spread differently, so the inertia is worked out again
        // from the new shape.
        built.shape->calculateLocalInertia(body->mass, inertia);
        rigid->setMassProps(body->mass, inertia);
        rigid->updateInertiaTensor();
        rigid->activate(true);
    }
    if (body->enabled) {
        // Cached contact pairs were made for the old shape and may not suit the new one.
        impl_->world.getBroadphase()->getOverlappingPairCache()->cleanProxyFromPairs(
            body->object->getBroadphaseHandle(), &impl_->dispatcher);
        impl_->world.updateSingleAabb(body->object.get());
    }
    // Assigning frees the old shape first and the old triangles on the next line. The other order
    // would leave the old shape pointing at freed data for a moment.
    body->shape = std::move(built.shape);
    body->mesh = std::move(built.mesh);
    ++impl_->revision;
}

void PhysicsWorld::SetLayer(BodyId id, int layer) {
    Body* body = impl_->store.Find(id);
    if (!body) return WarnUnknown("SetLayer", id);
    if (!LayerInRange(layer)) {
        LogError("physics: layer {} for user {} is outside 0..{}", layer, body->userId,
                 kLayerCount - 1);
        return;
    }
    // Layers are read only by the query filter, so Bullet need not be told and the body stays
    // attached.
    body->layer = layer;
    ++impl_->revision;
}

void PhysicsWorld::SetLinearVelocity(BodyId id, glm::vec3 velocity) {
    Body* body = impl_->store.Find(id);
    if (!body) return WarnUnknown("SetLinearVelocity", id);
    if (body->kind != BodyKind::Dynamic) {
        LogWarning("physics: SetLinearVelocity on a body of user {} that is not dynamic",
                   body->userId);
        return;
    }
    auto* rigid = btRigidBody::upcast(body->object.get());
    rigid->setLinearVelocity(ToBullet(velocity));
    // A sleeping body is skipped by the simulation and would not move at its new velocity.
    rigid->activate(true);
    ++impl_->revision;
}

bool PhysicsWorld::IsEnabled(BodyId id) const {
    const Body* body = impl_->store.Find(id);
    return body && body->enabled;
}

Pose PhysicsWorld::GetPose(BodyId id) const {
    const Body* body = impl_->store.Find(id);
    // Like the other getters, this answers an unknown id with a plain default and no warning.
    // Contains tells that apart from a real value.
    return body ? ToPose(body->object->getWorldTransform()) : Pose{};
}

UserId PhysicsWorld::GetUserId(BodyId id) const {
    const Body* body = impl_->store.Find(id);
    return body ? body->userId : 0;
}

int PhysicsWorld::GetLayer(BodyId id) const {
    const Body* body = impl_->store.Find(id);
    return body ? body->layer : 0;
}

BodyKind PhysicsWorld::GetKind(BodyId id) const {
    const Body* body = impl_->store.Find(id);
    return body ? body->kind : BodyKind::Static;
}

glm::vec3 PhysicsWorld::GetLinearVelocity(BodyId id) const {
    const Body* body = impl_->store.Find(id);
    // A kinematic body also reads as zero here, even while it is being moved by SetPose.
    if (!body || body->kind != BodyKind::Dynamic) return glm::vec3(0.0f);
    return ToGlm(btRigidBody::upcast(body->object.get())->getLinearVelocity());
}

// --- Step and triggers ---------------------------------------------------------------------------

void PhysicsWorld::Step() {
    Impl& impl = *impl_;
    // With no dynamic body the simulation has nothing to move; skipping it saves the pair
    // bookkeeping of every kinematic body near level geometry.
    if (impl.enabledDynamic > 0) {
        // With 0 substeps Bullet advances by exactly the time given and carries no remainder over,
        // so each call is one fixed step.
        impl.world.stepSimulation(settings_.fixedStep, 0, settings_.fixedStep);
        ++impl.revision;
    }

    events_.clear();
    // The swap makes the exits of removed triggers the first events of this step and leaves
    // pendingExits with the emptied buffer.
    events_.swap(impl.pendingExits);

    // While nothing has changed since the last step's tests, every volume holds what it held.
    const bool unchanged = impl.triggersTested && impl.triggersRevision == impl.revision;
    impl.triggersTested = true;
    impl.triggersRevision = impl.revision;
    for (std::uint32_t slot : impl.triggers) {
        Body& trigger = impl.store.slots[slot];
        std::vector<Occupant>& now = impl.occupants;
        now.clear();
        if (trigger.enabled && unchanged) {
            // Copying the old list makes the merge below report Stay for everyone inside.
            now = trigger.inside;
        } else if (trigger.enabled) {
            // Touching counts as inside, so a body resting on a volume's face is not flickering
            // in and out.
            CollectTriggerContacts(impl.world, impl.store, impl.movers, *trigger.object,
                                   impl.found);
            // The contacts arrive in creation order, so this list is sorted by serial, which the
            // merge depends on.
            for (const auto& [other, contact] : impl.found)
                now.push_back({impl.store.slots[other].serial, contact.body, contact.userId});
        }

        const BodyId triggerId = impl.store.IdOf(slot);
        const std::vector<Occupant>& before = trigger.inside;
        std::size_t i = 0;
        std::size_t j = 0;
        // Merges two lists sorted by serial. With 3 and 7 before and 7 and 9 now, it gives Exit
        // for 3, Stay for 7 and Enter for 9. A new body in a reused slot has a new serial, so it
        // yields an Exit and an Enter, not a Stay.
        while (i < before.size() || j < now.size()) {
            TriggerEvent event{TriggerPhase::Stay, triggerId, trigger.userId, {}, 0};
            // The sizes are checked before each index is used, as either list may run out first.
            // What remains in the old one are exits, in the new one enters.
            if (j == now.size() || (i < before.size() && before[i].serial < now[j].serial)) {
                event.phase = TriggerPhase::Exit;
                event.other = before[i].id;
                event.otherUserId = before[i].userId;
                ++i;
            } else if (i == before.size() || now[j].serial < before[i].serial) {
                event.phase = TriggerPhase::Enter;
                event.other = now[j].id;
                event.otherUserId = now[j].userId;
                ++j;
            } else {
                event.other = now[j].id;
                event.otherUserId = now[j].userId;
                ++i;
                ++j;
            }
            events_.push_back(event);
        }
        // Swapped only after the loop, since before refers to this same vector. A disabled trigger
        // ends up with an empty list, so its exits are reported once.
        trigger.inside.swap(now);
    }
}

// --- Queries -------------------------------------------------------------------------------------

std::optional<Hit> PhysicsWorld::RayCast(glm::vec3 origin, glm::vec3 direction, float maxDistance,
                                         const QueryOptions& options) const {
    const float length = glm::length(direction);
    // Written as a negated comparison so that a NaN length is refused too.
    if (!(length > kMinDirectionLength) || !Positive(maxDistance)) return std::nullopt;
    const RayQuery query{origin, direction, maxDistance, options};
    // The lookup comes after the checks, so the cache holds only valid questions.
    if (const auto* known = impl_->rays.Find(query, impl_->revision)) return *known;
    const glm::vec3 unit = direction / length;
    const btVector3 from = ToBullet(origin);
    const btVector3 to = ToBullet(origin + unit * maxDistance);
    RayCallback callback(impl_->store, options, from, to);
    impl_->world.rayTest(from, to, callback);

    std::optional<Hit> hit;
    if (callback.hasHit()) {
        const auto slot = static_cast<std::uint32_t>(callback.m_collisionObject->getUserIndex());
        const Body& body = impl_->store.slots[slot];
        // The fraction runs from 0 to 1 along the ray: 0.25 of a maximum distance of 8 is a hit at
        // 2.
        hit = Hit{impl_->store.IdOf(slot),
                  body.userId,
                  body.layer,
                  ToGlm(callback.m_hitPointWorld),
                  glm::normalize(ToGlm(callback.m_hitNormalWorld)),
                  callback.m_closestHitFraction * maxDistance};
    }
    // A miss is kept as well, so asking again about empty space is just as cheap.
    impl_->rays.Keep(query, impl_->revision, hit);
    return hit;
}

std::optional<Hit> PhysicsWorld::Sweep(const ConvexShape& shape, const Pose& start,
                                       glm::vec3 direction, float maxDistance,
                                       const QueryOptions& options) const {
    if (const char* problem = ShapeProblem(shape)) {
        LogError("physics: cannot sweep: {}", problem);
        return std::nullopt;
    }
    const float length = glm::length(direction);
    if (!(length > kMinDirectionLength) || !Positive(maxDistance)) return std::nullopt;
    const SweepQuery query{shape, start, direction, maxDistance, options};
    if (const auto* known = impl_->sweeps.Find(query, impl_->revision)) return *known;
    const glm::vec3 unit = direction / length;
    const btTransform from = ToBullet(start);
    // Start and end share one rotation, so the shape slides without turning.
    btTransform to = from;
    to.setOrigin(from.getOrigin() + ToBullet(unit * maxDistance));

    std::optional<Hit> hit;
    // The shape and the callback live only inside this call, so the hit is copied out before it
    // returns.
    WithConvex(shape, [&](const btConvexShape& convex) {
        SweepCallback callback(impl_->store, options, from.getOrigin(), to.getOrigin());
        impl_->world.convexSweepTest(&convex, from, to, callback);
        // Bullet leaves this null when nothing was hit, or when the callback skipped each hit it
        // was offered.
        if (!callback.m_hitCollisionObject) return;
        const auto slot = static_cast<std::uint32_t>(callback.m_hitCollisionObject->getUserIndex());
        const Body& body = impl_->store.slots[slot];
        hit = Hit{impl_->store.IdOf(slot),
                  body.userId,
                  body.layer,
                  ToGlm(callback.m_hitPointWorld),
                  glm::normalize(ToGlm(callback.m_hitNormalWorld)),
                  callback.m_closestHitFraction * maxDistance};
    });
    impl_->sweeps.Keep(query, impl_->revision, hit);
    return hit;
}

void PhysicsWorld::FindContacts(const ConvexShape& shape, const Pose& pose,
                                const QueryOptions& options, std::vector<Contact>& out) const {
    // Cleared before the checks, so a refused shape leaves an empty list and not the caller's old
    // contacts.
    out.clear();
    if (const char* problem = ShapeProblem(shape)) {
        LogError("physics: cannot find contacts: {}", problem);
        return;
    }
    const ContactQuery query{shape, pose, options};
    if (const auto* known = impl_->contacts.Find(query, impl_->revision)) {
        out = *known;
        return;
    }
    WithConvex(shape, [&](btConvexShape& convex) {
        btCollisionObject probe;
        probe.setCollisionShape(&convex);
        // The probe is never added to the world, so other queries cannot see it and nothing has to
        // be removed afterwards. The limit passed below is the smallest normal positive float, so
        // a depth of exactly 0 is dropped.
        probe.setWorldTransform(ToBullet(pose));
        // Contacts that merely touch are not penetrations: nothing to push out of.
        CollectContacts(impl_->world, impl_->store, probe, &options,
                        std::numeric_limits<float>::min(), impl_->found);
    });
    // Copied instead of moved, so the shared buffer keeps its memory for the next search. The slot
    // numbers stay behind, as callers know bodies by id.
    for (const auto& entry : impl_->found) out.push_back(entry.second);
    impl_->contacts.Keep(query, impl_->revision, out);
}

}  // namespace engine::physics
