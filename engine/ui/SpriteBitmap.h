#pragma once
// The pictures behind the procedural sprite shapes, made on the CPU: white where the shape is,
// with its coverage in alpha, so the image's colour tints it. Round shapes are made at a size
// near the one they are drawn at, because the overlay samples without mipmaps: a large disc
// shrunk to a crosshair dot would lose its smooth edge.

#include <cstdint>
#include <vector>

#include "engine/ui/SpriteShape.h"

namespace engine {

struct SpriteBitmap {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgba;  // width * height * 4, top row first
};

// The side in texels for a round shape drawn `pixels` across: the smallest of a few steps that
// is at least that, up to 256. Soft shapes have one fixed size and give 0.
int SpriteTextureSize(SpriteShape shape, float pixels);

// `size` as SpriteTextureSize gives it; `thickness` is a ring's line width as a fraction of its
// radius. A plain rectangle and a rounded rectangle need no bitmap of their own (rounded corners
// are quarters of a circle) and give an empty one.
SpriteBitmap MakeSpriteBitmap(SpriteShape shape, int size, float thickness);

}  // namespace engine
