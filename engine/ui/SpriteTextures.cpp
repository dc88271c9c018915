#include "engine/ui/SpriteTextures.h"

#include <algorithm>
#include <cmath>

#include "engine/ui/SpriteBitmap.h"

namespace engine {

namespace {

// Ring thickness in 32nds of the radius: finer steps would not show, coarser ones would.
constexpr int kThicknessSteps = 32;

}  // namespace

void SpriteTextures::SetMaker(Maker maker) {
    maker_ = std::move(maker);
    textures_.clear();
}

gl::TextureHandle SpriteTextures::Get(SpriteShape shape, float pixels, float thickness) {
    if (!maker_ || shape == SpriteShape::Rectangle) return {};
    // Rounded corners are drawn from quarters of a circle.
    if (shape == SpriteShape::RoundedRectangle) shape = SpriteShape::Circle;
    const int size = SpriteTextureSize(shape, pixels);
    const int steps = shape == SpriteShape::Ring
                          ? std::clamp(static_cast<int>(std::lround(thickness * kThicknessSteps)),
                                       1, kThicknessSteps)
                          : 0;
    const auto key = std::make_tuple(shape, size, steps);
    if (auto it = textures_.find(key); it != textures_.end()) return it->second;
    const SpriteBitmap bitmap =
        MakeSpriteBitmap(shape, size, static_cast<float>(steps) / kThicknessSteps);
    const gl::TextureHandle handle = maker_(bitmap.width, bitmap.height, bitmap.rgba);
    textures_.emplace(key, handle);
    return handle;
}

}  // namespace engine
