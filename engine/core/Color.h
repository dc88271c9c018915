#pragma once

#include <glm/glm.hpp>

namespace engine {

// Colours are four floats, red, green, blue and alpha, each 0 to 1 (sRGB as authored).
struct Color {
    float r = 1.0f, g = 1.0f, b = 1.0f, a = 1.0f;

    glm::vec4 vec() const { return {r, g, b, a}; }
    friend bool operator==(const Color&, const Color&) = default;

    static constexpr Color White() { return {1, 1, 1, 1}; }
    static constexpr Color Black() { return {0, 0, 0, 1}; }
    static constexpr Color Green() { return {0, 1, 0, 1}; }
    static constexpr Color Clear() { return {0, 0, 0, 0}; }
};

}  // namespace engine
