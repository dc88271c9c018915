#pragma once
// How a label asks for its text to be set: everything a layout depends on except the text and
// the box. A style names a language, never a font: fonts are the text system's business.

#include <string>

namespace engine::text {

// Start and End follow each paragraph's own direction, so a label authored as "left aligned"
// for English reads from the right edge in Arabic without the UI knowing about scripts. Left and
// Right are fixed edges for the rare label that must never mirror (a column of figures).
enum class HorizontalAlign { Start, Center, End, Left, Right };

enum class VerticalAlign { Top, Middle, Bottom };

struct TextStyle {
    // Font size in pixels (the em square).
    float size = 16.0f;
    // Line height as a factor of the size, the same for every script, so a label's preferred
    // height is always lines x size x lineSpacing whatever the language.
    float lineSpacing = 1.2f;
    HorizontalAlign align = HorizontalAlign::Start;
    VerticalAlign verticalAlign = VerticalAlign::Top;
    bool wrap = true;
    // A BCP 47 tag as the translation tables name languages: "en", "ar", "zh-CN", "es-ES" ...
    // It picks line-breaking rules, the CJK face and the direction of text without strong letters.
    std::string language = "en";

    float LineHeight() const { return size * lineSpacing; }

    bool operator==(const TextStyle&) const = default;
};

}  // namespace engine::text
