// Sections:
//   Helpers           line separators, trailing spaces, safe cuts
//   Layout            paragraphs, then alignment and baselines of every line
//   LayoutParagraph   analysis, itemization, shaping, greedy line filling, line widths
//   EmitLine          a line's pieces, visual reordering, pen positions
//   Shape             one run (or piece of one) through HarfBuzz
//   PlaceVertically

#include "engine/text/TextLayouter.h"

#include <unicode/uchar.h>

#include <algorithm>
#include <cmath>

#include "engine/text/FontCollection.h"
#include "engine/text/Language.h"

namespace engine::text {

namespace {

// Sums of float advances drift by far less than this; a label sized to its own text must not
// wrap because of the last bit.
constexpr float kFitTolerance = 1e-3f;

bool Fits(float width, float limit) {
    return width <= 0.0f || !(width > limit + kFitTolerance);
}

// Length in bytes of the line separator at `at`, or 0: LF, CR, CR LF, NEL, LS and PS all end
// a paragraph.
std::uint32_t SeparatorLength(std::string_view text, std::size_t at) {
    const auto byte = [&](std::size_t i) {
        return i < text.size() ? static_cast<unsigned char>(text[i]) : 0u;
    };
    if (byte(at) == '\n') return 1;
    if (byte(at) == '\r') return byte(at + 1) == '\n' ? 2 : 1;
    if (byte(at) == 0xC2 && byte(at + 1) == 0x85) return 2;
    if (byte(at) == 0xE2 && byte(at + 1) == 0x80 &&
        (byte(at + 2) == 0xA8 || byte(at + 2) == 0xA9)) {
        return 3;
    }
    return 0;
}

// The end of text[begin, end) without its trailing white space.
std::uint32_t TrimTrailingSpace(const Paragraph& paragraph, std::uint32_t begin,
                                std::uint32_t end) {
    auto k = static_cast<std::size_t>(
        std::lower_bound(paragraph.offsets.begin(), paragraph.offsets.end(), end) -
        paragraph.offsets.begin());
    while (k > 0 && paragraph.offsets[k - 1] >= begin &&
           u_isUWhiteSpace(static_cast<UChar32>(paragraph.codepoints[k - 1]))) {
        --k;
    }
    return std::clamp(paragraph.offsets[k], begin, end);
}

// Whether a run's glyphs can be cut at `cut` without shaping the pieces again: the cut must
// fall on a cluster HarfBuzz did not mark as joined to its neighbour.
template <class Glyphs>
bool SafeCut(const Glyphs& glyphs, std::uint32_t cut, std::uint32_t runEdge) {
    if (cut == runEdge) return true;
    bool found = false;
    for (const auto& glyph : glyphs) {
        if (glyph.cluster != cut) continue;
        if (glyph.unsafeToBreak) return false;
        found = true;
    }
    return found;
}

}  // namespace

TextLayouter::TextLayouter(FontCollection& fonts, LineBreaker& breaker)
    : fonts_(fonts), breaker_(breaker), buffer_(hb_buffer_create()) {}

TextLayouter::~TextLayouter() {
    hb_buffer_destroy(buffer_);
}

TextLayout TextLayouter::Layout(std::string_view text, const TextStyle& style, float boxWidth) {
    TextLayout layout;
    layout.fontSize = style.size;
    layout.lineHeight = style.LineHeight();
    if (text.empty()) return layout;

    language_ =
        hb_language_from_string(style.language.data(), static_cast<int>(style.language.size()));
    languageRightToLeft_ = IsRightToLeftLanguage(style.language);
    han_ = HanVariantFor(style.language);

    std::uint32_t begin = 0;
    for (std::uint32_t at = 0;; ++at) {
        const std::uint32_t separator = at < text.size() ? SeparatorLength(text, at) : 0;
        if (separator == 0 && at < text.size()) continue;
        LayoutParagraph(text, begin, at, style, boxWidth, layout);
        if (at >= text.size()) break;
        at += separator - 1;
        begin = at + 1;
    }

    const float baselineInLine =
        (layout.lineHeight - style.size) * 0.5f + style.size * fonts_.BaselineRatio();
    const float alignWidth = std::isfinite(boxWidth) && boxWidth > 0.0f ? boxWidth : layout.width;
    for (std::size_t i = 0; i < layout.lines.size(); ++i) {
        TextLine& line = layout.lines[i];
        const float room = alignWidth - line.width;
        switch (style.align) {
            case HorizontalAlign::Start:
                line.x = line.rightToLeft ? room : 0.0f;
                break;
            case HorizontalAlign::End:
                line.x = line.rightToLeft ? 0.0f : room;
                break;
            case HorizontalAlign::Center:
                line.x = room * 0.5f;
                break;
            case HorizontalAlign::Left:
                line.x = 0.0f;
                break;
            case HorizontalAlign::Right:
                line.x = room;
                break;
        }
        line.baseline = static_cast<float>(i) * layout.lineHeight + baselineInLine;
        for (std::uint32_t g = line.firstGlyph; g < line.firstGlyph + line.glyphCount; ++g) {
            layout.glyphs[g].x += line.x;
            layout.glyphs[g].y += line.baseline;
        }
    }
    layout.height = static_cast<float>(layout.lines.size()) * layout.lineHeight;
    return layout;
}

void TextLayouter::LayoutParagraph(std::string_view text, std::uint32_t begin, std::uint32_t end,
                                   const TextStyle& style, float boxWidth, TextLayout& layout) {
    const Paragraph paragraph = AnalyseParagraph(text, begin, end, languageRightToLeft_);
    runs_ = ItemizeParagraph(paragraph, fonts_, han_);
    if (shaped_.size() < runs_.size()) shaped_.resize(runs_.size());
    advanceBefore_.assign(end - begin + 1, 0.0f);
    for (std::size_t r = 0; r < runs_.size(); ++r) {
        shaped_[r].clear();
        Shape(text, begin, end, runs_[r], runs_[r].begin, runs_[r].end, style.size, shaped_[r]);
        for (const ShapedGlyph& glyph : shaped_[r]) {
            advanceBefore_[glyph.cluster - begin + 1] += glyph.advance;
        }
    }
    for (std::size_t i = 1; i < advanceBefore_.size(); ++i) {
        advanceBefore_[i] += advanceBefore_[i - 1];
    }

    if (begin == end) {
        EmitLine(text, paragraph, begin, end, style.size, layout);
        return;
    }
    if (style.wrap) {
        breaker_.LineBreaks(text, begin, end, style.language, breaks_);
    } else {
        breaks_.assign(1, {end, false});
    }

    // Greedy filling: each line takes as many break opportunities as fit. A first word that
    // does not fit on its own is cut between characters, at least one per line, so every
    // line moves forward.
    std::size_t next = 0;
    for (std::uint32_t start = begin; start < end;) {
        while (next < breaks_.size() && breaks_[next].offset <= start) ++next;
        if (next == breaks_.size()) break;
        std::size_t chosen = breaks_.size();
        for (std::size_t j = next; j < breaks_.size(); ++j) {
            const std::uint32_t visibleEnd = TrimTrailingSpace(paragraph, start, breaks_[j].offset);
            if (style.wrap && !Fits(Width(paragraph, start, visibleEnd), boxWidth)) break;
            chosen = j;
            if (breaks_[j].mandatory) break;
        }
        std::uint32_t lineEnd = 0;
        std::uint32_t resume = 0;
        if (chosen != breaks_.size()) {
            lineEnd = TrimTrailingSpace(paragraph, start, breaks_[chosen].offset);
            resume = breaks_[chosen].offset;
        } else {
            const std::uint32_t wordEnd = TrimTrailingSpace(paragraph, start, breaks_[next].offset);
            breaker_.GraphemeBoundaries(text, start, wordEnd, graphemes_);
            std::size_t fit = 0;
            while (fit + 1 < graphemes_.size() &&
                   Fits(Width(paragraph, start, graphemes_[fit + 1]), boxWidth)) {
                ++fit;
            }
            // Cutting a joined word gives its letters other forms, which can be wider than
            // the whole word's shaping said: confirm with the piece shaped on its own.
            while (fit > 0 &&
                   !Fits(ShapedWidth(text, start, graphemes_[fit], style.size), boxWidth)) {
                --fit;
            }
            lineEnd = graphemes_.empty() ? wordEnd : graphemes_[fit];
            resume = lineEnd == wordEnd ? breaks_[next].offset : lineEnd;
        }
        EmitLine(text, paragraph, start, lineEnd, style.size, layout);
        start = resume;
    }
}

float TextLayouter::Width(const Paragraph& paragraph, std::uint32_t begin,
                          std::uint32_t end) const {
    return advanceBefore_[end - paragraph.begin] - advanceBefore_[begin - paragraph.begin];
}

float TextLayouter::ShapedWidth(std::string_view text, std::uint32_t begin, std::uint32_t end,
                                float size) {
    measured_.clear();
    for (const TextRun& run : runs_) {
        if (run.end <= begin || run.begin >= end) continue;
        Shape(text, begin, end, run, std::max(run.begin, begin), std::min(run.end, end), size,
              measured_);
    }
    float width = 0.0f;
    for (const ShapedGlyph& glyph : measured_) width += glyph.advance;
    return width;
}

void TextLayouter::EmitLine(std::string_view text, const Paragraph& paragraph, std::uint32_t begin,
                            std::uint32_t end, float size, TextLayout& layout) {
    TextLine line;
    line.start = begin;
    line.end = end;
    line.rightToLeft = paragraph.rightToLeft;
    line.firstGlyph = static_cast<std::uint32_t>(layout.glyphs.size());

    lineGlyphs_.clear();
    pieces_.clear();
    for (std::size_t r = 0; r < runs_.size(); ++r) {
        const TextRun& run = runs_[r];
        if (run.end <= begin || run.begin >= end) continue;
        const std::uint32_t from = std::max(run.begin, begin);
        const std::uint32_t to = std::min(run.end, end);
        const std::size_t first = lineGlyphs_.size();
        const auto& glyphs = shaped_[r];
        if (SafeCut(glyphs, from, run.begin) && SafeCut(glyphs, to, run.end)) {
            for (const ShapedGlyph& glyph : glyphs) {
                if (glyph.cluster >= from && glyph.cluster < to) lineGlyphs_.push_back(glyph);
            }
        } else {
            // The line edge splits a joined cluster (an Arabic word cut between letters, say):
            // shape the piece again with the line as its only context.
            Shape(text, begin, end, run, from, to, size, lineGlyphs_);
        }
        pieces_.push_back({run.face, run.level, first, lineGlyphs_.size() - first});
    }

    // Visual order of the pieces (rule L2 of the bidi algorithm): from the highest level down
    // to the lowest odd one, reverse every stretch at that level or above. Glyphs inside a
    // right-to-left piece are already in visual order from the shaper.
    if (!pieces_.empty()) {
        std::uint8_t highest = 0;
        std::uint8_t lowest = 0xFF;
        for (const Piece& piece : pieces_) {
            highest = std::max(highest, piece.level);
            lowest = std::min(lowest, piece.level);
        }
        const int lowestOdd = (lowest & 1) != 0 ? lowest : lowest + 1;
        for (int level = highest; level >= lowestOdd; --level) {
            for (std::size_t i = 0; i < pieces_.size();) {
                if (pieces_[i].level < level) {
                    ++i;
                    continue;
                }
                std::size_t j = i;
                while (j < pieces_.size() && pieces_[j].level >= level) ++j;
                std::reverse(pieces_.begin() + static_cast<std::ptrdiff_t>(i),
                             pieces_.begin() + static_cast<std::ptrdiff_t>(j));
                i = j;
            }
        }
    }

    float pen = 0.0f;
    for (const Piece& piece : pieces_) {
        for (std::size_t g = piece.first; g < piece.first + piece.count; ++g) {
            const ShapedGlyph& glyph = lineGlyphs_[g];
            layout.glyphs.push_back({piece.face, glyph.glyph, pen + glyph.xOffset, -glyph.yOffset,
                                     glyph.advance, glyph.cluster});
            pen += glyph.advance;
        }
    }
    line.width = pen;
    line.glyphCount = static_cast<std::uint32_t>(layout.glyphs.size()) - line.firstGlyph;
    layout.width = std::max(layout.width, line.width);
    layout.lines.push_back(line);
}

void TextLayouter::Shape(std::string_view text, std::uint32_t contextBegin,
                         std::uint32_t contextEnd, const TextRun& run, std::uint32_t begin,
                         std::uint32_t end, float size, std::vector<ShapedGlyph>& out) {
    FontFace* face = fonts_.Face(run.face);
    if (face == nullptr || begin >= end) return;
    hb_buffer_clear_contents(buffer_);
    hb_buffer_set_direction(buffer_, run.RightToLeft() ? HB_DIRECTION_RTL : HB_DIRECTION_LTR);
    hb_buffer_set_script(buffer_, run.script);
    hb_buffer_set_language(buffer_, language_);
    unsigned flags = HB_BUFFER_FLAG_DEFAULT;
    if (begin == contextBegin) flags |= HB_BUFFER_FLAG_BOT;
    if (end == contextEnd) flags |= HB_BUFFER_FLAG_EOT;
    hb_buffer_set_flags(buffer_, static_cast<hb_buffer_flags_t>(flags));
    hb_buffer_add_utf8(buffer_, text.data() + contextBegin,
                       static_cast<int>(contextEnd - contextBegin), begin - contextBegin,
                       static_cast<int>(end - begin));
    hb_shape(face->ShapingFont(), buffer_, nullptr, 0);

    unsigned count = 0;
    const hb_glyph_info_t* infos = hb_buffer_get_glyph_infos(buffer_, &count);
    const hb_glyph_position_t* positions = hb_buffer_get_glyph_positions(buffer_, &count);
    const float scale = face->Scale(size);
    for (unsigned i = 0; i < count; ++i) {
        const bool unsafe =
            (hb_glyph_info_get_glyph_flags(&infos[i]) & HB_GLYPH_FLAG_UNSAFE_TO_BREAK) != 0;
        out.push_back({infos[i].codepoint, infos[i].cluster + contextBegin,
                       static_cast<float>(positions[i].x_advance) * scale,
                       static_cast<float>(positions[i].x_offset) * scale,
                       static_cast<float>(positions[i].y_offset) * scale, unsafe});
    }
}

void PlaceVertically(TextLayout& layout, VerticalAlign align, float boxHeight) {
    float shift = 0.0f;
    if (align == VerticalAlign::Middle) shift = (boxHeight - layout.height) * 0.5f;
    if (align == VerticalAlign::Bottom) shift = boxHeight - layout.height;
    if (shift == 0.0f) return;
    for (TextLine& line : layout.lines) line.baseline += shift;
    for (PositionedGlyph& glyph : layout.glyphs) glyph.y += shift;
}

}  // namespace engine::text
