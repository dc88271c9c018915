#pragma once
// Walks its object over the scene's navigation mesh to a destination, on the physics step: round
// corners, speeding up and braking, stopping short by stoppingDistance, turning to face its way at
// angularSpeed. Built for the chase: a destination set again every physics step is cheap.
//
// The agent stands where its object is when it is first stepped on a mesh; an object moved by
// anyone else (the story placing the ghost) is taken up from where it was put. A collider on the
// object (the ghost's kill-zone trigger) follows it. Switching the component off forgets the path.

#include <cstdint>
#include <memory>
#include <optional>

#include <glm/vec3.hpp>

#include "engine/core/Component.h"
#include "engine/nav/backend/NavAgent.h"
#include "engine/nav/backend/NavMesh.h"

namespace engine {

class NavMeshAgent : public Component {
  public:
    float speed = 3.5f;           // Metres per second.
    float angularSpeed = 120.0f;  // Degrees per second.
    float acceleration = 8.0f;    // Metres per second per second, speeding up and braking.
    float stoppingDistance = 0.0f;
    // The agent's size. The mesh is baked for one size (NavigationSystem::settings()); an agent
    // larger than that is warned about, as it may brush walls the mesh lets it pass.
    float radius = 0.3f;
    float height = 1.8f;
    // A stopped agent keeps its destination and its path but does not move.
    bool isStopped = false;

    // False when the agent is switched off, or off the mesh, or the point has no mesh near it.
    // Asked for before the scene's mesh is baked, the destination is taken up once it is.
    bool SetDestination(glm::vec3 point);
    void ResetPath();
    // Puts the agent at once at the mesh point nearest `position`, at rest; false if none.
    bool Warp(glm::vec3 position);

    bool HasPath() const;
    bool IsOnNavMesh() const { return agent_ && agent_->onMesh(); }
    // Along the path to its end; 0 without one.
    float remainingDistance() const { return agent_ ? agent_->remainingDistance() : 0.0f; }
    // Within the stopping distance of a destination it has a complete path to.
    bool reachedDestination() const { return agent_ && agent_->reachedDestination(); }
    glm::vec3 destination() const;
    glm::vec3 velocity() const { return agent_ ? agent_->velocity() : glm::vec3(0.0f); }

  protected:
    void OnDisable() override;
    void OnPhysicsStep() override;

  private:
    bool Attach();
    nav::AgentSettings Settings() const;

    // Declared before the agent, which walks it and so must go first.
    std::shared_ptr<const nav::NavMesh> mesh_;
    std::unique_ptr<nav::NavAgent> agent_;
    std::uint64_t meshVersion_ = 0;
    std::optional<glm::vec3> pendingDestination_;
    // The transform's version when the agent last placed its object.
    std::uint64_t placedVersion_ = 0;
    bool sizeWarned_ = false;
};

}  // namespace engine
