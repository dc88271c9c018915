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

static_assert(sizeof(Particle) == 11 * sizeof(float), "the instance layout reads Particle as is");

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
    const GLint streakSeconds = program.Uniform("u_streakSeconds");
    const GLint additive = program.Uniform("u_additive");
    return {std::move(program), streakSeconds, additive};
}

ParticlePass::ParticlePass(GraphicsApi api)
    : streak_(MakeProgram(api, true)), puff_(MakeProgram(api, false)) {
    // Puffs are quads; a streak is one triangle tapering from the drop back to a point along
    // its path, which is how rain looks and halves the triangles a software renderer sets up.
    const float corners[] = {-0.5f, 0.0f,  0.5f, 0.0f, 0.5f, 1.0f, -0.5f,
                             1.0f,  -0.5f, 0.0f, 0.5f, 0.0f, 0.0f, 1.0f};
    const GLushort indices[] = {0, 1, 2, 0, 2, 3, 4, 5, 6};
    glBindVertexArray(vertexArray_.id());
    glBindBuffer(GL_ARRAY_BUFFER, corners_.id());
    glBufferData(GL_ARRAY_BUFFER, sizeof(corners), corners, GL_STATIC_DRAW);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 0, nullptr);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, cornerIndices_.id());
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, sizeof(indices), indices, GL_STATIC_DRAW);
    glBindBuffer(GL_ARRAY_BUFFER, instances_.id());
    for (GLuint a = 1; a <= 3; ++a) {
        glEnableVertexAttribArray(a);
        glVertexAttribDivisor(a, 1);
    }
    glBindVertexArray(0);
}

void ParticlePass::Draw(std::span<const ParticleBatch> batches, std::uint32_t cullingMask,
                        const Frustum& frustum, glm::vec3 ambient, std::span<const Light> lights,
                        std::span<const int> visibleLights, LightPicker& picker,
                        RenderStats& stats) {
    bool begun = false;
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
            glBindBuffer(GL_ARRAY_BUFFER, instances_.id());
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

        // A fresh store each batch lets the driver keep drawing from the old one.
        const GLsizeiptr bytes = static_cast<GLsizeiptr>(visible_.size() * sizeof(Particle));
        if (bytes > instanceCapacity_) instanceCapacity_ = bytes;
        glBufferData(GL_ARRAY_BUFFER, instanceCapacity_, nullptr, GL_STREAM_DRAW);
        glBufferSubData(GL_ARRAY_BUFFER, 0, bytes, visible_.data());
        const GLsizei stride = sizeof(Particle);
        glVertexAttribPointer(1, 4, GL_FLOAT, GL_FALSE, stride,
                              reinterpret_cast<const void*>(offsetof(Particle, position)));
        glVertexAttribPointer(2, 3, GL_FLOAT, GL_FALSE, stride,
                              reinterpret_cast<const void*>(offsetof(Particle, velocity)));
        glVertexAttribPointer(3, 4, GL_FLOAT, GL_FALSE, stride,
                              reinterpret_cast<const void*>(offsetof(Particle, color)));
        const GLsizei instances = static_cast<GLsizei>(visible_.size());
        const bool streak = batch.shape == ParticleShape::Streak;
        const GLsizei indexCount = streak ? 3 : 6;
        const void* firstIndex = reinterpret_cast<const void*>((streak ? 6 : 0) * sizeof(GLushort));
        glDrawElementsInstanced(GL_TRIANGLES, indexCount, GL_UNSIGNED_SHORT, firstIndex, instances);
        ++stats.drawCalls;
        stats.triangles += (indexCount / 3) * static_cast<std::int64_t>(instances);
    }
    if (begun) {
        glDepthMask(GL_TRUE);
        glEnable(GL_CULL_FACE);
        glDisable(GL_BLEND);
        glBindVertexArray(0);
    }
}

}  // namespace engine::gl
