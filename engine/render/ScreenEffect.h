#pragma once
// A post effect on a camera's image, with an enable switch: switched on, it applies while its
// camera draws.

#include "engine/core/Component.h"
#include "engine/render/gl/RenderFrame.h"

namespace engine {

class ScreenEffect : public Component {
  public:
    // Adds this effect to the frame's effects.
    virtual void Apply(gl::ScreenEffects& effects, double time) const = 0;

  protected:
    void OnEnable() override;
    void OnDisable() override;
};

// Softens the whole image, as behind a note held up to the eyes.
class BlurEffect : public ScreenEffect {
  public:
    float amount = 6.0f;
    void Apply(gl::ScreenEffects& effects, double time) const override;
};

// Film grain and scratches, flickering, over a scare.
class NoiseAndScratches : public ScreenEffect {
  public:
    float intensity = 0.6f;
    void Apply(gl::ScreenEffects& effects, double time) const override;
};

}  // namespace engine
