// The UI test canvas drawn through the GL backend off-screen and written as PNG, in three
// languages on a desktop window and once on a phone held upright: the pictures to look at when
// the UI's drawing changes.
//
// Sections: the labels in each language; the fixture, with the builders of the canvas (the night
// behind, the HUD and its dialog, the pause menu, the eyelids); the pixel checks; the test.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>

#include "UiTestSupport.h"
#include "engine/render/gl/GraphicsDevice.h"
#include "engine/render/gl/Image.h"
#include "engine/render/gl/RenderTarget.h"
#include "engine/render/gl/Renderer.h"

namespace engine::testing {
namespace {

// The words of one language. The tables below fill this by position, so a new field needs its text
// at the same place in each of them. The language code goes to the UI and later decides which side
// the dialog's text is expected to start on.
struct Strings {
    const char* language;
    const char* paused;
    const char* resume;
    const char* settings;
    const char* episode;
    const char* volume;
    const char* sensitivity;
    const char* frameRate;
    const char* dialog;
};

// One picture to draw. The name ends up in the test's name and in the PNG's file name; the size,
// in pixels, serves both the UI and the render target.
struct Shot {
    const char* name;
    glm::ivec2 size;
    Strings strings;
};

void PrintTo(const Shot& s, std::ostream* out) {
    *out << s.name;
}

const Strings kEnglish = {
    "en",
    "Paused",
    "Continue",
    "Settings",
    "Episode 2",
    "Volume",
    "Sensitivity",
    "Show frame rate",
    "The cellar door will not open. Something is breathing upstairs, and the key must be "
    "somewhere in the kitchen."};
const Strings kArabic = {
    "ar",
    "متوقف مؤقتاً",
    "متابعة",
    "الإعدادات",
    "الحلقة 2",
    "مستوى الصوت",
    "الحساسية",
    "إظهار معدل الإطارات",
    "باب القبو لا يريد أن يفتح. هناك شيء يتنفس في الطابق العلوي، ولا بد أن المفتاح في مكان ما في "
    "المطبخ."};
// The dialog sentence has no spaces, so reaching the two lines the test asks for means breaking
// between characters.
const Strings kJapanese = {"ja",
                           "一時停止",
                           "続ける",
                           "設定",
                           "エピソード 2",
                           "音量",
                           "感度",
                           "フレームレートを表示",
                           "地下室の扉がどうしても開かない。二階で何かが息をしている。鍵はきっと台"
                           "所のどこかにあるはずだ。"};

// Display colours of the game's interface: near-black panels that let the night show through,
// bone-white type, one dried-blood red for what is active.
constexpr Color kPanel{0.035f, 0.036f, 0.045f, 0.86f};
constexpr Color kButton{0.16f, 0.16f, 0.18f, 0.92f};
constexpr Color kInk{0.86f, 0.83f, 0.76f, 1.0f};
constexpr Color kFaint{0.56f, 0.54f, 0.50f, 1.0f};
constexpr Color kBlood{0.50f, 0.07f, 0.06f, 1.0f};

// A new device, world and UI are made for each shot. SetUp must have succeeded before BuildCanvas,
// and BuildCanvas before Render, because the canvas fills the pointers the test reads.
class ScreenshotTest : public ::testing::TestWithParam<Shot> {
  protected:
    void SetUp() override {
        RegisterTestTypes();
        gl::DeviceSettings settings;
        settings.offscreen = true;
        std::string error;
        device_ = gl::GraphicsDevice::Create(settings, error);
        // A fatal failure here ends SetUp and keeps the test body from running, so the renderer is
        // never built on a null device.
        ASSERT_TRUE(device_) << error;
        renderer_ = std::make_unique<gl::Renderer>(*device_);
        ui_ = &InstallUi(world_, GetParam().size);
        ui_->SetLanguage(GetParam().strings.language);
        // The callback captures the fixture and reaches the renderer through it, so it must not be
        // called once renderer_ is gone.
        ui_->SetTextureMaker([this](int w, int h, std::span<const std::uint8_t> rgba) {
            return renderer_->CreateTexture(w, h, rgba);
        });
    }

