/*
 * Ties a nav::NavAgent to its object's transform: each physics step moves the agent and writes its
 * position and rotation back. Attach comes before any move and builds a new agent when the
 * navigation system's mesh version has changed. A destination given while a bake is pending waits
 * in pendingDestination_ until Attach has an agent to take it.
 */
#include "engine/nav/NavMeshAgent.h"

#include <glm/trigonometric.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/nav/NavigationSystem.h"

namespace engine {

nav::AgentSettings NavMeshAgent::Settings() const {
    return {speed, angularSpeed, acceleration, stoppingDistance};
}

bool NavMeshAgent::Attach() {
    const NavigationSystem* navigation = world().GetSystem<NavigationSystem>();
    if (!navigation || !navigation->mesh()) return false;
    if (agent_ && meshVersion_ == navigation->meshVersion()) return true;
    // The old agent refers to the mesh that mesh_ keeps alive, so it has to go before that pointer
    // is replaced.
    agent_.reset();
    mesh_ = navigation->mesh();
    meshVersion_ = navigation->meshVersion();
    Transform& t = transform();
    agent_ = std::make_unique<nav::NavAgent>(*mesh_, Settings(), t.position());
    agent_->SetYaw(glm::radians(t.eulerAngles().y));
    placedVersion_ = t.version();
    const nav::BakeSettings& baked = navigation->settings();
    // The 0.01 m allowance keeps rounding from raising the warning, and the flag limits it to once
    // per component, however often the agent is rebuilt.
    if (!sizeWarned_ &&
        (radius > baked.agentRadius + 0.01f || height > baked.agentHeight + 0.01f)) {
        sizeWarned_ = true;
        LogWarning(
            "NavMeshAgent on {} is {} m wide and {} m tall; the mesh is baked for {} m and {} m",
            gameObject().Path(), radius, height, baked.agentRadius, baked.agentHeight);
    }
    if (pendingDestination_) {
        agent_->SetDestination(*pendingDestination_);
        pendingDestination_.reset();
    }
    return true;
}

bool NavMeshAgent::SetDestination(glm::vec3 point) {
    if (!IsActiveAndEnabled()) {
        LogDebug("NavMeshAgent on {} is switched off and takes no destination",
                 gameObject().Path());
        return false;
    }
    if (!Attach()) {
        const NavigationSystem* navigation = world().GetSystem<NavigationSystem>();
        if (!navigation || !navigation->bakePending()) return false;
        // Success here means only that the point is remembered; whether the mesh reaches it is
        // found out in Attach.
        pendingDestination_ = point;
        return true;
    }
    return agent_->SetDestination(point);
}

void NavMeshAgent::ResetPath() {
    pendingDestination_.reset();
    if (agent_) agent_->ResetPath();
}

bool NavMeshAgent::Warp(glm::vec3 position) {
    if (!Attach()) return false;
    if (!agent_->Warp(position)) return false;
    Transform& t = transform();
    // The agent's position is written, not the argument, because the warp moves it to the nearest
    // mesh point.
    t.SetPosition(agent_->position());
    placedVersion_ = t.version();
    return true;
}

bool NavMeshAgent::HasPath() const {
    return agent_ && agent_->HasDestination() && agent_->pathStatus() != nav::PathStatus::None;
}

glm::vec3 NavMeshAgent::destination() const {
    if (pendingDestination_) return *pendingDestination_;
    return agent_ && agent_->HasDestination() ? agent_->destination() : transform().position();
}

void NavMeshAgent::OnDisable() {
    agent_.reset();
    mesh_.reset();
    pendingDestination_.reset();
}

void NavMeshAgent::OnPhysicsStep() {
    // Comes before Attach, so that a scene whose bake is still pending has its mesh in this same
    // step.
    if (NavigationSystem* navigation = world().GetSystem<NavigationSystem>())
        navigation->BakeIfPending();
    if (!Attach()) return;
    Transform& t = transform();
    if (t.version() != placedVersion_) agent_->Warp(t.position());
    agent_->SetSettings(Settings());
    agent_->SetStopped(isStopped);
    agent_->Update(static_cast<float>(world().time().deltaTime));
    t.SetPosition(agent_->position());
    t.SetRotation(agent_->rotation());
    // Read after both writes, or the next step would take them for a move from outside and warp
    // the agent, which sets its speed to zero.
    placedVersion_ = t.version();
}

}  // namespace engine
