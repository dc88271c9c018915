/*
 * Packs glyph bitmaps into pages and records where each one landed. Insert tries the pages in
 * order, copies the pixels, computes texture coordinates and widens the page's dirty rectangle;
 * Find returns the stored entry afterwards. TakeDirtyRegions hands the accumulated rectangles over
 * and clears them. Entries are never removed, so pages only fill up and grow in number.
 */
#include "engine/text/GlyphAtlas.h"

#define STB_RECT_PACK_IMPLEMENTATION
// Static, so another library packing rectangles with its own copy cannot clash at link time.
#define STBRP_STATIC
#include <stb_rect_pack.h>

#include <algorithm>
#include <cstring>

namespace engine::text {

namespace {

// Blank pixels right and below every glyph, so bilinear sampling never bleeds a neighbour in.
constexpr int kPadding = 1;

AtlasRect Union(const AtlasRect& a, const AtlasRect& b) {
    // An empty `a` means nothing is pending; merging it as a rectangle at 0,0 would stretch the
    // result to the page corner. Otherwise {0,0,10,10} and {20,5,4,4} give {0,0,24,10}.
    if (a.width == 0 || a.height == 0) return b;
    const int x0 = std::min(a.x, b.x);
    const int y0 = std::min(a.y, b.y);
    const int x1 = std::max(a.x + a.width, b.x + b.width);
    const int y1 = std::max(a.y + a.height, b.y + b.height);
    return {x0, y0, x1 - x0, y1 - y0};
}

}  // namespace

// The packer keeps pointers into `nodes` and into itself, so a Page must not move once built. The
// atlas holds pages by unique_ptr, which keeps them in place when the vector grows.
struct GlyphAtlas::Page {
    explicit Page(int size)
        : pixels(static_cast<std::size_t>(size) * static_cast<std::size_t>(size), 0),
          nodes(static_cast<std::size_t>(size)),
          dirty{0, 0, size, size} {
        // One node per pixel of width lets the packer place rectangles without rounding their
        // widths up.
        stbrp_init_target(&packer, size, size, nodes.data(), size);
    }

    std::vector<std::uint8_t> pixels;
    std::vector<stbrp_node> nodes;
    stbrp_context packer{};
    AtlasRect dirty;
};

GlyphAtlas::GlyphAtlas(int pageSize) : pageSize_(std::max(pageSize, 1)) {}

// Defined here because destroying the pages needs the complete Page type.
GlyphAtlas::~GlyphAtlas() = default;

const std::uint8_t* GlyphAtlas::PagePixels(int page) const {
    return page >= 0 && page < PageCount() ? pages_[static_cast<std::size_t>(page)]->pixels.data()
                                           : nullptr;
}

const AtlasGlyph* GlyphAtlas::Find(const GlyphKey& key) const {
    const auto found = glyphs_.find(key);
    return found != glyphs_.end() ? &found->second : nullptr;
}

const AtlasGlyph* GlyphAtlas::Insert(const GlyphKey& key, const GlyphBitmap& bitmap) {
    // A key already present keeps its first bitmap; the new one is ignored.
    if (const AtlasGlyph* existing = Find(key)) return existing;
    AtlasGlyph entry;
    entry.left = bitmap.left;
    entry.top = bitmap.top;
    // Blank glyphs are stored too, so the next Find succeeds. They take no page space, and their
    // page number 0 may name a page that does not exist yet.
    if (bitmap.width <= 0 || bitmap.height <= 0 || bitmap.pixels == nullptr) {
        return &glyphs_.emplace(key, entry).first->second;
    }
    // The padding counts: on a 1024 page the longest side that fits is 1023. Testing first avoids
    // opening a page that could not hold the glyph.
    if (bitmap.width + kPadding > pageSize_ || bitmap.height + kPadding > pageSize_) {
        return nullptr;
    }

    stbrp_rect wanted{};
    wanted.w = bitmap.width + kPadding;
    wanted.h = bitmap.height + kPadding;
    std::size_t pageIndex = 0;
    for (; pageIndex < pages_.size(); ++pageIndex) {
        if (stbrp_pack_rects(&pages_[pageIndex]->packer, &wanted, 1) != 0) break;
    }
    // No page had room. The new page's index equals the old page count, which `pageIndex` already
    // holds.
    if (pageIndex == pages_.size()) {
        pages_.push_back(std::make_unique<Page>(pageSize_));
        stbrp_pack_rects(&pages_.back()->packer, &wanted, 1);
    }
    Page& page = *pages_[pageIndex];
    if (wanted.was_packed == 0) return nullptr;

    const std::size_t stride = static_cast<std::size_t>(pageSize_);
    // Only the glyph's own width is copied, so the padding keeps the zeros the page was filled
    // with. Source rows step by pitch, which may differ from the width.
    for (int row = 0; row < bitmap.height; ++row) {
        std::memcpy(&page.pixels[(static_cast<std::size_t>(wanted.y) + row) * stride +
                                 static_cast<std::size_t>(wanted.x)],
                    bitmap.pixels + static_cast<std::ptrdiff_t>(row) * bitmap.pitch,
                    static_cast<std::size_t>(bitmap.width));
    }
    entry.page = static_cast<int>(pageIndex);
    entry.rect = {wanted.x, wanted.y, bitmap.width, bitmap.height};
    const float size = static_cast<float>(pageSize_);
    // Padding is left out: a glyph 32 wide at x 256 on a 1024 page gets u0 0.25 and u1 0.28125.
    entry.u0 = static_cast<float>(wanted.x) / size;
    entry.v0 = static_cast<float>(wanted.y) / size;
    entry.u1 = static_cast<float>(wanted.x + bitmap.width) / size;
    entry.v1 = static_cast<float>(wanted.y + bitmap.height) / size;
    page.dirty = Union(page.dirty, entry.rect);
    return &glyphs_.emplace(key, entry).first->second;
}

// Taking a region clears it, so the caller must upload everything returned. Glyphs far apart on a
// page share one rectangle that also covers the pixels between them.
std::vector<DirtyRegion> GlyphAtlas::TakeDirtyRegions() {
    std::vector<DirtyRegion> regions;
    for (std::size_t i = 0; i < pages_.size(); ++i) {
        AtlasRect& dirty = pages_[i]->dirty;
        if (dirty.width == 0 || dirty.height == 0) continue;
        regions.push_back({static_cast<int>(i), dirty});
        dirty = {};
    }
    return regions;
}

}  // namespace engine::text
