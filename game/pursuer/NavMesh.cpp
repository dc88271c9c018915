/*
 * Sends the agent found in OnCreate to Target's current position each frame, so a target that
 * moves is followed too.
 */
#include "game/pursuer/NavMesh.h"

#include "engine/core/TypeRegistry.h"

namespace game {

void NavMesh::Register(engine::TypeRegistry& r) {
    r.Class<NavMesh>("NavMesh").Field("Target", &NavMesh::Target);
}

void NavMesh::OnCreate() {
    NavComponent = GetComponent<engine::NavMeshAgent>();
}

void NavMesh::OnUpdate() {
    NavComponent->SetDestination(Target->transform().position());
}

}  // namespace game