    // Both anchors fall on one point, which makes sizeDelta the plain size and position the offset
    // from that point to the pivot. Y grows upwards: things hung from a panel's top edge take
    // negative values.
    RectTransform& Place(GameObject& o, glm::vec2 anchor, glm::vec2 pivot, glm::vec2 position,
                         glm::vec2 size) {
        RectTransform* rt = o.AddComponent<RectTransform>();
        rt->anchorMin = rt->anchorMax = anchor;
        rt->pivot = pivot;
        rt->anchoredPosition = position;
        rt->sizeDelta = size;
        return *rt;
    }

    GameObject& Box(const std::string& name, GameObject& parent, glm::vec2 anchor,
                    glm::vec2 position, glm::vec2 size, glm::vec2 pivot = {0.5f, 0.5f}) {
        GameObject& o = world_.CreateObject(name, &parent);
        Place(o, anchor, pivot, position, size);
        return o;
    }

    // Adds no RectTransform. Callers use the object as covering its parent, and those that want
    // other edges, such as the slider's fill and the dialog's text, add their own afterwards.
    GameObject& Fill(const std::string& name, GameObject& parent) {
        return world_.CreateObject(name, &parent);
    }

    Image& Paint(GameObject& o, Color color, SpriteShape sprite = SpriteShape::Rectangle,
                 float radius = 16.0f) {
        Image* image = o.AddComponent<Image>();
        image->color = color;
        image->sprite = sprite;
        image->radius = radius;
        return *image;
    }

    // The default alignment is Start, the reading side, not the left. Arabic labels therefore
    // begin at the right without a separate layout.
    Text& Label(GameObject& o, const std::string& text, float size, Color color,
                text::HorizontalAlign align = text::HorizontalAlign::Start) {
        Text* label = o.AddComponent<Text>();
        label->text = text;
        label->fontSize = size;
        label->color = color;
        label->alignment = align;
        label->verticalAlignment = text::VerticalAlign::Middle;
        return *label;
    }

    // Tints darken a light button at rest and warm it when pressed, so a press shows on a
    // dark screen.
    Button& MenuButton(const std::string& name, GameObject& panel, float y, const std::string& text,
                       bool enabled = true) {
        // The offset y runs from the panel's top edge to the button's centre. At -172 and 80 high,
        // a button covers 132 to 212 below the top.
        GameObject& o = Box(name, panel, {0.5f, 1.0f}, {0.0f, y}, {560.0f, 80.0f});
        Button* button = o.AddComponent<Button>();
        // The tints go to the face alone, as the button's target graphic. The accent and the label
        // are separate, so their greyed colours are chosen by hand below.
        button->targetGraphic = &Paint(o, kButton, SpriteShape::RoundedRectangle, 14.0f);
        button->normalColor = {0.62f, 0.62f, 0.64f, 1.0f};
        button->pressedColor = {1.0f, 0.55f, 0.50f, 1.0f};
        button->disabledColor = {0.45f, 0.45f, 0.45f, 0.55f};
        button->interactable = enabled;
        GameObject& accent = Box("Accent", o, {0.0f, 0.5f}, {18.0f, 0.0f}, {6.0f, 40.0f});
        Paint(accent, enabled ? kBlood : Color{0.25f, 0.22f, 0.22f, 1.0f},
              SpriteShape::RoundedRectangle, 3.0f);
        Label(Fill("Label", o), text, 38.0f, enabled ? kInk : Color{0.42f, 0.41f, 0.39f, 1.0f},
              text::HorizontalAlign::Center);
        return *button;
    }

