#pragma once
// Turns one text and one style into lines and positioned glyphs: paragraphs, runs, shaping,
// line breaking, visual reordering and horizontal alignment. Caching and vertical placement are
// the TextSystem's.

#include <hb.h>

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

#include "engine/text/Itemizer.h"
#include "engine/text/LineBreaker.h"
#include "engine/text/TextLayout.h"
#include "engine/text/TextStyle.h"

namespace engine::text {

class FontCollection;

class TextLayouter {
  public:
    TextLayouter(FontCollection& fonts, LineBreaker& breaker);
    ~TextLayouter();
    TextLayouter(const TextLayouter&) = delete;
    TextLayouter& operator=(const TextLayouter&) = delete;

    // A layout with its first line at the top of the box. A width that is not a positive number
    // (0, infinity) aligns lines against the widest of them instead of the box.
    TextLayout Layout(std::string_view text, const TextStyle& style, float boxWidth);

  private:
    struct ShapedGlyph {
        std::uint32_t glyph;
        std::uint32_t cluster;
        float advance;
        float xOffset;
        float yOffset;
        bool unsafeToBreak;
    };
    struct Piece {
        FaceId face;
        std::uint8_t level;
        std::size_t first;
        std::size_t count;
    };

    void LayoutParagraph(std::string_view text, std::uint32_t begin, std::uint32_t end,
                         const TextStyle& style, float boxWidth, TextLayout& layout);
    void EmitLine(std::string_view text, const Paragraph& paragraph, std::uint32_t begin,
                  std::uint32_t end, float size, TextLayout& layout);
    void Shape(std::string_view text, std::uint32_t contextBegin, std::uint32_t contextEnd,
               const TextRun& run, std::uint32_t begin, std::uint32_t end, float size,
               std::vector<ShapedGlyph>& out);
    // Width of text[begin, end) from the paragraph's shaping, and from shaping it as a line.
    float Width(const Paragraph& paragraph, std::uint32_t begin, std::uint32_t end) const;
    float ShapedWidth(std::string_view text, std::uint32_t begin, std::uint32_t end, float size);

    FontCollection& fonts_;
    LineBreaker& breaker_;
    hb_buffer_t* buffer_ = nullptr;
    hb_language_t language_ = HB_LANGUAGE_INVALID;
    bool languageRightToLeft_ = false;
    HanVariant han_ = HanVariant::SimplifiedChinese;

    // Scratch space kept between calls so a layout allocates little once warm.
    std::vector<TextRun> runs_;
    std::vector<std::vector<ShapedGlyph>> shaped_;
    std::vector<float> advanceBefore_;
    std::vector<BreakOpportunity> breaks_;
    std::vector<std::uint32_t> graphemes_;
    std::vector<ShapedGlyph> lineGlyphs_;
    std::vector<ShapedGlyph> measured_;
    std::vector<Piece> pieces_;
};

// Moves a top-aligned layout to its place in a box of the given height.
void PlaceVertically(TextLayout& layout, VerticalAlign align, float boxHeight);

}  // namespace engine::text
