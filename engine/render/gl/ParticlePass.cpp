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

static_assert(sizeof(Particle) == 11 * sizeof(float), "the instance layout reads Particle as is");

// The bounds of a batch, for culling and for picking its lamps; streaks reach back along their
// velocity.
BoundingSphere BatchBounds(const ParticleBatch& batch) {
    glm::vec3 lo(INFINITY), hi(-INFINITY);
    for (const Particle& p : batch.particles) {
        const glm::vec3 tail = p.position - p.velocity * batch.streakSeconds;
        lo = glm::min(lo, glm::min(p.position, tail) - p.size);
        hi = glm::max(hi, glm::max(p.position, tail) + p.size);
    }
    return {(lo + hi) * 0.5f, glm::length(hi - lo) * 0.5f};
}

}  // namespace

ParticlePass::Program ParticlePass::MakeProgram(GraphicsApi api, bool streak) {
    const char* define = streak ? "#define STREAK 1\n" : "#define STREAK 0\n";
    ShaderProgram program(api, streak ? "rain streaks" : "puffs",
                          {define, shaders::kCommon, shaders::kParticleVertex},
                          {define, shaders::kParticleFragment});
    BindSceneBlock(program.id());
    const GLint streakSeconds = program.Uniform("u_streakSeconds");
    const GLint lit = program.Uniform("u_lit");
    const GLint additive = program.Uniform("u_additive");
    const GLint lightCount = program.Uniform("u_lightCount");
    const GLint lightData = program.Uniform("u_lights");
    return {std::move(program), streakSeconds, lit, additive, lightCount, lightData};
}

ParticlePass::ParticlePass(GraphicsApi api)
    : streak_(MakeProgram(api, true)), puff_(MakeProgram(api, false)) {
    const float corners[] = {-0.5f, 0.0f, 0.5f, 0.0f, 0.5f, 1.0f, -0.5f, 1.0f};
    const GLushort indices[] = {0, 1, 2, 0, 2, 3};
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
                        const Frustum& frustum, std::span<const Light> lights,
                        std::span<const int> visibleLights, LightPicker& picker,
                        RenderStats& stats) {
    bool begun = false;
    PackedLights packed;
    for (const ParticleBatch& batch : batches) {
        if (batch.particles.empty() || batch.layer < 0 || batch.layer > 31) continue;
        if (!(cullingMask & (1u << batch.layer))) continue;
        const BoundingSphere bounds = BatchBounds(batch);
        if (!frustum.Intersects(bounds)) continue;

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
        glUniform1f(p.lit, batch.lit ? 1.0f : 0.0f);
        const bool additive = batch.blend == ParticleBlend::Additive;
        glUniform1f(p.additive, additive ? 1.0f : 0.0f);
        int count = 0;
        if (batch.lit)
            count =
                PackLights(lights, picker.Pick(lights, visibleLights, bounds, batch.layer), packed);
        glUniform1i(p.lightCount, count);
        if (count > 0) glUniform4fv(p.lights, 3 * count, glm::value_ptr(packed[0]));
        glBlendFuncSeparate(GL_SRC_ALPHA, additive ? GL_ONE : GL_ONE_MINUS_SRC_ALPHA, GL_ZERO,
                            GL_ONE);

        // A fresh store each batch lets the driver keep drawing from the old one.
        const GLsizeiptr bytes = static_cast<GLsizeiptr>(batch.particles.size() * sizeof(Particle));
        if (bytes > instanceCapacity_) instanceCapacity_ = bytes;
        glBufferData(GL_ARRAY_BUFFER, instanceCapacity_, nullptr, GL_STREAM_DRAW);
        glBufferSubData(GL_ARRAY_BUFFER, 0, bytes, batch.particles.data());
        const GLsizei stride = sizeof(Particle);
        glVertexAttribPointer(1, 4, GL_FLOAT, GL_FALSE, stride,
                              reinterpret_cast<const void*>(offsetof(Particle, position)));
        glVertexAttribPointer(2, 3, GL_FLOAT, GL_FALSE, stride,
                              reinterpret_cast<const void*>(offsetof(Particle, velocity)));
        glVertexAttribPointer(3, 4, GL_FLOAT, GL_FALSE, stride,
                              reinterpret_cast<const void*>(offsetof(Particle, color)));
        const GLsizei instances = static_cast<GLsizei>(batch.particles.size());
        glDrawElementsInstanced(GL_TRIANGLES, 6, GL_UNSIGNED_SHORT, nullptr, instances);
        ++stats.drawCalls;
        stats.triangles += 2 * static_cast<std::int64_t>(instances);
    }
    if (begun) {
        glDepthMask(GL_TRUE);
        glEnable(GL_CULL_FACE);
        glDisable(GL_BLEND);
        glBindVertexArray(0);
    }
}

}  // namespace engine::gl
