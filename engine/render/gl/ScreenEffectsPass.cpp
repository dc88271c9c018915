#include "engine/render/gl/ScreenEffectsPass.h"

#include "engine/render/gl/ShaderSources.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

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
    : copy_(api, "scale-up", {shaders::kQuadVertex}, {shaders::kCopyFragment}),
      blur_(api, "blur", {shaders::kFullScreenVertex}, {shaders::kBlurFragment}),
      blurStep_(blur_.Uniform("u_step")),
      composite_(api, "blur composite", {shaders::kFullScreenVertex},
                 {shaders::kCompositeFragment}),
      compositeMix_(composite_.Uniform("u_mix")),
      film_(api, "film", {shaders::kFullScreenVertex}, {shaders::kFilmFragment}),
      filmIntensity_(film_.Uniform("u_intensity")),
      filmFrame_(film_.Uniform("u_frame")),
      filmScratchX_(film_.Uniform("u_scratchX")),
      filmScratchPhase_(film_.Uniform("u_scratchPhase")),
      filmFlicker_(film_.Uniform("u_flicker")) {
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

void ScreenEffectsPass::Resolve(const BlurEffect& blur, bool sceneChanged, GLuint output,
                                glm::ivec2 outputSize, RenderStats& stats) {
    const glm::ivec2 size = scene_->size();
    glBindVertexArray(empty_.id());
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glDisable(GL_BLEND);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glActiveTexture(GL_TEXTURE0);

    // The amount is a radius in pixels of a 720-line image. Small amounts fade between the sharp
    // and the blurred image, so the blur can be faded in from nothing.
    const float radius =
        blur.enabled ? std::max(blur.amount, 0.0f) * static_cast<float>(size.y) / 720.0f : 0.0f;
    const float mix = std::clamp(radius, 0.0f, 1.0f);
    GLuint blurred = scene_->colorTexture();
    if (sceneChanged) blurredSpacing_ = -1.0f;
    // The nine taps span four steps each way; half-resolution texels are two pixels of the
    // scene image.
    const float spacing = std::max(radius / 8.0f, 0.5f);
    // A paused world under a note is the same image frame after frame, and so is its blur.
    if (mix > 0.0f && spacing != blurredSpacing_) {
        const glm::ivec2 half = glm::max((size + 1) / 2, glm::ivec2(1));
        Ensure(halfA_, half);
        Ensure(halfB_, half);
        blur_.Use();
        glViewport(0, 0, half.x, half.y);
        glBindFramebuffer(GL_FRAMEBUFFER, halfA_->framebuffer());
        glBindTexture(GL_TEXTURE_2D, scene_->colorTexture());
        glUniform2f(blurStep_, spacing * 2.0f / static_cast<float>(size.x), 0.0f);
        DrawFullScreen(stats);
        glBindFramebuffer(GL_FRAMEBUFFER, halfB_->framebuffer());
        glBindTexture(GL_TEXTURE_2D, halfA_->colorTexture());
        glUniform2f(blurStep_, 0.0f, spacing / static_cast<float>(half.y));
        DrawFullScreen(stats);
        blurredSpacing_ = spacing;
    }
    if (mix > 0.0f) blurred = halfB_->colorTexture();

    // A plain scale-up, or a blur at full strength, is one read per pixel over a quad that is
    // exactly the output: the cheapest pass a software renderer has.
    if (mix <= 0.0f || mix >= 1.0f) {
        copy_.Use();
        glBindFramebuffer(GL_FRAMEBUFFER, output);
        glViewport(0, 0, outputSize.x, outputSize.y);
        glBindTexture(GL_TEXTURE_2D, blurred);
        glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
        ++stats.drawCalls;
        stats.triangles += 2;
        glBindVertexArray(0);
        glEnable(GL_DEPTH_TEST);
        glEnable(GL_CULL_FACE);
        return;
    }
    composite_.Use();
    glUniform1f(compositeMix_, mix);
    glBindFramebuffer(GL_FRAMEBUFFER, output);
    glViewport(0, 0, outputSize.x, outputSize.y);
    glBindTexture(GL_TEXTURE_2D, scene_->colorTexture());
    glActiveTexture(GL_TEXTURE1);
    glBindTexture(GL_TEXTURE_2D, blurred);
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
    // The grain and scratches change 24 times a second, as a film's frames would; each frame's
    // scratches and flicker come from its number, so the same time gives the same picture.
    const float frame = std::floor(film.time * 24.0f);
    const auto frameNumber = static_cast<std::uint32_t>(static_cast<std::int64_t>(frame));
    auto random = [&](std::uint32_t salt) {
        std::uint32_t h = (frameNumber + salt * 0x9E3779B9u) * 0x85EBCA6Bu;
        h ^= h >> 13;
        h *= 0xC2B2AE35u;
        h ^= h >> 16;
        return static_cast<float>(h >> 8) / 16777216.0f;
    };
    float scratchX[3], phase[3];
    for (std::uint32_t k = 0; k < 3; ++k) {
        // About two in five frames show each scratch.
        scratchX[k] = random(10 + k) < 0.4f ? random(k) : -1.0f;
        phase[k] = random(20 + k) * 6.2831853f;
    }
    glUniform1f(filmIntensity_, std::clamp(film.intensity, 0.0f, 1.0f));
    glUniform1f(filmFrame_, std::fmod(frame, 1024.0f));
    glUniform3fv(filmScratchX_, 1, scratchX);
    glUniform3fv(filmScratchPhase_, 1, phase);
    glUniform1f(filmFlicker_, (random(99) - 0.5f) * 0.1f);
    DrawFullScreen(stats);
    glDisable(GL_BLEND);
    glBindVertexArray(0);
    glEnable(GL_DEPTH_TEST);
    glEnable(GL_CULL_FACE);
}

}  // namespace engine::gl
