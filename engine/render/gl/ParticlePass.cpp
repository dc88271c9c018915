#include "engine/render/gl/ParticlePass.h"

#include "engine/render/gl/SceneBlock.h"
#include "engine/render/gl/ShaderSources.h"

#include <glm/common.hpp>
#include <glm/geometric.hpp>
#include <glm/gtc/type_ptr.hpp>

#include <cmath>
#include <cstddef>
#include <utility>

namespace engine::gl {
namespace {

constexpr int kLampsPerBatch = 4;

// Particles to an instance, and to a row of the particle texture (three texels each).
constexpr int kChunk = 64;
constexpr int kPerRow = 256;

// The box around a batch, for culling and for picking its lamps; streaks reach back along
// their velocity.
LitVolume BatchVolume(const ParticleBatch& batch) {
    glm::vec3 lo(INFINITY), hi(-INFINITY);
    for (const Particle& p : batch.particles) {
        const glm::vec3 tail = p.position - p.velocity * batch.streakSeconds;
        lo = glm::min(lo, glm::min(p.position, tail) - p.size);
        hi = glm::max(hi, glm::max(p.position, tail) + p.size);
    }
    return {glm::mat4(1.0f), glm::mat4(1.0f), lo, hi};
}

}  // namespace

ParticlePass::Program ParticlePass::MakeProgram(GraphicsApi api, bool streak) {
    const char* define = streak ? "#define STREAK 1\n" : "#define STREAK 0\n";
    ShaderProgram program(api, streak ? "rain streaks" : "puffs",
                          {define, shaders::kCommon, shaders::kParticleVertex},
                          {define, shaders::kParticleFragment});
    BindSceneBlock(program.id());
    program.Use();
    glUniform1i(program.Uniform("u_particles"), 0);
    glUniform1i(program.Uniform("u_chunk"), kChunk);
    const GLint count = program.Uniform("u_count");
    const GLint streakSeconds = program.Uniform("u_streakSeconds");
    const GLint additive = program.Uniform("u_additive");
    return {std::move(program), count, streakSeconds, additive};
}

ParticlePass::ParticlePass(GraphicsApi api)
    : streak_(MakeProgram(api, true)), puff_(MakeProgram(api, false)) {}

void ParticlePass::Draw(std::span<const ParticleBatch> batches, std::uint32_t cullingMask,
                        const Frustum& frustum, glm::vec3 ambient, std::span<const Light> lights,
                        std::span<const int> visibleLights, LightPicker& picker,
                        RenderStats& stats) {
    bool begun = false;
    std::size_t slot = 0;
    for (const ParticleBatch& batch : batches) {
        if (batch.particles.empty() || batch.layer < 0 || batch.layer > 31) continue;
        if (!(cullingMask & (1u << batch.layer))) continue;
        const LitVolume volume = BatchVolume(batch);
        if (!frustum.Intersects(
                {(volume.lo + volume.hi) * 0.5f, glm::distance(volume.lo, volume.hi) * 0.5f}))
            continue;

        if (!begun) {
            begun = true;
            glBindVertexArray(vertexArray_.id());
            glEnable(GL_BLEND);
            glDepthMask(GL_FALSE);
            glDisable(GL_CULL_FACE);
        }
        const Program& p = batch.shape == ParticleShape::Streak ? streak_ : puff_;
        p.program.Use();
        glUniform1f(p.streakSeconds, batch.streakSeconds);
        const bool additive = batch.blend == ParticleBlend::Additive;
        glUniform1f(p.additive, additive ? 1.0f : 0.0f);
        glBlendFuncSeparate(GL_SRC_ALPHA, additive ? GL_ONE : GL_ONE_MINUS_SRC_ALPHA, GL_ZERO,
                            GL_ONE);

        // Only the particles the camera can see go to the GPU.
        visible_.clear();
        for (const Particle& particle : batch.particles) {
            const glm::vec3 tail = particle.velocity * batch.streakSeconds;
            const BoundingSphere sphere{particle.position - tail * 0.5f,
                                        glm::length(tail) * 0.5f + particle.size};
            if (frustum.Intersects(sphere)) visible_.push_back(particle);
        }
        if (visible_.empty()) continue;
        // A particle is small: one colour each, worked out here, lights it well enough, and
        // costs a software renderer far less than lighting every corner in the vertex shader.
        // Its few strongest lamps are enough.
        if (batch.lit) {
            const std::vector<LightPick>& picks =
                picker.Pick(lights, visibleLights, volume, batch.layer, kLampsPerBatch);
            for (Particle& particle : visible_) {
                const glm::vec3 light =
                    ambient * 2.0f + LightAround(lights, picks, particle.position);
                particle.color = glm::vec4(glm::vec3(particle.color) * light, particle.color.w);
            }
        }

        const int count = static_cast<int>(visible_.size());
        const int rows = (count + kPerRow - 1) / kPerRow;
        texels_.assign(static_cast<std::size_t>(rows) * kPerRow * 3, glm::vec4(0.0f));
        for (int i = 0; i < count; ++i) {
            const Particle& particle = visible_[i];
            texels_[3 * i] = glm::vec4(particle.position, particle.size);
            texels_[3 * i + 1] = glm::vec4(particle.velocity, 0.0f);
            texels_[3 * i + 2] = particle.color;
        }
        // Each batch of the frame has a texture of its own, so filling one never waits for the
        // draw reading another.
        if (slot == textures_.size()) textures_.emplace_back();
        BatchTexture& texture = textures_[slot++];
        glActiveTexture(GL_TEXTURE0);
        glBindTexture(GL_TEXTURE_2D, texture.texture.id());
        if (rows > texture.rows) {
            texture.rows = rows;
            glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA32F, kPerRow * 3, rows, 0, GL_RGBA, GL_FLOAT,
                         nullptr);
            // Read with texelFetch only; without mipmaps the texture must not ask for them.
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
        }
        glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, kPerRow * 3, rows, GL_RGBA, GL_FLOAT,
                        texels_.data());
        glUniform1i(p.count, count);
        const bool streak = batch.shape == ParticleShape::Streak;
        const int corners = streak ? 3 : 6;
        glDrawArraysInstanced(GL_TRIANGLES, 0, corners * kChunk, (count + kChunk - 1) / kChunk);
        ++stats.drawCalls;
        stats.triangles += (corners / 3) * static_cast<std::int64_t>(count);
    }
    if (begun) {
        glDepthMask(GL_TRUE);
        glEnable(GL_CULL_FACE);
        glDisable(GL_BLEND);
        glBindVertexArray(0);
    }
}

}  // namespace engine::gl