    Slider& MenuSlider(const std::string& name, GameObject& panel, float y, const std::string& text,
                       float min, float max, bool whole, float value) {
        // The row is 84 high: the caption takes the top 40, and the slider, 36 high and centred 18
        // above the bottom, takes the lowest 36. That leaves a gap of 8.
        GameObject& row = Box(name + "Row", panel, {0.5f, 1.0f}, {0.0f, y}, {560.0f, 84.0f});
        GameObject& caption =
            Box("Caption", row, {0.5f, 1.0f}, {0.0f, 0.0f}, {560.0f, 40.0f}, {0.5f, 1.0f});
        Label(caption, text, 30.0f, kFaint);
        // The number shares the caption's rectangle but is aligned to the End, so name and number
        // sit at opposite ends in either reading direction. It stays empty until the value is
        // known below.
        valueLabels_.push_back(
            &Label(Fill("Value", caption), "", 30.0f, kInk, text::HorizontalAlign::End));
        GameObject& o = Box(name, row, {0.5f, 0.0f}, {0.0f, 18.0f}, {560.0f, 36.0f});
        // 20 shorter than the slider at each end. The handle is 34 wide, so centred on the track's
        // left end it overhangs by 17 and stays inside the slider.
        GameObject& track = Box("Track", o, {0.5f, 0.5f}, {0.0f, 0.0f}, {520.0f, 10.0f});
        Paint(track, {0.20f, 0.20f, 0.23f, 1.0f}, SpriteShape::RoundedRectangle, 5.0f);
        GameObject& fill = Fill("Fill", track);
        Paint(fill, kBlood, SpriteShape::RoundedRectangle, 5.0f);
        RectTransform* fillRect = fill.AddComponent<RectTransform>();
        // Anchored to the track's left edge from bottom to top with no extra size: the fill starts
        // with the track's height and no width.
        fillRect->anchorMin = {0.0f, 0.0f};
        fillRect->anchorMax = {0.0f, 1.0f};
        fillRect->sizeDelta = {0.0f, 0.0f};
        GameObject& handle = Box("Handle", track, {0.0f, 0.5f}, {0.0f, 0.0f}, {34.0f, 34.0f});
        Slider* slider = o.AddComponent<Slider>();
        slider->minValue = min;
        slider->maxValue = max;
        slider->wholeNumbers = whole;
        slider->fillRect = fillRect;
        slider->handleRect = handle.GetComponent<RectTransform>();
        slider->targetGraphic = &Paint(handle, kInk, SpriteShape::Circle);
        // Set last, once the range, the whole-number flag and both rectangles are in place, so
        // that the value meets a finished slider.
        slider->SetValue(value);
        // back() is the label pushed above for this same slider. The text is written once and
        // doesn't follow later changes. A fraction is shown as a rounded percentage, so 0.65 gives
        // "65%" even if the float product falls slightly short of 65.
        valueLabels_.back()->text =
            whole ? fmt::format("{}", value) : fmt::format("{}%", std::lround(value * 100));
        return *slider;
    }

