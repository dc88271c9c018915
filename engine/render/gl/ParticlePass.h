#pragma once
// Particle batches drawn instanced, a chunk of particles to an instance: each becomes a rain
// streak along its velocity (one tapering triangle) or a round puff facing the camera (a quad),
// in the vertex shader. The particles are given; moving them is the component layer's business.

#include "engine/render/gl/CameraMath.h"
#include "engine/render/gl/GlObject.h"
#include "engine/render/gl/LightSelection.h"
#include "engine/render/gl/RenderFrame.h"
#include "engine/render/gl/RenderStats.h"
#include "engine/render/gl/ShaderProgram.h"

#include <span>
#include <vector>

namespace engine::gl {

class ParticlePass {
  public:
    explicit ParticlePass(GraphicsApi api);

    // Draws the batches on the camera's layers that the frustum reaches, with the Scene block
    // already bound for the camera. `visibleLights` indexes `lights`; lit particles take twice
    // the ambient light, as they catch it from every side.
    void Draw(std::span<const ParticleBatch> batches, std::uint32_t cullingMask,
              const Frustum& frustum, glm::vec3 ambient, std::span<const Light> lights,
              std::span<const int> visibleLights, LightPicker& picker, RenderStats& stats);

  private:
    struct Program {
        ShaderProgram program;
        GLint count, streakSeconds, additive;
    };
    static Program MakeProgram(GraphicsApi api, bool streak);

    Program streak_;
    Program puff_;
    GlVertexArray vertexArray_;  // Empty: corners come from the vertex number
    struct BatchTexture {
        GlTexture texture;
        int rows = 0;
    };
    std::vector<BatchTexture> textures_;
    std::vector<Particle> visible_;
    std::vector<glm::vec4> texels_;
};

}  // namespace engine::gl
