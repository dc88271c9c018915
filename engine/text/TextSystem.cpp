/*
 * Keeps finished layouts and rasterised glyphs so that repeated requests skip the costly work.
 * Layout looks in the cache first and runs the layouter on a miss; middle and bottom layouts are
 * made from the top-aligned one, the same entry PreferredHeight asks for. Glyph does likewise with
 * the atlas, and also remembers which glyphs failed.
 */
#include "engine/text/TextSystem.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/text/FontCollection.h"
#include "engine/text/LayoutCache.h"
#include "engine/text/LineBreaker.h"
#include "engine/text/TextLayouter.h"

namespace engine::text {

namespace {

// Whatever changes a layout has to be part of the key; a new style field left out here would let
// two different styles share one entry.
LayoutKey KeyFor(std::string_view text, const TextStyle& style, float boxWidth, float boxHeight) {
    LayoutKey key;
    key.text = text;
    key.language = style.language;
    key.size = style.size;
    key.lineSpacing = style.lineSpacing;
    key.boxWidth = boxWidth;
    // The height moves a top-aligned layout nowhere; leaving it out lets every box height
    // share one entry.
    key.boxHeight = style.verticalAlign == VerticalAlign::Top ? 0.0f : boxHeight;
    key.align = style.align;
    key.verticalAlign = style.verticalAlign;
    key.wrap = style.wrap;
    return key;
}

}  // namespace

// The layouter holds references to the fonts and the breaker, so both must be declared before it:
// members are built in that order and destroyed in reverse.
TextSystem::TextSystem(const TextSystemOptions& options)
    : fonts_(std::make_unique<FontCollection>()),
      breaker_(std::make_unique<LineBreaker>()),
      layouter_(std::make_unique<TextLayouter>(*fonts_, *breaker_)),
      cache_(std::make_unique<LayoutCache>(options.layoutCacheCapacity)),
      atlas_(std::make_unique<GlyphAtlas>(options.atlasPageSize)) {}

// Defined here because the header only forward-declares the owned types, and unique_ptr needs them
// complete to delete them.
TextSystem::~TextSystem() = default;

std::shared_ptr<const TextLayout> TextSystem::Layout(std::string_view utf8, const TextStyle& style,
                                                     float boxWidth, float boxHeight) {
    const LayoutKey key = KeyFor(utf8, style, boxWidth, boxHeight);
    if (auto cached = cache_->Find(key)) {
        ++hits_;
        return cached;
    }
    ++misses_;
    std::shared_ptr<const TextLayout> layout;
    if (style.verticalAlign == VerticalAlign::Top) {
        layout = std::make_shared<const TextLayout>(layouter_->Layout(utf8, style, boxWidth));
    } else {
        // A label usually asks for its preferred height first: start from that top-aligned
        // layout and only move it down.
        TextStyle top = style;
        top.verticalAlign = VerticalAlign::Top;
        // Copied because the cached layout is shared and must not move. The inner call counts its
        // own hit or miss: with the cache on, a new middle-aligned label whose height was just
        // asked for adds one miss and one hit.
        auto placed = std::make_shared<TextLayout>(*Layout(utf8, top, boxWidth));
        PlaceVertically(*placed, style.verticalAlign, boxHeight);
        layout = std::move(placed);
    }
    cache_->Insert(key, layout);
    return layout;
}

float TextSystem::PreferredHeight(std::string_view utf8, const TextStyle& style, float boxWidth) {
    TextStyle top = style;
    top.verticalAlign = VerticalAlign::Top;
    return Layout(utf8, top, boxWidth)->height;
}

const AtlasGlyph* TextSystem::Glyph(FaceId face, std::uint32_t glyph, float pixelSize) {
    // Beyond a page's size nothing fits anyway; the bound keeps the key's arithmetic safe.
    const float size = pixelSize > 0.0f ? std::min(pixelSize, 4096.0f) : 0.0f;
    // Sizes are keyed in 64ths of a pixel: 16.3 gives 1043, which is rasterised as 16.296875, so
    // nearly equal sizes share one bitmap. Zero, negative and NaN sizes all become 0.
    const GlyphKey key{face, glyph, static_cast<std::uint32_t>(std::lround(size * 64.0f))};
    if (const AtlasGlyph* found = atlas_->Find(key)) return found;
    if (undrawable_.contains(key)) return nullptr;
    FontFace* font = fonts_->Face(face);
    GlyphBitmap bitmap;
    const AtlasGlyph* placed = nullptr;
    if (font != nullptr && font->Rasterize(glyph, static_cast<float>(key.size64) / 64.0f, bitmap)) {
        placed = atlas_->Insert(key, bitmap);
    }
    if (placed == nullptr) {
        LogWarning("text: glyph {} of face {} cannot be drawn at {} px", glyph, face, pixelSize);
        // Covers an unknown face, a failed rasterisation and a refused atlas insert alike; later
        // requests for this key return null without another try or warning.
        undrawable_.insert(key);
    }
    return placed;
}

std::string_view TextSystem::FaceFamily(FaceId face) const {
    const FontFace* font = fonts_->Face(face);
    return font != nullptr ? std::string_view(font->Family()) : std::string_view();
}

LayoutCacheStats TextSystem::CacheStats() const {
    return {hits_, misses_, cache_->Size()};
}

// Layouts already handed out stay valid through their shared pointers, and the hit and miss counts
// carry on.
void TextSystem::ClearLayoutCache() {
    cache_->Clear();
}

}  // namespace engine::text
