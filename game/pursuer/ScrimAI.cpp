/*
 * Steers the agent at the player's current position on each physics step, after a short ray has
 * looked for a door ahead.
 */
#include "game/pursuer/ScrimAI.h"

#include "engine/core/TypeRegistry.h"
#include "engine/core/World.h"
#include "engine/physics/Physics.h"
#include "game/interactables/Door02.h"

namespace game {

void ScrimAI::Register(engine::TypeRegistry& r) {
    r.Class<ScrimAI>("ScrimAI").Field("ForHit", &ScrimAI::ForHit).Field("player", &ScrimAI::player);
}

void ScrimAI::OnCreate() {
    agent = GetComponent<engine::NavMeshAgent>();
}

void ScrimAI::OnPhysicsStep() {
    // The ray starts at ForHit but points along this object's own forward, and reaches 0.5 units.
    if (auto hit =
            engine::Raycast(world(), ForHit->transform().position(), transform().forward(), 0.5f)) {
        engine::GameObject* object = hit->gameObject.get();
        // Door stays null unless the hit object both has the Door tag and carries a Door02.
        Door02* door =
            object && object->CompareTag("Door") ? object->GetComponent<Door02>() : nullptr;
        // She opens doors, never closes them.
        if (door && !door->Open) door->OpenClose();
    }
    agent->SetDestination(player->transform().position());
}

}  // namespace game
