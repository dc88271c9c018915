/*
 * Sets the light's intensity to a fresh random value between the two limits on every update, with
 * no smoothing from the previous one.
 */
#include "game/ambience/svechaRandom.h"

#include "engine/core/TypeRegistry.h"
#include "engine/core/World.h"

namespace game {

void svechaRandom::Register(engine::TypeRegistry& r) {
    r.Class<svechaRandom>("svechaRandom")
        .Field("svecha", &svechaRandom::svecha)
        .Field("minIntensity", &svechaRandom::minIntensity)
        .Field("maxIntensity", &svechaRandom::maxIntensity);
}

void svechaRandom::OnUpdate() {
    svecha->intensity = world().random().Range(minIntensity, maxIntensity);
}

}  // namespace game
