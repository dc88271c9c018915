#pragma once
// An 8-bit RGBA picture in memory, top row first: what a render target reads back and what a
// screenshot writes.

#include <cstdint>
#include <string>
#include <vector>

#include <glm/vec4.hpp>

namespace engine::gl {

struct Image {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> pixels;  // width * height * 4

    glm::u8vec4 At(int x, int y) const {
        const std::uint8_t* p = &pixels[(static_cast<std::size_t>(y) * width + x) * 4];
        return {p[0], p[1], p[2], p[3]};
    }
};

// Writes a PNG; returns false (and logs why) when the file cannot be written.
bool WritePng(const Image& image, const std::string& path);

}  // namespace engine::gl
