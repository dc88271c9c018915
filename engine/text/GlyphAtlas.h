#pragma once
// Glyph bitmaps packed into square 8-bit coverage pages on the CPU. The atlas never talks to a
// GPU: a renderer mirrors each page in a texture and uploads the regions reported dirty.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/text/GlyphBitmap.h"
#include "engine/text/TextLayout.h"

namespace engine::text {

struct GlyphKey {
    FaceId face = kNoFace;
    std::uint32_t glyph = 0;
    // Pixel size in 1/64 pixel, as FreeType takes it.
    std::uint32_t size64 = 0;

    bool operator==(const GlyphKey&) const = default;
};

struct GlyphKeyHash {
    std::size_t operator()(const GlyphKey& key) const {
        return (static_cast<std::size_t>(key.glyph) * 0x9E3779B97F4A7C15ull) ^
               (static_cast<std::size_t>(key.size64) << 16) ^ key.face;
    }
};

struct AtlasRect {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;

    bool operator==(const AtlasRect&) const = default;
};

struct AtlasGlyph {
    int page = 0;
    // Where the bitmap sits in its page, in pixels; empty for blank glyphs such as a space.
    AtlasRect rect;
    // Offset of the bitmap's top-left corner from the pen: right, and up from the baseline.
    int left = 0;
    int top = 0;
    // Texture coordinates of the rectangle's corners, 0..1 across the page.
    float u0 = 0.0f;
    float v0 = 0.0f;
    float u1 = 0.0f;
    float v1 = 0.0f;
};

struct DirtyRegion {
    int page = 0;
    AtlasRect rect;
};

class GlyphAtlas {
  public:
    explicit GlyphAtlas(int pageSize = 1024);
    ~GlyphAtlas();
    GlyphAtlas(const GlyphAtlas&) = delete;
    GlyphAtlas& operator=(const GlyphAtlas&) = delete;

    int PageSize() const { return pageSize_; }
    int PageCount() const { return static_cast<int>(pages_.size()); }
    // PageSize() x PageSize() bytes, row after row, one coverage byte a pixel.
    const std::uint8_t* PagePixels(int page) const;

    // Pointers stay valid for the life of the atlas.
    const AtlasGlyph* Find(const GlyphKey& key) const;
    // Copies a bitmap into the first page with room, opening a page when none has; null when
    // the bitmap is larger than a page.
    const AtlasGlyph* Insert(const GlyphKey& key, const GlyphBitmap& bitmap);

    // What changed since the last call, one rectangle per page; a new page reports itself whole
    // so the renderer creates its texture from it.
    std::vector<DirtyRegion> TakeDirtyRegions();

  private:
    struct Page;

    int pageSize_;
    std::vector<std::unique_ptr<Page>> pages_;
    std::unordered_map<GlyphKey, AtlasGlyph, GlyphKeyHash> glyphs_;
};

}  // namespace engine::text
