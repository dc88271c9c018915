#include "engine/physics/backend/CharacterMover.h"

#include <glm/geometric.hpp>
#include <glm/trigonometric.hpp>

#include <algorithm>
#include <cmath>

namespace engine::physics {

namespace {

constexpr glm::vec3 kUp{0.0f, 1.0f, 0.0f};
// A slide settles within a wall, a corner and the floor; a fourth pass covers a corner on a
// slope.
constexpr int kSlideIterations = 4;
constexpr int kRecoveryIterations = 4;
constexpr float kTiny = 1e-5f;
// Shallower penetrations are the numerical noise of a contact the capsule already rests on.
constexpr float kMinPenetration = 1e-3f;
// The edge probe (see IsWalkable): how far past the contact it looks, from how high above it,
// and how far below the contact the face it finds may lie.
constexpr float kProbeReach = 0.02f;
constexpr float kProbeLift = 0.05f;
constexpr float kProbeDrop = 0.02f;

glm::vec3 Horizontal(glm::vec3 v) {
    return {v.x, 0.0f, v.z};
}

}  // namespace

CharacterMover::CharacterMover(PhysicsWorld& world, const CharacterSettings& settings,
                               glm::vec3 feet, UserId userId)
    : world_(world),
      settings_(settings),
      capsule_{settings.radius, settings.height},
      minGroundNormalY_(std::cos(glm::radians(settings.maxSlopeDegrees))),
      centreHeight_(0.5f * std::max(settings.height, 2.0f * settings.radius)),
      feet_(feet) {
    BodyDesc desc;
    desc.kind = BodyKind::Kinematic;
    desc.shape = capsule_;
    desc.pose = PoseAt(feet);
    desc.userId = userId;
    desc.layer = settings.layer;
    body_ = world_.CreateBody(desc);
    query_.layers = settings.collidesWith;
    query_.includeDynamic = false;
    query_.ignore = body_;
}

CharacterMover::~CharacterMover() {
    world_.RemoveBody(body_);
}

void CharacterMover::Move(glm::vec3 walkVelocity, float dt) {
    if (!(dt > 0.0f)) return;
    const glm::vec3 start = feet_;
    RecoverFromPenetration();
    glm::vec3 feet = feet_;
    const glm::vec3 walk = Horizontal(walkVelocity) * dt;
    if (glm::length(walk) > kTiny) feet = Walk(feet, walk);
    feet_ = Fall(feet, dt);
    velocity_ = (feet_ - start) / dt;
    world_.SetPose(body_, PoseAt(feet_));
}

void CharacterMover::Teleport(glm::vec3 feet) {
    feet_ = feet;
    velocity_ = glm::vec3(0.0f);
    fallSpeed_ = 0.0f;
    grounded_ = false;
    world_.SetPose(body_, PoseAt(feet_));
}

glm::vec3 CharacterMover::Walk(glm::vec3 feet, glm::vec3 displacement) const {
    const SlideResult plain = Slide(feet, displacement, SlideMode::Walk);
    if (!plain.blocked || !grounded_ || settings_.stepHeight <= 0.0f) return plain.end;

    // Something too steep stopped us: it may be a step. Make the same move lifted by the step
    // height and set it down again; keep it if it got further and came down on ground.
    const float skin = settings_.skinWidth;
    const auto ceiling = SweepFrom(feet, kUp, settings_.stepHeight + skin);
    const float rise = ceiling ? std::max(0.0f, ceiling->distance - skin) : settings_.stepHeight;
    if (rise <= kTiny) return plain.end;
    const SlideResult lifted = Slide(feet + kUp * rise, displacement, SlideMode::Walk);
    const auto progress = [&](glm::vec3 end) { return glm::length(Horizontal(end - feet)); };
    if (progress(lifted.end) <= progress(plain.end) + kTiny) return plain.end;
    const auto ground = SweepFrom(lifted.end, -kUp, rise + 2.0f * skin);
    if (!ground || !IsWalkable(*ground)) return plain.end;
    return lifted.end - kUp * std::max(0.0f, ground->distance - skin);
}

glm::vec3 CharacterMover::Fall(glm::vec3 feet, float dt) {
    const float skin = settings_.skinWidth;
    if (grounded_) {
        // Keep to the ground down stairs and slopes, as far as one step below.
        const auto ground = SweepFrom(feet, -kUp, settings_.stepHeight + 2.0f * skin);
        if (ground && IsWalkable(*ground))
            return feet - kUp * std::max(0.0f, ground->distance - skin);
        grounded_ = false;
        fallSpeed_ = 0.0f;
    }
    fallSpeed_ -= world_.gravity().y * dt;
    const SlideResult fall = Slide(feet, -kUp * (fallSpeed_ * dt), SlideMode::Fall);
    if (fall.landed) {
        grounded_ = true;
        fallSpeed_ = 0.0f;
    } else if (fall.blocked) {
        // Sliding down a steep face, or wedged: fall on only as fast as that let us.
        fallSpeed_ = std::max(0.0f, (feet.y - fall.end.y) / dt);
    }
    return fall.end;
}

CharacterMover::SlideResult CharacterMover::Slide(glm::vec3 feet, glm::vec3 displacement,
                                                  SlideMode mode) const {
    SlideResult result{feet};
    const float skin = settings_.skinWidth;
    glm::vec3 remaining = displacement;
    for (int i = 0; i < kSlideIterations; ++i) {
        const float length = glm::length(remaining);
        if (length <= kTiny) break;
        const glm::vec3 direction = remaining / length;
        const auto hit = SweepFrom(result.end, direction, length + skin);
        if (!hit) {
            result.end += remaining;
            break;
        }
        const float travel = std::clamp(hit->distance - skin, 0.0f, length);
        result.end += direction * travel;
        if (hit->distance - skin >= length) break;
        result.blocked = true;
        if (mode == SlideMode::Fall && direction.y < 0.0f && IsWalkable(*hit)) {
            result.landed = true;
            break;
        }

        glm::vec3 normal = hit->normal;
        if (mode == SlideMode::Walk && !IsWalkableNormal(normal)) {
            // Too steep to walk up: a wall as far as walking goes, so walking never climbs it.
            normal = Horizontal(normal);
            const float n = glm::length(normal);
            if (n <= kTiny) break;
            normal /= n;
        }
        remaining = direction * (length - travel);
        remaining -= normal * glm::dot(remaining, normal);
    }
    return result;
}

void CharacterMover::RecoverFromPenetration() {
    // A door swung into us, or a kinematic body moved onto us: step out before moving, because
    // a sweep that starts inside something does not see it.
    for (int i = 0; i < kRecoveryIterations; ++i) {
        world_.FindContacts(capsule_, PoseAt(feet_), query_, contacts_);
        const Contact* deepest = nullptr;
        for (const Contact& contact : contacts_)
            if (!deepest || contact.depth > deepest->depth) deepest = &contact;
        if (!deepest || deepest->depth < kMinPenetration) return;
        feet_ += deepest->normal * (deepest->depth + settings_.skinWidth);
    }
}

std::optional<Hit> CharacterMover::SweepFrom(glm::vec3 feet, glm::vec3 direction,
                                             float distance) const {
    return world_.Sweep(capsule_, PoseAt(feet), direction, distance, query_);
}

bool CharacterMover::IsWalkable(const Hit& hit) const {
    if (IsWalkableNormal(hit.normal)) return true;
    if (hit.normal.y <= 0.0f) return false;
    // The rounded foot often rests on an edge, a stair nosing or a kerb, where the contact
    // normal leans far from both faces that meet there. Judge by the face beyond the edge: a
    // short ray straight down just past the contact, on the side away from the capsule's axis.
    const glm::vec3 towardAxis = Horizontal(hit.normal);
    const float length = glm::length(towardAxis);
    if (length <= kTiny) return false;
    const glm::vec3 origin = hit.point - towardAxis * (kProbeReach / length) + kUp * kProbeLift;
    const auto face = world_.RayCast(origin, -kUp, kProbeLift + kProbeDrop, query_);
    return face && IsWalkableNormal(face->normal);
}

Pose CharacterMover::PoseAt(glm::vec3 feet) const {
    return {feet + kUp * centreHeight_};
}

}  // namespace engine::physics
