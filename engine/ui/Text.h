#pragma once
// A label. Its text is UTF-8 in logical order, as the translation tables hold it; the text engine
// shapes, reorders and breaks it in the UI system's current language, so the same label reads
// right to left in Arabic and breaks between words in Thai without knowing either. Sizes are in
// canvas units: the label keeps its line breaks whatever the screen.

#include <string>

#include "engine/core/Color.h"
#include "engine/core/Component.h"
#include "engine/text/TextStyle.h"

namespace engine {

class Text final : public Component {
  public:
    std::string text;
    float fontSize = 32.0f;
    Color color = Color::White();
    // Start and End follow each paragraph's direction (see engine/text/TextStyle.h).
    text::HorizontalAlign alignment = text::HorizontalAlign::Start;
    text::VerticalAlign verticalAlignment = text::VerticalAlign::Top;
    bool wrap = true;
    float lineSpacing = 1.2f;

    void SetText(std::string value) { text = std::move(value); }

    text::TextStyle Style(const std::string& language) const;
    // The height the text needs at the label's current width, in canvas units: whole lines of
    // fontSize x lineSpacing each, 0 for no text. Throws std::logic_error in a world without a
    // UI system.
    float PreferredHeight() const;
};

}  // namespace engine