    // The pause menu over a moonlit room, the HUD's crosshair and interact button, the eyes
    // half-closed at the edges, and a dialog line at the bottom.
    void BuildCanvas() {
        const Strings& s = GetParam().strings;
        GameObject& night = world_.CreateObject("Night");
        // Sort orders stack the canvases: the night at -10, the HUD at its default, the pause menu
        // at 10 and the eyelids at 20 on top.
        night.AddComponent<Canvas>()->sortOrder = -10;
        Paint(Fill("Dark", night), {0.024f, 0.026f, 0.034f, 1.0f});
        // Shares its anchor with the window below, so the glow stays centred on the window
        // whatever the picture's shape.
        Paint(Box("Moonlight", night, {0.72f, 0.62f}, {0.0f, 0.0f}, {1500.0f, 1300.0f}),
              {0.20f, 0.24f, 0.33f, 0.55f}, SpriteShape::Glow);
        GameObject& window = Box("Window", night, {0.72f, 0.62f}, {0.0f, 0.0f}, {240.0f, 360.0f});
        Paint(window, {0.30f, 0.36f, 0.46f, 0.22f});
        // One bar spans the window's height and the other its width; together they make a cross.
        for (const glm::vec2 bar : {glm::vec2(12.0f, 360.0f), glm::vec2(240.0f, 12.0f)})
            Paint(Box("Mullion", window, {0.5f, 0.5f}, {0.0f, 0.0f}, bar),
                  {0.02f, 0.02f, 0.03f, 0.9f});
        Image& shade =
            Paint(Box("Shade", night, {0.5f, 0.0f}, {0.0f, 0.0f}, {4000.0f, 700.0f}, {0.5f, 0.0f}),
                  {0.0f, 0.0f, 0.0f, 0.8f}, SpriteShape::VerticalGradient);
        shade.flipVertical = true;

        GameObject& hud = world_.CreateObject("HUD");
        hud.AddComponent<Canvas>();
        GameObject& dot = Box("Crosshair", hud, {0.5f, 0.5f}, {0.0f, 0.0f}, {22.0f, 22.0f});
        Paint(dot, {0.35f, 0.95f, 0.45f, 1.0f}, SpriteShape::CrosshairDot);
        GameObject& interact =
            Box("Interact", hud, {1.0f, 0.0f}, {-150.0f, 420.0f}, {150.0f, 150.0f});
        Paint(Box("Halo", interact, {0.5f, 0.5f}, {0.0f, 0.0f}, {260.0f, 260.0f}),
              {0.85f, 0.80f, 0.70f, 0.18f}, SpriteShape::Glow);
        Paint(interact, {0.0f, 0.0f, 0.0f, 0.45f}, SpriteShape::Circle);
        Image& ring =
            Paint(Fill("Ring", interact), {0.86f, 0.83f, 0.76f, 0.85f}, SpriteShape::Ring);
        ring.thickness = 5.0f;
        Paint(Box("Hand", interact, {0.5f, 0.5f}, {0.0f, 0.0f}, {34.0f, 34.0f}), kInk,
              SpriteShape::Circle);
        // The ring takes the tint, not the dark disc the button sits on.
        interact.AddComponent<Button>()->targetGraphic = &ring;

        // The pivot is on the bottom edge, so when the height is set from the text below, the
        // dialog grows upwards and stays 56 above the screen's bottom. The 200 here is just a
        // starting height.
        GameObject& dialog =
            Box("Dialog", hud, {0.5f, 0.0f}, {0.0f, 56.0f}, {1000.0f, 200.0f}, {0.5f, 0.0f});
        Paint(dialog, {0.015f, 0.015f, 0.02f, 0.80f}, SpriteShape::RoundedRectangle, 20.0f);
        Paint(Box("Rule", dialog, {0.5f, 1.0f}, {0.0f, -1.0f}, {920.0f, 2.0f}),
              {0.5f, 0.07f, 0.06f, 0.8f});
        GameObject& line = Fill("Text", dialog);
        RectTransform* lineRect = line.AddComponent<RectTransform>();
        lineRect->anchorMin = {0.0f, 0.0f};
        lineRect->anchorMax = {1.0f, 1.0f};
        // Stretched anchors with a negative size inset the text by 34 on each side, leaving 1000 -
        // 68 = 932 for a line. This has to be set before the preferred height is asked for, as the
        // number of lines depends on the width.
        lineRect->sizeDelta = {-2 * kDialogMargin, -2 * kDialogMargin};
        dialogText_ = &Label(line, s.dialog, 41.0f, kInk);
        // The panel's height follows its text, as the game's dialog does.
        dialog.GetComponent<RectTransform>()->SetHeight(dialogText_->PreferredHeight() +
                                                        2 * kDialogMargin);

        GameObject& pause = world_.CreateObject("Pause");
        pause.AddComponent<Canvas>()->sortOrder = 10;
        GameObject& panel =
            Box("Panel", pause, {0.0f, 1.0f}, {80.0f, -70.0f}, {640.0f, 670.0f}, {0.0f, 1.0f});
        Paint(panel, kPanel, SpriteShape::RoundedRectangle, 26.0f);
        GameObject& title =
            Box("Title", panel, {0.5f, 1.0f}, {0.0f, -34.0f}, {560.0f, 64.0f}, {0.5f, 1.0f});
        Label(title, s.paused, 52.0f, kInk);
        Paint(Box("Rule", panel, {0.5f, 1.0f}, {0.0f, -116.0f}, {560.0f, 2.0f}),
              {0.5f, 0.07f, 0.06f, 0.7f});
        // The three buttons are 92 apart and 80 high, which leaves 12 between them.
        MenuButton("Resume", panel, -172.0f, s.resume);
        // Kept so the test can press it; Resume stays at rest for comparison.
        pressed_ = &MenuButton("Settings", panel, -264.0f, s.settings);
        MenuButton("Episode2", panel, -356.0f, s.episode, false);
        MenuSlider("Volume", panel, -450.0f, s.volume, 0.0f, 1.0f, false, 0.65f);
        MenuSlider("Sensitivity", panel, -536.0f, s.sensitivity, 1.0f, 12.0f, true, 7.0f);

        // Covers 590 to 650 below the panel's top: 12 under the sensitivity row, and 20 above the
        // bottom of the 670-high panel.
        GameObject& row =
            Box("FrameRateRow", panel, {0.5f, 1.0f}, {0.0f, -620.0f}, {560.0f, 60.0f});
        GameObject& box = Box("FrameRate", row, {0.0f, 0.5f}, {30.0f, 0.0f}, {52.0f, 52.0f});
        Toggle* toggle = box.AddComponent<Toggle>();
        toggle->targetGraphic = &Paint(box, kButton, SpriteShape::RoundedRectangle, 10.0f);
        toggle->graphic = &Paint(Box("Check", box, {0.5f, 0.5f}, {0.0f, 0.0f}, {28.0f, 28.0f}),
                                 {0.70f, 0.12f, 0.10f, 1.0f}, SpriteShape::RoundedRectangle, 6.0f);
        // Switched on after the check mark has been assigned, so the toggle already has the
        // graphic that shows its state.
        toggle->SetIsOn(true);
        GameObject& caption = Box("Caption", row, {0.5f, 0.5f}, {40.0f, 0.0f}, {460.0f, 60.0f});
        Label(caption, s.frameRate, 32.0f, kFaint);

        GameObject& eyes = world_.CreateObject("Eyes");
        eyes.AddComponent<Canvas>()->sortOrder = 20;
        // Anchor and pivot lie on the same screen edge, so scaling the lid to 0.16 shrinks it
        // towards that edge: about 90 of its 560 units remain. One shape serves both lids, flipped
        // for the lower.
        for (bool lower : {false, true}) {
            GameObject& lid = Box(lower ? "Lower" : "Upper", eyes, {0.5f, lower ? 0.0f : 1.0f},
                                  {0.0f, 0.0f}, {4000.0f, 560.0f}, {0.5f, lower ? 0.0f : 1.0f});
            Image& skin = Paint(lid, {0.012f, 0.008f, 0.008f, 1.0f}, SpriteShape::Eyelid);
            skin.flipVertical = lower;
            // The lids lie on the topmost canvas and must not take presses meant for the menu
            // underneath.
            skin.raycastTarget = false;
            lid.transform().SetLocalScale({1.0f, 0.16f, 1.0f});
        }
        // Runs one frame over the finished canvas before the test asks for rectangles or pixels.
        world_.Step(1.0 / 60);
        world_.EndFrame();
    }

