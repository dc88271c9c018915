#include "engine/nav/backend/NavAgent.h"

#include "engine/core/Log.h"

#include <DetourNavMesh.h>
#include <DetourNavMeshQuery.h>
#include <DetourPathCorridor.h>

#include <glm/geometric.hpp>
#include <glm/gtc/constants.hpp>
#include <glm/gtc/type_ptr.hpp>
#include <glm/trigonometric.hpp>

#include <algorithm>
#include <cmath>

namespace engine::nav {

namespace {

constexpr int kMaxCorridor = 2048;
// The steering corner, the one after it for cutting corners, and two to sum the distance left.
constexpr int kMaxCorners = 4;
constexpr float kMinReplanInterval = 0.1f;
constexpr float kRefreshInterval = 0.5f;
constexpr float kTopologyInterval = 0.5f;
// How far ahead a corner may be cut when it is in sight.
constexpr float kVisibilityRange = 10.0f;
constexpr float kArrivalTolerance = 0.05f;
constexpr float kTiny = 1e-4f;
// Below this speed the direction of travel is noise, and the agent keeps its facing.
constexpr float kTurnSpeed = 1e-2f;

float WrapAngle(float radians) {
    return std::remainder(radians, glm::two_pi<float>());
}

}  // namespace

struct NavAgent::Impl {
    dtPathCorridor corridor;
    std::vector<dtPolyRef> path = std::vector<dtPolyRef>(kMaxCorridor);
    float cornerVerts[3 * kMaxCorners] = {};
    unsigned char cornerFlags[kMaxCorners] = {};
    dtPolyRef cornerPolys[kMaxCorners] = {};
};

NavAgent::NavAgent(const NavMesh& mesh, const AgentSettings& settings, glm::vec3 position)
    : mesh_(mesh), impl_(std::make_unique<Impl>()), settings_(settings) {
    impl_->corridor.init(kMaxCorridor);
    if (!Warp(position))
        LogWarning("nav: agent placed at ({}, {}, {}) has no navigation mesh near it", position.x,
                   position.y, position.z);
}

NavAgent::~NavAgent() = default;

bool NavAgent::SetDestination(glm::vec3 destination) {
    if (!onMesh_) return false;
    const auto goal = mesh_.Locate(destination);
    if (!goal) return false;
    destination_ = destination;
    hasDestination_ = true;
    goal_ = *goal;

    if (status_ != PathStatus::None) {
        // Slide the end of the corridor after the goal along the surface. When that reaches the
        // goal's polygon the corridor still leads there, and no search is needed.
        dtPathCorridor& corridor = impl_->corridor;
        corridor.moveTargetPosition(glm::value_ptr(goal_.position), &mesh_.detourQuery(),
                                    &mesh_.detourFilter());
        if (corridor.getLastPoly() == static_cast<dtPolyRef>(goal_.polygon)) {
            status_ = PathStatus::Complete;
            goalMovedSincePlan_ = true;
            RefreshCorners(false);
            return true;
        }
        replanPending_ = true;
        if (sinceFullPlan_ < kMinReplanInterval) {
            RefreshCorners(false);
            return true;
        }
    }
    PlanFully();
    return true;
}

void NavAgent::ResetPath() {
    hasDestination_ = false;
    status_ = PathStatus::None;
    replanPending_ = false;
    goalMovedSincePlan_ = false;
    if (onMesh_) impl_->corridor.reset(impl_->corridor.getFirstPoly(), glm::value_ptr(position_));
    RefreshCorners(false);
}

void NavAgent::SetStopped(bool stopped) {
    stopped_ = stopped;
    if (stopped) Halt();
}

void NavAgent::SetEnabled(bool enabled) {
    enabled_ = enabled;
    if (!enabled) Halt();
}

void NavAgent::Halt() {
    velocity_ = glm::vec3(0.0f);
    speed_ = 0.0f;
}

bool NavAgent::Warp(glm::vec3 position) {
    const auto point = mesh_.Locate(position);
    if (!point) return false;
    onMesh_ = true;
    position_ = point->position;
    Halt();
    impl_->corridor.reset(static_cast<dtPolyRef>(point->polygon), glm::value_ptr(position_));
    if (hasDestination_) {
        PlanFully();
    } else {
        status_ = PathStatus::None;
        RefreshCorners(false);
    }
    return true;
}

void NavAgent::SetYaw(float radians) {
    yaw_ = WrapAngle(radians);
}

void NavAgent::Update(float dt) {
    if (!enabled_ || !onMesh_ || !(dt > 0.0f)) return;
    sinceFullPlan_ += dt;
    sinceTopologyPass_ += dt;
    if (hasDestination_ && ((replanPending_ && sinceFullPlan_ >= kMinReplanInterval) ||
                            (goalMovedSincePlan_ && sinceFullPlan_ >= kRefreshInterval)))
        PlanFully();
    if (stopped_) return;

    dtPathCorridor& corridor = impl_->corridor;
    dtNavMeshQuery& query = mesh_.detourQuery();
    const dtQueryFilter& filter = mesh_.detourFilter();
    if (status_ != PathStatus::None && sinceTopologyPass_ >= kTopologyInterval) {
        corridor.optimizePathTopology(&query, &filter);
        sinceTopologyPass_ = 0.0f;
    }
    RefreshCorners(true);

    // Speed up or brake towards the speed that still allows a halt at the stopping distance,
    // and never go further in one step than there is left to go.
    const float room = status_ == PathStatus::None ? 0.0f : remaining_ - settings_.stoppingDistance;
    const float wanted =
        room > kTiny ? std::min(settings_.speed, std::sqrt(2.0f * settings_.acceleration * room))
                     : 0.0f;
    const float change = settings_.acceleration * dt;
    speed_ =
        wanted > speed_ ? std::min(wanted, speed_ + change) : std::max(wanted, speed_ - change);
    float left = std::min(speed_ * dt, std::max(room, 0.0f));

    // Walk that far along the corners: the straight path stays on the mesh, so the agent goes
    // round corners instead of swinging wide of them into walls.
    glm::vec3 next = position_;
    for (const glm::vec3& corner : corners_) {
        const float leg = glm::distance(next, corner);
        if (left <= leg) {
            if (leg > 0.0f) next += (corner - next) * (left / leg);
            break;
        }
        left -= leg;
        next = corner;
    }

    const glm::vec3 before = position_;
    corridor.movePosition(glm::value_ptr(next), &query, &filter);
    position_ = glm::make_vec3(corridor.getPos());
    velocity_ = (position_ - before) / dt;
    speed_ = std::min(speed_, glm::length(velocity_));

    Turn(dt);
    RefreshCorners(false);
}

glm::quat NavAgent::rotation() const {
    return glm::angleAxis(yaw_, glm::vec3(0.0f, 1.0f, 0.0f));
}

glm::vec3 NavAgent::forward() const {
    return {std::sin(yaw_), 0.0f, std::cos(yaw_)};
}

bool NavAgent::reachedDestination() const {
    return hasDestination_ && status_ == PathStatus::Complete &&
           remaining_ <= settings_.stoppingDistance + kArrivalTolerance;
}

void NavAgent::PlanFully() {
    sinceFullPlan_ = 0.0f;
    replanPending_ = false;
    goalMovedSincePlan_ = false;
    dtPathCorridor& corridor = impl_->corridor;
    dtNavMeshQuery& query = mesh_.detourQuery();
    const dtQueryFilter& filter = mesh_.detourFilter();
    const dtPolyRef start = corridor.getFirstPoly();
    const auto goalRef = static_cast<dtPolyRef>(goal_.polygon);
    int count = 0;
    const dtStatus status =
        query.findPath(start, goalRef, glm::value_ptr(position_), glm::value_ptr(goal_.position),
                       &filter, impl_->path.data(), &count, kMaxCorridor);
    if (dtStatusFailed(status) || count == 0) {
        status_ = PathStatus::None;
        corridor.reset(start, glm::value_ptr(position_));
        RefreshCorners(false);
        return;
    }
    const bool partial = impl_->path[count - 1] != goalRef;
    glm::vec3 end = goal_.position;
    if (partial)
        query.closestPointOnPoly(impl_->path[count - 1], glm::value_ptr(goal_.position),
                                 glm::value_ptr(end), nullptr);
    corridor.setCorridor(glm::value_ptr(end), impl_->path.data(), count);
    status_ = partial ? PathStatus::Partial : PathStatus::Complete;
    RefreshCorners(false);
}

void NavAgent::RefreshCorners(bool optimise) {
    corners_.clear();
    remaining_ = 0.0f;
    if (status_ == PathStatus::None) return;
    Impl& impl = *impl_;
    dtNavMeshQuery& query = mesh_.detourQuery();
    const dtQueryFilter& filter = mesh_.detourFilter();
    int count = impl.corridor.findCorners(impl.cornerVerts, impl.cornerFlags, impl.cornerPolys,
                                          kMaxCorners, &query, &filter);
    if (optimise && count > 0) {
        // When the corner after next is already in sight, the corridor can skip the next one.
        impl.corridor.optimizePathVisibility(&impl.cornerVerts[3 * std::min(1, count - 1)],
                                             kVisibilityRange, &query, &filter);
        count = impl.corridor.findCorners(impl.cornerVerts, impl.cornerFlags, impl.cornerPolys,
                                          kMaxCorners, &query, &filter);
    }
    glm::vec3 from = position_;
    for (int i = 0; i < count; ++i) {
        const glm::vec3 corner = glm::make_vec3(&impl.cornerVerts[3 * i]);
        corners_.push_back(corner);
        remaining_ += glm::distance(from, corner);
        from = corner;
    }
    // Past the corners in view the rest of the way is at least the straight line to the end.
    if (count == 0 || !(impl.cornerFlags[count - 1] & DT_STRAIGHTPATH_END))
        remaining_ += glm::distance(from, glm::make_vec3(impl.corridor.getTarget()));
}

void NavAgent::Turn(float dt) {
    const glm::vec3 travel(velocity_.x, 0.0f, velocity_.z);
    if (glm::length(travel) < kTurnSpeed) return;
    const float delta = WrapAngle(std::atan2(travel.x, travel.z) - yaw_);
    const float maxTurn = glm::radians(settings_.angularSpeedDegrees) * dt;
    yaw_ = WrapAngle(yaw_ + std::clamp(delta, -maxTurn, maxTurn));
}

}  // namespace engine::nav
