#pragma once
// The per-camera uniform block every 3D pass shares (`Scene` in ShaderSources.cpp), uploaded
// once per camera instead of once per program.

#include <epoxy/gl.h>
#include <glm/mat4x4.hpp>
#include <glm/vec4.hpp>

namespace engine::gl {

inline constexpr GLuint kSceneBlockBinding = 0;

// std140: every member a vec4 or mat4, so the C++ layout matches without padding rules.
struct SceneBlock {
    glm::mat4 viewProjection;
    glm::vec4 cameraPos;    // w: exposure
    glm::vec4 cameraRight;  // w: metres per pixel at one metre
    glm::vec4 cameraUp;
    glm::vec4 ambient;
    glm::vec4 fogColor;
    glm::vec4 fog;  // density^2, linear end, linear 1 / (end - start), linear weight
};

// Points a program's Scene block, if it has one, at the shared binding.
inline void BindSceneBlock(GLuint program) {
    const GLuint index = glGetUniformBlockIndex(program, "Scene");
    if (index != GL_INVALID_INDEX) glUniformBlockBinding(program, index, kSceneBlockBinding);
}

}  // namespace engine::gl
