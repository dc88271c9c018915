#pragma once
// The one object a UI or a renderer talks to for text. It owns FreeType, the fonts, ICU's break
// iterators, the layout cache and the glyph atlas; it knows nothing about GL, widgets or the
// game. Not thread-safe: use it from one thread (the main one). Two systems share nothing.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string_view>
#include <unordered_set>

#include "engine/text/GlyphAtlas.h"
#include "engine/text/TextLayout.h"
#include "engine/text/TextStyle.h"

namespace engine::text {

class FontCollection;
class LayoutCache;
class LineBreaker;
class TextLayouter;

struct TextSystemOptions {
    // Finished layouts kept; 0 turns the cache off.
    std::size_t layoutCacheCapacity = 512;
    int atlasPageSize = 1024;
};

struct LayoutCacheStats {
    std::size_t hits = 0;
    std::size_t misses = 0;
    std::size_t entries = 0;
};

class TextSystem {
  public:
    explicit TextSystem(const TextSystemOptions& options = {});
    ~TextSystem();
    TextSystem(const TextSystem&) = delete;
    TextSystem& operator=(const TextSystem&) = delete;

    // Lays out UTF-8 text (logical order, as translation tables hold it) in a box. Lines wrap
    // at boxWidth when the style wraps; boxHeight only matters for middle and bottom alignment.
    // The result is shared with the cache and never changes.
    std::shared_ptr<const TextLayout> Layout(std::string_view utf8, const TextStyle& style,
                                             float boxWidth, float boxHeight = 0.0f);

    // lines x size x lineSpacing at this width; 0 for empty text.
    float PreferredHeight(std::string_view utf8, const TextStyle& style, float boxWidth);

    // The glyph's bitmap in the atlas at a pixel size, rasterised on first request. Null when it
    // cannot be drawn (reported once in the debug log). Blank glyphs have an empty rectangle.
    const AtlasGlyph* Glyph(FaceId face, std::uint32_t glyph, float pixelSize);

    const GlyphAtlas& Atlas() const { return *atlas_; }
    // Mutable for TakeDirtyRegions.
    GlyphAtlas& Atlas() { return *atlas_; }

    // The font family a face belongs to, for diagnostics; empty for an unknown id.
    std::string_view FaceFamily(FaceId face) const;

    LayoutCacheStats CacheStats() const;
    void ClearLayoutCache();

  private:
    std::unique_ptr<FontCollection> fonts_;
    std::unique_ptr<LineBreaker> breaker_;
    std::unique_ptr<TextLayouter> layouter_;
    std::unique_ptr<LayoutCache> cache_;
    std::unique_ptr<GlyphAtlas> atlas_;
    std::unordered_set<GlyphKey, GlyphKeyHash> undrawable_;
    std::size_t hits_ = 0;
    std::size_t misses_ = 0;
};

}  // namespace engine::text
