/*
 * Registers a component by name alone, with no fields or operations.
 */
#include "game/ambience/RainSoundAI.h"

#include "engine/core/TypeRegistry.h"

namespace game {

void RainSoundAI::Register(engine::TypeRegistry& r) {
    r.Class<RainSoundAI>("RainSoundAI");
}

}  // namespace game
