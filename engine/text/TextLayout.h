#pragma once
// The result of laying out one text in one box: lines in logical terms and glyphs in visual
// order, ready for a renderer that knows nothing about scripts.

#include <cstdint>
#include <vector>

namespace engine::text {

// Identifies a font face within one TextSystem; meaningless across systems.
using FaceId = std::uint16_t;
inline constexpr FaceId kNoFace = 0xFFFF;

struct PositionedGlyph {
    FaceId face = kNoFace;
    std::uint32_t glyph = 0;
    // The pen position (the glyph's origin on the baseline), relative to the top-left corner of
    // the label's box, y down, in pixels.
    float x = 0.0f;
    float y = 0.0f;
    float advance = 0.0f;
    // Byte offset in the logical text of the first character this glyph shows.
    std::uint32_t cluster = 0;
};

struct TextLine {
    // The logical byte range the line shows; trailing spaces and the line break are left out.
    std::uint32_t start = 0;
    std::uint32_t end = 0;
    // Visible width (trailing spaces do not count) and the left edge after alignment.
    float width = 0.0f;
    float x = 0.0f;
    // Baseline position from the top of the box.
    float baseline = 0.0f;
    // The line's glyphs are glyphs[firstGlyph, firstGlyph + glyphCount), left to right.
    std::uint32_t firstGlyph = 0;
    std::uint32_t glyphCount = 0;
    // Direction of the paragraph the line belongs to.
    bool rightToLeft = false;
};

struct TextLayout {
    std::vector<TextLine> lines;
    std::vector<PositionedGlyph> glyphs;
    // Width of the widest line and height of all lines (lines x lineHeight); 0 for empty text.
    float width = 0.0f;
    float height = 0.0f;
    // The pixel size the glyphs were set at, to ask the atlas for their bitmaps.
    float fontSize = 0.0f;
    float lineHeight = 0.0f;
};

}  // namespace engine::text
