#pragma once
// The overlay textures of the procedural sprite shapes, each made once on first use through a
// maker the caller supplies (the renderer's CreateTexture), so building the overlay needs no GL
// of its own and tests can hand in a maker that only counts. There are a bounded few: one per
// soft shape, and one per size step (and ring thickness) of the round ones.

#include <cstdint>
#include <functional>
#include <map>
#include <span>
#include <tuple>

#include "engine/render/gl/ResourceHandle.h"
#include "engine/ui/SpriteShape.h"

namespace engine {

class SpriteTextures {
  public:
    using Maker =
        std::function<gl::TextureHandle(int width, int height, std::span<const std::uint8_t> rgba)>;

    // Textures made by an earlier maker belong to its renderer: they are forgotten.
    void SetMaker(Maker maker);

    // The texture of a shape drawn `pixels` across, with a ring's thickness as a fraction of
    // its radius. Empty without a maker, and for rectangles.
    gl::TextureHandle Get(SpriteShape shape, float pixels, float thickness = 0.0f);

    std::size_t Count() const { return textures_.size(); }

  private:
    Maker maker_;
    std::map<std::tuple<SpriteShape, int, int>, gl::TextureHandle> textures_;
};

}  // namespace engine
