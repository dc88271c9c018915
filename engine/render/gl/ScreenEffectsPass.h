#pragma once
// The screen effects, applied to the 3D image before the overlay. The blur runs at half the
// image's resolution in two separable passes and is blended back over the sharp image; the film
// effect is one pass blended straight onto the output, so it never needs a copy of it. When the
// 3D image is drawn at a lower resolution than the output, the same final pass scales it up.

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

    // The 3D image is drawn into SceneImage instead of the output when it is blurred or drawn
    // at a lower resolution.
    static bool NeedsSceneImage(const ScreenEffects& effects, bool scaled) {
        return effects.blur.enabled || scaled;
    }
    RenderTarget& SceneImage(glm::ivec2 size);

    // Writes the scene image, blurred if the blur is on, over all of `output`. A scene image
    // that has not changed since the last call (`sceneChanged` false) keeps its blurred copy.
    void Resolve(const BlurEffect& blur, bool sceneChanged, GLuint output, glm::ivec2 outputSize,
                 RenderStats& stats);
    // Darkens and scratches what `output` holds.
    void Film(const FilmEffect& film, GLuint output, glm::ivec2 size, RenderStats& stats);

  private:
    void DrawFullScreen(RenderStats& stats);

    ShaderProgram copy_;
    ShaderProgram blur_;
    GLint blurStep_;
    ShaderProgram composite_;
    GLint compositeMix_;
    ShaderProgram film_;
    GLint filmIntensity_;
    GLint filmFrame_;
    GLint filmScratchX_;
    GLint filmScratchPhase_;
    GLint filmFlicker_;
    GlVertexArray empty_;
    std::optional<RenderTarget> scene_;
    std::optional<RenderTarget> halfA_;
    std::optional<RenderTarget> halfB_;
    // The tap spacing halfB_ was blurred with, from the scene image as it is; negative when
    // halfB_ holds nothing of it.
    float blurredSpacing_ = -1.0f;
};

}  // namespace engine::gl
