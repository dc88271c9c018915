#pragma once
// Splits a paragraph into runs that can each be shaped in one go: one script, one face, one
// bidi level. Text stays in logical order here; visual order is made line by line later.

#include <hb.h>

#include <cstdint>
#include <string_view>
#include <vector>

#include "engine/text/Language.h"
#include "engine/text/TextLayout.h"

namespace engine::text {

class FontCollection;

// One paragraph (text between line separators), decoded, with its bidi levels.
struct Paragraph {
    std::uint32_t begin = 0;
    std::uint32_t end = 0;
    std::vector<std::uint32_t> codepoints;
    // Byte offset in the whole text of each code point, plus `end` after the last.
    std::vector<std::uint32_t> offsets;
    std::vector<std::uint8_t> levels;
    bool rightToLeft = false;
};

struct TextRun {
    std::uint32_t begin = 0;
    std::uint32_t end = 0;
    FaceId face = kNoFace;
    hb_script_t script = HB_SCRIPT_COMMON;
    std::uint8_t level = 0;

    bool RightToLeft() const { return (level & 1) != 0; }
};

// Decodes text[begin, end) and resolves its bidi levels. The paragraph direction comes from its
// first strong letter; a paragraph with none ("100%", "...") takes the language's direction.
Paragraph AnalyseParagraph(std::string_view text, std::uint32_t begin, std::uint32_t end,
                           bool languageRightToLeft);

// The runs of a paragraph in logical order, covering it without gaps.
std::vector<TextRun> ItemizeParagraph(const Paragraph& paragraph, FontCollection& fonts,
                                      HanVariant han);

}  // namespace engine::text
