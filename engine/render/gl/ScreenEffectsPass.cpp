#include "engine/render/gl/ScreenEffectsPass.h"

#include "engine/render/gl/ShaderSources.h"

#include <algorithm>

namespace engine::gl {
namespace {

void Ensure(std::optional<RenderTarget>& target, glm::ivec2 size) {
    if (target)
        target->Resize(size.x, size.y);
    else
        target.emplace(size.x, size.y, false);
}

}  // namespace

ScreenEffectsPass::ScreenEffectsPass(GraphicsApi api)
    : blur_(api, "blur", {shaders::kFullScreenVertex}, {shaders::kBlurFragment}),
      blurStep_(blur_.Uniform("u_step")),
      composite_(api, "blur composite", {shaders::kFullScreenVertex},
                 {shaders::kCompositeFragment}),
      compositeMix_(composite_.Uniform("u_mix")),
      film_(api, "film", {shaders::kFullScreenVertex}, {shaders::kCommon, shaders::kFilmFragment}),
      filmIntensity_(film_.Uniform("u_intensity")),
      filmTime_(film_.Uniform("u_time")) {
    blur_.Use();
    glUniform1i(blur_.Uniform("u_source"), 0);
    composite_.Use();
    glUniform1i(composite_.Uniform("u_sharp"), 0);
    glUniform1i(composite_.Uniform("u_blurred"), 1);
}

RenderTarget& ScreenEffectsPass::SceneImage(glm::ivec2 size) {
    if (scene_)
        scene_->Resize(size.x, size.y);
    else
        scene_.emplace(size.x, size.y, true);
    return *scene_;
}

void ScreenEffectsPass::DrawFullScreen(RenderStats& stats) {
    glDrawArrays(GL_TRIANGLES, 0, 3);
    ++stats.drawCalls;
    ++stats.triangles;
}

void ScreenEffectsPass::Blur(const BlurEffect& blur, GLuint output, glm::ivec2 size,
                             RenderStats& stats) {
    const glm::ivec2 half = glm::max((size + 1) / 2, glm::ivec2(1));
    Ensure(halfA_, half);
    Ensure(halfB_, half);
    glBindVertexArray(empty_.id());
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glDisable(GL_BLEND);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);

    // The nine taps span four steps each way; the amount is a radius in pixels of a 720-line
    // image, and half-resolution texels are two full-resolution pixels.
    const float radius = std::max(blur.amount, 0.0f) * static_cast<float>(size.y) / 720.0f;
    const float spacing = std::max(radius / 8.0f, 0.5f);
    blur_.Use();
    glActiveTexture(GL_TEXTURE0);
    glViewport(0, 0, half.x, half.y);
    glBindFramebuffer(GL_FRAMEBUFFER, halfA_->framebuffer());
    glBindTexture(GL_TEXTURE_2D, scene_->colorTexture());
    glUniform2f(blurStep_, spacing * 2.0f / static_cast<float>(size.x), 0.0f);
    DrawFullScreen(stats);
    glBindFramebuffer(GL_FRAMEBUFFER, halfB_->framebuffer());
    glBindTexture(GL_TEXTURE_2D, halfA_->colorTexture());
    glUniform2f(blurStep_, 0.0f, spacing / static_cast<float>(half.y));
    DrawFullScreen(stats);

    // Small amounts fade between the sharp and the blurred image, so the blur can be faded in
    // from nothing.
    composite_.Use();
    glUniform1f(compositeMix_, std::clamp(radius, 0.0f, 1.0f));
    glBindFramebuffer(GL_FRAMEBUFFER, output);
    glViewport(0, 0, size.x, size.y);
    glBindTexture(GL_TEXTURE_2D, scene_->colorTexture());
    glActiveTexture(GL_TEXTURE1);
    glBindTexture(GL_TEXTURE_2D, halfB_->colorTexture());
    glActiveTexture(GL_TEXTURE0);
    DrawFullScreen(stats);
    glBindVertexArray(0);
    glEnable(GL_DEPTH_TEST);
    glEnable(GL_CULL_FACE);
}

void ScreenEffectsPass::Film(const FilmEffect& film, GLuint output, glm::ivec2 size,
                             RenderStats& stats) {
    glBindFramebuffer(GL_FRAMEBUFFER, output);
    glViewport(0, 0, size.x, size.y);
    glBindVertexArray(empty_.id());
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    glBlendFuncSeparate(GL_ONE, GL_SRC_ALPHA, GL_ZERO, GL_ONE);
    film_.Use();
    glUniform1f(filmIntensity_, std::clamp(film.intensity, 0.0f, 1.0f));
    glUniform1f(filmTime_, film.time);
    DrawFullScreen(stats);
    glDisable(GL_BLEND);
    glBindVertexArray(0);
    glEnable(GL_DEPTH_TEST);
    glEnable(GL_CULL_FACE);
}

}  // namespace engine::gl
