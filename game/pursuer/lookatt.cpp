/*
 * Turns the object towards the target's current position at each update, so a moving target stays
 * tracked.
 */
#include "game/pursuer/lookatt.h"

#include "engine/core/TypeRegistry.h"

namespace game {

void lookatt::Register(engine::TypeRegistry& r) {
    r.Class<lookatt>("lookatt").Field("target", &lookatt::target);
}

void lookatt::OnUpdate() {
    transform().LookAt(target->transform().position());
}

}  // namespace game
