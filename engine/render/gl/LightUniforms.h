#pragma once
// Where a program takes its lamps (u_spotCount, u_lightCount, u_lights), and their upload.

#include "engine/render/gl/LightSelection.h"
#include "engine/render/gl/ShaderProgram.h"

#include <glm/gtc/type_ptr.hpp>

namespace engine::gl {

struct LightUniforms {
    GLint spotCount = -1;
    GLint lightCount = -1;
    GLint lights = -1;

    static LightUniforms Of(const ShaderProgram& program) {
        return {program.Uniform("u_spotCount"), program.Uniform("u_lightCount"),
                program.Uniform("u_lights")};
    }

    // For the program in use.
    void Upload(PackedCounts counts, const PackedLights& packed) const {
        glUniform1i(spotCount, counts.spots);
        glUniform1i(lightCount, counts.lights);
        if (counts.lights > 0) glUniform4fv(lights, 3 * counts.lights, glm::value_ptr(packed[0]));
    }
};

}  // namespace engine::gl
