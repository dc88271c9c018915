#pragma once
// An agent that walks a navigation mesh to a destination: it follows the straight path round
// corners, speeds up and slows down with a limited acceleration, stops at a distance short of
// the goal, turns to face where it is going at a limited angular speed, and never leaves the
// mesh.
//
// Built for the chase: a destination set again every physics step usually moves only a little,
// so the end of the current corridor is slid after it along the mesh instead of searching anew.
// A full search runs when the slide cannot follow (the goal went through a wall, or jumped),
// at most every 0.1 s of agent time, and twice a second while the goal keeps moving, so that a
// corridor stretched by a wandering goal is straightened.
//
// Updates take the step's dt and read no clock: the same calls give the same walk. The mesh
// must outlive the agent. Facing is a yaw about +Y, 0 looking along +Z, positive turning +Z
// towards +X (left-handed, Y up).

#include "engine/nav/backend/NavMesh.h"
#include "engine/nav/backend/NavTypes.h"

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include <memory>
#include <vector>

namespace engine::nav {

struct AgentSettings {
    float speed = 3.5f;                  // Metres per second.
    float angularSpeedDegrees = 120.0f;  // Degrees per second.
    float acceleration = 8.0f;           // Metres per second per second, speeding up and braking.
    float stoppingDistance = 0.0f;       // How far short of the destination it stops.
};

class NavAgent {
  public:
    // The agent starts at the mesh point nearest `position`; when there is none it is off the
    // mesh and stays put until warped onto it.
    NavAgent(const NavMesh& mesh, const AgentSettings& settings, glm::vec3 position);
    ~NavAgent();
    NavAgent(const NavAgent&) = delete;
    NavAgent& operator=(const NavAgent&) = delete;

    // False, keeping the old destination, when the agent is off the mesh or the point has no
    // mesh near it.
    bool SetDestination(glm::vec3 destination);
    void ResetPath();
    // A stopped agent keeps its destination and its path but does not move.
    void SetStopped(bool stopped);
    // A disabled agent ignores updates.
    void SetEnabled(bool enabled);
    // Puts the agent at once at the mesh point nearest `position`, at rest; false if none.
    bool Warp(glm::vec3 position);
    void SetYaw(float radians);
    void SetSettings(const AgentSettings& settings) { settings_ = settings; }

    void Update(float dt);

    const AgentSettings& settings() const { return settings_; }
    glm::vec3 position() const { return position_; }
    glm::vec3 velocity() const { return velocity_; }
    float yaw() const { return yaw_; }
    glm::quat rotation() const;
    glm::vec3 forward() const;
    bool onMesh() const { return onMesh_; }
    bool enabled() const { return enabled_; }
    bool stopped() const { return stopped_; }
    bool HasDestination() const { return hasDestination_; }
    glm::vec3 destination() const { return destination_; }
    PathStatus pathStatus() const { return status_; }
    // Along the path, from where the agent stands to the end of its path.
    float remainingDistance() const { return remaining_; }
    // Within the stopping distance of a destination it has a complete path to.
    bool reachedDestination() const;
    // The next few corners of the path, the one it is heading for first, the end last once it
    // is among them.
    const std::vector<glm::vec3>& corners() const { return corners_; }

  private:
    struct Impl;

    void PlanFully();
    void RefreshCorners(bool optimise);
    void Turn(float dt);
    void Halt();

    const NavMesh& mesh_;
    std::unique_ptr<Impl> impl_;
    AgentSettings settings_;
    glm::vec3 position_{0.0f};
    glm::vec3 velocity_{0.0f};
    float speed_ = 0.0f;
    float yaw_ = 0.0f;
    bool onMesh_ = false;
    bool enabled_ = true;
    bool stopped_ = false;
    bool hasDestination_ = false;
    glm::vec3 destination_{0.0f};
    NavPoint goal_;
    PathStatus status_ = PathStatus::None;
    float remaining_ = 0.0f;
    std::vector<glm::vec3> corners_;
    // Agent time since the last full search and the last local straightening of the corridor.
    float sinceFullPlan_ = 0.0f;
    float sinceTopologyPass_ = 0.0f;
    bool replanPending_ = false;
    bool goalMovedSincePlan_ = false;
};

}  // namespace engine::nav
