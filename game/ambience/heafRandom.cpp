/*
 * Draws a random angle every frame but applies it only every 0.05 s, so draws made between two
 * applications are overwritten unseen.
 */
#include "game/ambience/heafRandom.h"

#include "engine/core/TypeRegistry.h"
#include "engine/core/World.h"

namespace game {

void heafRandom::Register(engine::TypeRegistry& r) {
    r.Class<heafRandom>("heafRandom")
        .Field("Head", &heafRandom::Head)
        .Field("pozX", &heafRandom::pozX)
        .Op("Pos", &heafRandom::Pos);
}

void heafRandom::OnStart() {
    Repeat(0.0, 0.05, &heafRandom::Pos);
}

void heafRandom::OnUpdate() {
    pozX = world().random().Range(75, 105);
}

void heafRandom::Pos() {
    // Only x is replaced; y and z keep whatever the head has now.
    glm::vec3 e = Head->transform().localEulerAngles();
    Head->transform().SetLocalEulerAngles({static_cast<float>(pozX), e.y, e.z});
}

}  // namespace game
