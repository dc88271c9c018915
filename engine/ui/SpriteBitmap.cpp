/*
 * Generates the interface's shapes as RGBA pixels. SpriteTextureSize chooses a size for the round
 * shapes, and MakeSpriteBitmap gives Paint a function that shades one texel at a time. The form
 * lies in the alpha channel over plain white, so a tint can colour it freely; only the crosshair
 * dot also varies its grey.
 */
#include "engine/ui/SpriteBitmap.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace engine {

namespace {

// Must stay in ascending order, because SpriteTextureSize returns the first entry that is large
// enough.
constexpr std::array<int, 11> kRoundSizes = {8, 12, 16, 24, 32, 48, 64, 96, 128, 192, 256};
constexpr int kGlowSize = 64;
constexpr int kEyelidWidth = 256, kEyelidHeight = 128;
constexpr int kGradientWidth = 4, kGradientHeight = 128;

bool IsRound(SpriteShape shape) {
    return shape == SpriteShape::Circle || shape == SpriteShape::Ring ||
           shape == SpriteShape::CrosshairDot;
}

// The slope is zero at both edges, so the blend shows no crease. The edges must differ, as their
// distance is the divisor.
float Smoothstep(float edge0, float edge1, float x) {
    const float t = std::clamp((x - edge0) / (edge1 - edge0), 0.0f, 1.0f);
    return t * t * (3.0f - 2.0f * t);
}

// Clamped before the conversion, since a value outside 0 to 1 would not fit in a byte; 0.5 gives
// 128.
std::uint8_t Byte(float v) {
    return static_cast<std::uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f));
}

// Fills a bitmap from a function of the texel centre (in texels) giving colour and alpha.
template <class F>
SpriteBitmap Paint(int width, int height, F&& shade) {
    SpriteBitmap b{width, height, std::vector<std::uint8_t>(std::size_t(width) * height * 4)};
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            // A shading function that sets only alpha leaves the texel white.
            float grey = 1.0f, alpha = 0.0f;
            shade(x + 0.5f, y + 0.5f, grey, alpha);
            std::uint8_t* p = &b.rgba[(std::size_t(y) * width + x) * 4];
            p[0] = p[1] = p[2] = Byte(grey);
            p[3] = Byte(alpha);
        }
    return b;
}

}  // namespace

// Rounds up to a listed size: 50 gives 64, while 300 gives the largest, 256. The result is 0 for
// shapes that have a fixed size or no bitmap.
int SpriteTextureSize(SpriteShape shape, float pixels) {
    if (!IsRound(shape)) return 0;
    for (int size : kRoundSizes)
        if (static_cast<float>(size) >= pixels) return size;
    return kRoundSizes.back();
}

SpriteBitmap MakeSpriteBitmap(SpriteShape shape, int size, float thickness) {
    const float half = static_cast<float>(size) * 0.5f;
    const auto distance = [half](float x, float y) { return std::hypot(x - half, y - half); };
    // Coverage of a disc whose edge texels along the axes are whole, so a rounded rectangle's
    // corners meet its straight, unsmoothed sides without a notch.
    const auto disc = [](float radius, float d) {
        // The edge is a ramp one texel wide: coverage is 1 at radius - 0.5, a half at the radius
        // and 0 at radius + 0.5.
        return std::clamp(radius - d + 0.5f, 0.0f, 1.0f);
    };

    switch (shape) {
        case SpriteShape::Rectangle:
        case SpriteShape::RoundedRectangle:
            return {};
        case SpriteShape::Circle:
            return Paint(size, size, [&](float x, float y, float&, float& a) {
                a = disc(half, distance(x, y));
            });
        case SpriteShape::Ring: {
            // The floor of one texel keeps a thin line from fading away: size 64 with thickness
            // 0.01 would give 0.32.
            const float line = std::max(std::clamp(thickness, 0.0f, 1.0f) * half, 1.0f);
            return Paint(size, size, [&](float x, float y, float&, float& a) {
                const float d = distance(x, y);
                a = disc(half, d) * std::clamp(d - (half - line) + 0.5f, 0.0f, 1.0f);
            });
        }
        case SpriteShape::CrosshairDot: {
            // A white core in a dark halo: tinted green it still reads over a lit wall.
            const float core = half * 0.55f;
            return Paint(size, size, [&](float x, float y, float& grey, float& a) {
                const float d = distance(x, y);
                const float c = disc(core, d);
                const float fade = std::clamp((half - d) / (half - core), 0.0f, 1.0f);
                const float halo = 0.6f * fade * fade;
                // This lays the white core over a black halo. The colour is not premultiplied, so
                // grey is the core's share of the total alpha: at the core's edge c = 0.5 and halo
                // = 0.6 give a = 0.8 and grey = 0.625.
                a = c + (1.0f - c) * halo;
                grey = a > 0.0f ? c / a : 0.0f;
            });
        }
        case SpriteShape::Glow:
            return Paint(kGlowSize, kGlowSize, [](float x, float y, float&, float& a) {
                const float h = kGlowSize * 0.5f;
                const float d = std::min(std::hypot(x - h, y - h) / h, 1.0f);
                // Both the value and its slope reach zero at the rim, so no outline shows; the cap
                // on d keeps the corners clear.
                a = (1.0f - d * d) * (1.0f - d * d);
            });
        case SpriteShape::Eyelid:
            return Paint(kEyelidWidth, kEyelidHeight, [](float x, float y, float&, float& a) {
                const float u = x / kEyelidWidth, v = y / kEyelidHeight;
                // The lid hangs lowest in the middle, like the curve of an eye.
                const float across = 2.0f * u - 1.0f;
                const float edge = 0.70f + 0.22f * (1.0f - across * across);
                // In the middle, edge is about 0.92, so the lid is solid down to 0.62 of the
                // height; at the sides it is solid to about 0.40 and gone by 0.70.
                a = 1.0f - Smoothstep(edge - 0.30f, edge, v);
            });
        case SpriteShape::VerticalGradient:
            return Paint(kGradientWidth, kGradientHeight,
                         [](float, float y, float&, float& a) { a = 1.0f - y / kGradientHeight; });
    }
    return {};
}

}  // namespace engine
