#pragma once
// The tone curve, on the CPU, for the few colours the renderer sets without a shader (the
// camera's clear colour). The shaders carry the same curve (ShaderSources.cpp, ToneMap); the
// fog test holds the two together.

#include <glm/common.hpp>
#include <glm/exponential.hpp>
#include <glm/vec3.hpp>

namespace engine::gl {

// Linear scene light to display colour in [0, 1]: a filmic curve with a gentle toe, so dark
// corners stay readable, and a shoulder that turns bright lamp light warm-white instead of
// clipping it, then a display gamma of 2 (a square root, which a software renderer does far
// faster than a power).
inline glm::vec3 ToneMap(glm::vec3 linear, float exposure) {
    const glm::vec3 x = linear * exposure;
    const glm::vec3 mapped = (x * (2.51f * x + 0.06f)) / (x * (2.43f * x + 0.59f) + 0.14f);
    return glm::sqrt(glm::clamp(mapped, 0.0f, 1.0f));
}

}  // namespace engine::gl
