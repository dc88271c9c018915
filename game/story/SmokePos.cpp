#include "game/story/SmokePos.h"

#include <algorithm>

#include <glm/geometric.hpp>

#include "engine/core/TypeRegistry.h"
#include "engine/core/World.h"
#include "game/story/TheEnd.h"

namespace game {

void SmokePos::Register(engine::TypeRegistry& r) {
    r.Class<SmokePos>("SmokePos").Field("pos", &SmokePos::pos).Field("theEnd", &SmokePos::theEnd);
}

void SmokePos::OnStart() {
    a = 0;
}

void SmokePos::OnUpdate() {
    if (a >= static_cast<int>(pos.size())) return;
    const glm::vec3 p = pos[a]->transform().position();
    const glm::vec3 old = transform().position();
    // A point is passed only by moving onto it from further away, so a point that starts within
    // reach holds the smoke where it is.
    if (glm::distance(old, p) <= kReached) return;
    const float f = std::clamp(0.5f * static_cast<float>(world().time().deltaTime), 0.0f, 1.0f);
    transform().SetPosition(old + (p - old) * f);
    if (glm::distance(transform().position(), p) <= kReached) {
        ++a;
        if (a == static_cast<int>(pos.size())) theEnd->StartDostig();
    }
}

}  // namespace game
