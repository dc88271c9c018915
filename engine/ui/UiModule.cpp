/*
 * Describes the UI components to the type registry, with their fields and operations under string
 * names, and adds a UiSystem to a world. RegisterUiTypes fills the one registry that
 * TypeRegistry::Get returns, while each InstallUi call works on the world it is given, so neither
 * step hands data to the other. The two InstallUi forms differ in who owns the text system: the
 * caller, or the UiSystem itself. Install before any canvas is switched on, since canvases look
 * for the system then.
 */
#include "engine/ui/UiModule.h"

#include <memory>

#include "engine/core/TypeRegistry.h"
#include "engine/core/World.h"
#include "engine/text/TextSystem.h"
#include "engine/ui/ActiveSwitch.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/FrameRateCounter.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/UprightPosition.h"

namespace engine {

void RegisterUiTypes() {
    auto& registry = TypeRegistry::Get();
    // Canvas stands for the whole set: it is registered in the same pass as everything below, so
    // finding it means an earlier call has been here, and this one returns before registering
    // anything twice. A type added to this function needs no check of its own.
    if (registry.Find(std::type_index(typeid(Canvas)))) return;

    // The strings are separate from the C++ identifiers, so renaming an enumerator in code need
    // not change the name that scene files use for it.
    registry.Enum<SpriteShape>("SpriteShape",
                               {{"Rectangle", SpriteShape::Rectangle},
                                {"RoundedRectangle", SpriteShape::RoundedRectangle},
                                {"Circle", SpriteShape::Circle},
                                {"Ring", SpriteShape::Ring},
                                {"Glow", SpriteShape::Glow},
                                {"CrosshairDot", SpriteShape::CrosshairDot},
                                {"Eyelid", SpriteShape::Eyelid},
                                {"VerticalGradient", SpriteShape::VerticalGradient}});
    registry.Enum<text::HorizontalAlign>("HorizontalAlign",
                                         {{"Start", text::HorizontalAlign::Start},
                                          {"Center", text::HorizontalAlign::Center},
                                          {"End", text::HorizontalAlign::End},
                                          {"Left", text::HorizontalAlign::Left},
                                          {"Right", text::HorizontalAlign::Right}});
    registry.Enum<text::VerticalAlign>("VerticalAlign", {{"Top", text::VerticalAlign::Top},
                                                         {"Middle", text::VerticalAlign::Middle},
                                                         {"Bottom", text::VerticalAlign::Bottom}});

    registry.Class<Canvas>("Canvas")
        .Field("sortOrder", &Canvas::sortOrder)
        .Field("referenceResolution", &Canvas::referenceResolution)
        .Field("matchWidthOrHeight", &Canvas::matchWidthOrHeight);
    registry.Class<RectTransform>("RectTransform")
        .Field("anchorMin", &RectTransform::anchorMin)
        .Field("anchorMax", &RectTransform::anchorMax)
        .Field("pivot", &RectTransform::pivot)
        .Field("anchoredPosition", &RectTransform::anchoredPosition)
        .Field("sizeDelta", &RectTransform::sizeDelta);
    registry.Class<UprightPosition>("UprightPosition")
        .Field("anchoredPosition", &UprightPosition::anchoredPosition);
    registry.Class<Image>("Image")
        .Field("color", &Image::color)
        .Field("sprite", &Image::sprite)
        .Field("radius", &Image::radius)
        .Field("thickness", &Image::thickness)
        .Field("flipVertical", &Image::flipVertical)
        .Field("raycastTarget", &Image::raycastTarget);
    registry.Class<Text>("Text")
        .Field("text", &Text::text)
        .Field("fontSize", &Text::fontSize)
        .Field("color", &Text::color)
        .Field("alignment", &Text::alignment)
        .Field("verticalAlignment", &Text::verticalAlignment)
        .Field("wrap", &Text::wrap)
        .Field("lineSpacing", &Text::lineSpacing)
        .Op("SetText", &Text::SetText);
    registry.Class<CanvasGroup>("CanvasGroup")
        .Field("alpha", &CanvasGroup::alpha)
        .Field("interactable", &CanvasGroup::interactable)
        .Field("blocksRaycasts", &CanvasGroup::blocksRaycasts);

    // Registered ahead of Button, Slider and Toggle, which name it as their Base and list just
    // what they add, so a field put here is not repeated in those three.
    registry.Class<Selectable>("Selectable")
        .Field("interactable", &Selectable::interactable)
        .Field("targetGraphic", &Selectable::targetGraphic)
        .Field("normalColor", &Selectable::normalColor)
        .Field("pressedColor", &Selectable::pressedColor)
        .Field("selectedColor", &Selectable::selectedColor)
        .Field("disabledColor", &Selectable::disabledColor)
        .Op("SetInteractable", &Selectable::SetInteractable);
    registry.Class<Button>("Button").Base<Selectable>().Field("onClick", &Button::onClick);
    // The name "value" is bound to the member value_, so the field refers straight to the stored
    // number, while SetValue is offered beside it as an operation. Toggle pairs isOn_ with SetIsOn
    // in the same way.
    registry.Class<Slider>("Slider")
        .Base<Selectable>()
        .Field("minValue", &Slider::minValue)
        .Field("maxValue", &Slider::maxValue)
        .Field("wholeNumbers", &Slider::wholeNumbers)
        .Field("value", &Slider::value_)
        .Field("fillRect", &Slider::fillRect)
        .Field("handleRect", &Slider::handleRect)
        .Field("onValueChanged", &Slider::onValueChanged)
        .Op("SetValue", &Slider::SetValue);
    registry.Class<Toggle>("Toggle")
        .Base<Selectable>()
        .Field("isOn", &Toggle::isOn_)
        .Field("graphic", &Toggle::graphic)
        .Field("onValueChanged", &Toggle::onValueChanged)
        .Op("SetIsOn", &Toggle::SetIsOn);
    registry.Class<FrameRateCounter>("FrameRateCounter")
        .Field("interval", &FrameRateCounter::interval);
    registry.Class<ActiveSwitch>("ActiveSwitch").Op("SetActive", &ActiveSwitch::SetActive);
}

// The system keeps a plain reference to the text system, so ownership stays with the caller.
UiSystem& InstallUi(World& world, text::TextSystem& text, glm::ivec2 screenSize) {
    return world.AddSystem<UiSystem>(world, text, screenSize);
}

UiSystem& InstallUi(World& world, glm::ivec2 screenSize) {
    // One page holds the game's labels in every language at the sizes it uses, and one page is
    // all the overlay can show.
    text::TextSystemOptions options;
    options.atlasPageSize = 2048;
    // The text system is handed over as a unique_ptr that the UiSystem keeps, so it lives as long
    // as that system and the caller has nothing to hold on to.
    return world.AddSystem<UiSystem>(world, std::make_unique<text::TextSystem>(options),
                                     screenSize);
}

}  // namespace engine
