#pragma once
// The scene's light and air: ambient light, fog and exposure. One per scene; without one the
// renderer's night defaults apply.

#include "engine/core/Color.h"
#include "engine/core/Component.h"
#include "engine/render/gl/RenderFrame.h"

namespace engine {

class RenderSettings : public Component {
  public:
    Color ambient{0.10f, 0.12f, 0.17f, 1.0f};
    gl::FogMode fogMode = gl::FogMode::ExponentialSquared;
    Color fogColor{0.08f, 0.09f, 0.12f, 1.0f};
    float fogDensity = 0.045f;
    float fogStart = 5.0f;
    float fogEnd = 40.0f;
    float exposure = 1.0f;
    // The player's brightness setting (game::Brightness), multiplying the exposure; no scene sets
    // it.
    float brightness = 1.0f;

    gl::Environment ToRenderer() const;
};

}  // namespace engine
