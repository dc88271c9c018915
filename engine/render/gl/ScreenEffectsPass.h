#pragma once
// The screen effects, applied to the 3D image before the overlay. The blur runs at half
// resolution in two separable passes and is blended back over the sharp image; the film effect
// is one pass blended straight onto the image, so it never needs a copy of it.

#include "engine/render/gl/GlObject.h"
#include "engine/render/gl/RenderFrame.h"
#include "engine/render/gl/RenderStats.h"
#include "engine/render/gl/RenderTarget.h"
#include "engine/render/gl/ShaderProgram.h"

#include <glm/vec2.hpp>

#include <optional>

namespace engine::gl {

class ScreenEffectsPass {
  public:
    explicit ScreenEffectsPass(GraphicsApi api);

    // The blur reads the 3D image, so the scene must then be drawn here instead of into the
    // output.
    static bool NeedsSceneImage(const ScreenEffects& effects) { return effects.blur.enabled; }
    RenderTarget& SceneImage(glm::ivec2 size);

    // Writes the blurred scene image into `output` (a framebuffer of the same size).
    void Blur(const BlurEffect& blur, GLuint output, glm::ivec2 size, RenderStats& stats);
    // Darkens and scratches what `output` holds.
    void Film(const FilmEffect& film, GLuint output, glm::ivec2 size, RenderStats& stats);

  private:
    void DrawFullScreen(RenderStats& stats);

    ShaderProgram blur_;
    GLint blurStep_;
    ShaderProgram composite_;
    GLint compositeMix_;
    ShaderProgram film_;
    GLint filmIntensity_;
    GLint filmTime_;
    GlVertexArray empty_;
    std::optional<RenderTarget> scene_;
    std::optional<RenderTarget> halfA_;
    std::optional<RenderTarget> halfB_;
};

}  // namespace engine::gl
