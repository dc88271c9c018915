/*
 * Lists screen effects in the RenderScene while they are enabled, and merges their settings into
 * the frame's.
 */
#include "engine/render/ScreenEffect.h"

#include <algorithm>

#include "engine/core/World.h"
#include "engine/render/RenderScene.h"

namespace engine {

void ScreenEffect::OnEnable() {
    if (auto* scene = world().GetSystem<RenderScene>()) scene->Add(*this);
}

void ScreenEffect::OnDisable() {
    if (auto* scene = world().GetSystem<RenderScene>()) scene->Remove(*this);
}

void BlurEffect::Apply(gl::ScreenEffects& effects, double) const {
    effects.blur.enabled = true;
    // Several blurs do not add up: the strongest wins, in whatever order they apply, so 6 and 4
    // give 6.
    effects.blur.amount = std::max(effects.blur.amount, amount);
}

void NoiseAndScratches::Apply(gl::ScreenEffects& effects, double time) const {
    effects.film.enabled = true;
    effects.film.intensity = std::max(effects.film.intensity, intensity);
    effects.film.time = static_cast<float>(time);
}

}  // namespace engine