    gl::Image Render() {
        const glm::ivec2 size = GetParam().size;
        // Nothing but the overlay is filled in, so the picture holds the UI alone. The target has
        // the same size the UI was given, which lets screen rectangles index pixels directly.
        gl::RenderFrame frame;
        ui_->BuildOverlay(frame.overlay, size);
        gl::RenderTarget target(size.x, size.y);
        renderer_->Render(frame, target);
        // The target is local and dies on return, so its pixels are read out first.
        return target.Read();
    }

    // Shared by the layout and the test, which derives the text's width from it again.
    static constexpr float kDialogMargin = 34.0f;
    // Members are destroyed in reverse order: the world goes first, then the renderer, and last
    // the device the renderer was built on.
    std::unique_ptr<gl::GraphicsDevice> device_;
    std::unique_ptr<gl::Renderer> renderer_;
    World world_{1};
    UiSystem* ui_ = nullptr;
    // This pointer and the ones below are borrowed from components in the world and are filled by
    // BuildCanvas.
    Text* dialogText_ = nullptr;
    Button* pressed_ = nullptr;
    std::vector<Text*> valueLabels_;
};

// The mean colour over a rectangle of pixels, 0-255 a channel.
glm::dvec3 Mean(const gl::Image& image, const Rect& r) {
    glm::dvec3 sum{0.0};
    int count = 0;
    // The rectangle is cut to the image and its far edges are excluded. If nothing is left, the
    // sum is still zero and is returned without dividing.
    for (int y = std::max(0, int(r.min.y)); y < std::min(image.height, int(r.max.y)); ++y)
        for (int x = std::max(0, int(r.min.x)); x < std::min(image.width, int(r.max.x)); ++x) {
            sum += glm::dvec3(glm::vec3(image.At(x, y)));
            ++count;
        }
    return count ? sum / double(count) : sum;
}

double Brightness(const gl::Image& image, const Rect& r) {
    const glm::dvec3 m = Mean(image, r);
    return (m.x + m.y + m.z) / 3.0;
}

// A patch of a button's face between its accent and its label.
Rect Face(const Rect& button) {
    const glm::vec2 size = button.size();
    // On a 560-wide button the patch runs from about 45 to 101. The accent ends at 21 and the
    // label is centred, so neither should colour the mean. Vertically it keeps to the middle 40
    // percent, away from the rounded corners.
    return {button.min + size * glm::vec2(0.08f, 0.3f), button.min + size * glm::vec2(0.18f, 0.7f)};
}

// The horizontal extent of the bright (text) pixels inside a rectangle.
std::pair<int, int> InkSpan(const gl::Image& image, const Rect& r) {
    // The starting values are crossed on purpose: with no bright pixel, left stays at the image's
    // width and right at -1, which the caller detects as left not below right. Unlike Mean, this
    // doesn't cut the rectangle, so it must lie within the image.
    int left = image.width, right = -1;
    for (int y = int(r.min.y); y < int(r.max.y); ++y)
        for (int x = int(r.min.x); x < int(r.max.x); ++x) {
            const glm::u8vec4 p = image.At(x, y);
            // The channels are promoted to int before adding, so the sum can't wrap. The ink
            // colour averages about 208 and the dialog's panel is almost black, so 150 keeps the
            // strokes and drops their faint edges.
            if ((p.x + p.y + p.z) / 3 > 150) {
                left = std::min(left, x);
                right = std::max(right, x);
            }
        }
    return {left, right};
}

INSTANTIATE_TEST_SUITE_P(Canvas, ScreenshotTest,
                         ::testing::Values(Shot{"desktop_en", {1280, 720}, kEnglish},
                                           Shot{"desktop_ar", {1280, 720}, kArabic},
                                           Shot{"desktop_ja", {1280, 720}, kJapanese},
                                           Shot{"portrait_en", {1080, 1920}, kEnglish}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_P(ScreenshotTest, DrawsTheTestCanvas) {
    BuildCanvas();
    // Held down, so it shows pressed.
    ASSERT_TRUE(ui_->PointerDown(9, ui_->ScreenRectOf(pressed_->gameObject()).center()));
    // No frame is stepped after the press, so the pressed tint has to show in the very next
    // overlay.
    const gl::Image image = Render();
    // Written before the pixel checks, so a failing check still leaves a picture to look at.
    ASSERT_TRUE(gl::WritePng(
        image, std::string(VORGATHA_TEST_OUTPUT_DIR) + "/ui_canvas_" + GetParam().name + ".png"));

    const auto rectOf = [&](const char* path) { return ui_->ScreenRectOf(*world_.FindPath(path)); };
    // A dark picture: the night shows through the panels.
    EXPECT_LT(Brightness(image, {{0.0f, 0.0f}, glm::vec2(GetParam().size)}), 40.0);
    // The pressed button warms to red, the greyed one sinks into the panel.
    const glm::dvec3 normal = Mean(image, Face(rectOf("/Pause/Panel/Resume")));
    const glm::dvec3 pressed = Mean(image, Face(rectOf("/Pause/Panel/Settings")));
    const glm::dvec3 greyed = Mean(image, Face(rectOf("/Pause/Panel/Episode2")));
    // Red minus green measures warmth rather than brightness: the resting tint has equal red and
    // green, while the pressed one has 1.0 against 0.55.
    EXPECT_GT(pressed.x - pressed.y, normal.x - normal.y + 8.0);
    // These are sums of three channels, so 12 means an average of 4 per channel.
    EXPECT_LT(greyed.x + greyed.y + greyed.z, normal.x + normal.y + normal.z - 12.0);

    // The dialog's text starts at the reading side's edge: the left in English and Japanese,
    // the right in Arabic.
    const Rect text = rectOf("/HUD/Dialog/Text");
    const auto [left, right] = InkSpan(image, text);
    ASSERT_LT(left, right) << "no text drawn in the dialog";
    // Pixels per layout unit: the text is 932 units wide, so 466 pixels would give 0.5 and turn
    // the 6-unit tolerance into 3 pixels. The slack covers the space glyphs leave at their sides.
    const float scale = text.width() / (1000.0f - 2 * kDialogMargin);
    if (std::string(GetParam().strings.language) == "ar")
        EXPECT_NEAR(right, text.max.x, 6.0f * scale);
    else
        EXPECT_NEAR(left, text.min.x, 6.0f * scale);
    // Two lines at 1.2 times the font size come to 98.4, so a dialog that failed to wrap would
    // fall short.
    EXPECT_GE(dialogText_->PreferredHeight(), 2 * 41.0f * 1.2f);
}

}  // namespace
}  // namespace engine::testing
