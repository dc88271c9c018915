/*
 * Builds a full-screen advert out of ordinary UI objects while the advert service reports one
 * showing, and removes it afterwards. Closing goes through the service: the button calls
 * HouseAdvert::Close, the service ends the advert, and HouseAdvertScreen sees that in OnLateFrame
 * and destroys the objects. The button's handler therefore never destroys the screen it belongs
 * to.
 */
#include "app/HouseAdvert.h"

#include "engine/core/TypeRegistry.h"
#include "engine/core/World.h"
#include "engine/services/PlatformServices.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace app {

// The operation name here is the one Build hands to the button, and the term is the one Build
// looks up, so each pair must be changed together.
void HouseAdvert::Register() {
    // The advert screen it closes is built in code, so its text is declared here.
    engine::TypeRegistry::Get()
        .Class<HouseAdvert>("HouseAdvert")
        .Op("Close", &HouseAdvert::Close)
        .UsesTerm("adverttext");
}

void HouseAdvert::Close() {
    // In a world without platform services there is no advert to close, and the call does nothing.
    if (auto* services = engine::services::PlatformServices::Of(world()))
        services->adverts().CloseShowing();
}

namespace {

// With equal anchors the object sits at that point of its parent and size is its real size. With
// anchors {0, 0} and {1, 1} it stretches with the parent, and a size of zero means it fills it
// exactly.
engine::GameObject& Panel(engine::World& world, const char* name, engine::GameObject& parent,
                          glm::vec2 anchorMin, glm::vec2 anchorMax, glm::vec2 size) {
    engine::GameObject& o = world.CreateObject(name, &parent);
    auto* rect = o.AddComponent<engine::RectTransform>();
    rect->anchorMin = anchorMin;
    rect->anchorMax = anchorMax;
    rect->sizeDelta = size;
    return o;
}

engine::Text& Label(engine::GameObject& o, const std::string& text, float size,
                    engine::Color color) {
    auto* label = o.AddComponent<engine::Text>();
    label->text = text;
    label->fontSize = size;
    label->color = color;
    label->alignment = engine::text::HorizontalAlign::Center;
    label->verticalAlignment = engine::text::VerticalAlign::Middle;
    return *label;
}

}  // namespace

// The closer component sits on the root, so the button's target lives exactly as long as the
// screen. The term is looked up once, here, so the text keeps the language it was built in.
void HouseAdvertScreen::Build(engine::World& world) {
    auto& translations = services_.translations();
    engine::GameObject& root = world.CreateObject("Advert");
    auto* canvas = root.AddComponent<engine::Canvas>();
    canvas->sortOrder = 1000;
    root.AddComponent<engine::RectTransform>();
    auto* closer = root.AddComponent<HouseAdvert>();

    engine::GameObject& back = Panel(world, "Background", root, {0, 0}, {1, 1}, {0, 0});
    back.AddComponent<engine::Image>()->color = {0.02f, 0.015f, 0.02f, 0.97f};
    auto* glow = Panel(world, "Glow", root, {0.5f, 0.5f}, {0.5f, 0.5f}, {1400, 900})
                     .AddComponent<engine::Image>();
    glow->sprite = engine::SpriteShape::Glow;
    glow->color = {0.45f, 0.08f, 0.06f, 0.55f};
    Label(Panel(world, "Title", root, {0.5f, 0.62f}, {0.5f, 0.62f}, {1600, 200}), "VORGATHA", 150,
          {0.86f, 0.80f, 0.72f, 1.0f});
    Label(Panel(world, "Text", root, {0.5f, 0.44f}, {0.5f, 0.44f}, {1400, 160}),
          translations.Lookup("adverttext"), 48, {0.75f, 0.70f, 0.64f, 1.0f});

    engine::GameObject& close = Panel(world, "Close", root, {1, 1}, {1, 1}, {120, 120});
    // The anchor is the top right corner, so negative offsets move the button left and down into
    // the screen.
    close.GetComponent<engine::RectTransform>()->anchoredPosition = {-90, -90};
    auto* disc = close.AddComponent<engine::Image>();
    disc->sprite = engine::SpriteShape::Circle;
    disc->color = {0.15f, 0.13f, 0.13f, 0.9f};
    close.AddComponent<engine::Button>()->onClick.Add(*closer, "Close");
    Label(Panel(world, "Cross", close, {0, 0}, {1, 1}, {0, 0}), "✕", 64, {0.9f, 0.86f, 0.8f, 1.0f});
    screen_ = &root;
}

// Acts only when the service and screen_ disagree, so the screen is built once per showing and not
// every frame. If a scene change takes the objects away while an advert still shows, the reference
// is empty and the screen is built again.
void HouseAdvertScreen::OnLateFrame(engine::World& world) {
    const bool showing = services_.adverts().Showing();
    if (showing && !screen_) Build(world);
    if (!showing && screen_) {
        // The object is destroyed through the reference before that is cleared. An empty reference
        // is what lets the next advert build its own screen.
        world.Destroy(*screen_);
        screen_.Reset();
    }
}

}  // namespace app
