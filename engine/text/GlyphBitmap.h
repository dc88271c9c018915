#pragma once

#include <cstdint>

namespace engine::text {

// An 8-bit coverage bitmap borrowed from the rasteriser, one byte a pixel, rows `pitch` apart.
struct GlyphBitmap {
    int width = 0;
    int height = 0;
    int pitch = 0;
    // Offset of the bitmap's top-left corner from the pen: right, and up from the baseline.
    int left = 0;
    int top = 0;
    const std::uint8_t* pixels = nullptr;
};

}  // namespace engine::text
