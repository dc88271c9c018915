/*
 * Turns a label's fields into the style the text engine lays out with, and measures the label by
 * placing it on the current screen size and asking for the text's height at that width.
 */
#include "engine/ui/Text.h"

#include <stdexcept>

#include "engine/core/World.h"
#include "engine/text/TextSystem.h"
#include "engine/ui/UiLayout.h"
#include "engine/ui/UiSystem.h"

namespace engine {

text::TextStyle Text::Style(const std::string& language) const {
    text::TextStyle style;
    style.size = fontSize;
    style.lineSpacing = lineSpacing;
    style.align = alignment;
    style.verticalAlign = verticalAlignment;
    style.wrap = wrap;
    style.language = language;
    return style;
}

float Text::PreferredHeight() const {
    UiSystem* ui = attached() ? world().GetSystem<UiSystem>() : nullptr;
    if (!ui)
        throw std::logic_error("a label's preferred height needs the UI system: install it first");
    // Placed afresh on each call, so changed anchors or parents count at once.
    const float width = PlaceObject(gameObject(), glm::vec2(ui->screenSize())).rect.width();
    return ui->text().PreferredHeight(text, Style(ui->language()), width);
}

}  // namespace engine
