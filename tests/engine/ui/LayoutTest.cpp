#include <cmath>

#include "UiTestSupport.h"
#include "engine/ui/UprightPosition.h"

namespace engine::testing {
namespace {

void ExpectRect(const Rect& actual, glm::vec2 min, glm::vec2 max) {
    EXPECT_NEAR(actual.min.x, min.x, 0.01f);
    EXPECT_NEAR(actual.min.y, min.y, 0.01f);
    EXPECT_NEAR(actual.max.x, max.x, 0.01f);
    EXPECT_NEAR(actual.max.y, max.y, 0.01f);
}

struct ScaleCase {
    const char* name;
    glm::ivec2 screen;
    float match;
    float scale;
};

void PrintTo(const ScaleCase& c, std::ostream* out) {
    *out << c.name;
}

class CanvasScaleTest : public UiTest, public ::testing::WithParamInterface<ScaleCase> {};

// Against the 1920 x 1080 reference: a phone on its side and a 16:9 window keep the proportions
// whatever the match; a phone held upright is where the match decides.
INSTANTIATE_TEST_SUITE_P(
    Screens, CanvasScaleTest,
    ::testing::Values(ScaleCase{"PortraitWidth", {1080, 1920}, 0.0f, 0.5625f},
                      ScaleCase{"PortraitBalanced", {1080, 1920}, 0.5f, 1.0f},
                      ScaleCase{"PortraitHeight", {1080, 1920}, 1.0f, 1920.0f / 1080.0f},
                      ScaleCase{"LandscapeWidth", {1920, 1080}, 0.0f, 1.0f},
                      ScaleCase{"LandscapeHeight", {1920, 1080}, 1.0f, 1.0f},
                      ScaleCase{"DesktopWidth", {1280, 720}, 0.0f, 2.0f / 3.0f},
                      ScaleCase{"DesktopBalanced", {1280, 720}, 0.5f, 2.0f / 3.0f}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_P(CanvasScaleTest, BottomButtonAndInsetPanelFollowTheScale) {
    const ScaleCase& c = GetParam();
    ui->SetScreenSize(c.screen);
    GameObject& canvas = MakeCanvas("HUD");
    canvas.GetComponent<Canvas>()->matchWidthOrHeight = c.match;
    const glm::vec2 screen(c.screen);
    EXPECT_NEAR(canvas.GetComponent<Canvas>()->ScaleFor(screen), c.scale, 1e-5f);
    const glm::vec2 units = screen / c.scale;

    // Pinned to the bottom centre, 80 units up.
    GameObject& button = MakeBox("Interact", canvas, {0.0f, 80.0f}, {400.0f, 120.0f});
    auto* rt = button.GetComponent<RectTransform>();
    rt->anchorMin = rt->anchorMax = {0.5f, 0.0f};
    rt->pivot = {0.5f, 0.0f};
    ExpectRect(ui->ScreenRectOf(button), {screen.x / 2 - 200 * c.scale, screen.y - 200 * c.scale},
               {screen.x / 2 + 200 * c.scale, screen.y - 80 * c.scale});
    ExpectRect(rt->rect(), {-200.0f, 0.0f}, {200.0f, 120.0f});

    // Stretched over the canvas with 50 units of margin on every side.
    GameObject& panel = MakeBox("Note", canvas, {0.0f, 0.0f}, {-100.0f, -100.0f});
    panel.GetComponent<RectTransform>()->anchorMin = {0.0f, 0.0f};
    panel.GetComponent<RectTransform>()->anchorMax = {1.0f, 1.0f};
    ExpectRect(ui->ScreenRectOf(panel), glm::vec2(50 * c.scale), screen - 50 * c.scale);
    EXPECT_NEAR(panel.GetComponent<RectTransform>()->width(), units.x - 100.0f, 0.01f);
}

TEST_F(UiTest, PivotAnchorsAndNestingPlaceRectangles) {
    GameObject& canvas = MakeCanvas("Menu");
    // Top-right corner, pivot at its own top-right: the anchored position is an inset.
    GameObject& corner = MakeBox("Close", canvas, {-20.0f, -30.0f}, {100.0f, 60.0f});
    auto* rt = corner.GetComponent<RectTransform>();
    rt->anchorMin = rt->anchorMax = rt->pivot = {1.0f, 1.0f};
    ExpectRect(ui->ScreenRectOf(corner), {1800.0f, 30.0f}, {1900.0f, 90.0f});

    // Children place against their parent's rectangle; an object without a RectTransform
    // fills its parent.
    GameObject& panel = MakeBox("Panel", canvas, {-460.0f, 240.0f}, {800.0f, 400.0f});
    GameObject& filler = world.CreateObject("Filler", &panel);
    GameObject& line = MakeBox("Line", filler, {0.0f, 0.0f}, {-40.0f, 50.0f});
    line.GetComponent<RectTransform>()->anchorMin = {0.0f, 1.0f};
    line.GetComponent<RectTransform>()->anchorMax = {1.0f, 1.0f};
    line.GetComponent<RectTransform>()->pivot = {0.5f, 1.0f};
    ExpectRect(ui->ScreenRectOf(filler), {100.0f, 100.0f}, {900.0f, 500.0f});
    ExpectRect(ui->ScreenRectOf(line), {120.0f, 100.0f}, {880.0f, 150.0f});
}

// Two panels side by side on a wide screen stack on one held upright; whatever lies inside them
// moves with them, and the upright place counts only while its component is on.
TEST_F(UiTest, PanelsBesideEachOtherStackOnAScreenHeldUpright) {
    GameObject& canvas = MakeCanvas("Pause");
    GameObject& menu = MakeBox("Menu", canvas, {-250.0f, 0.0f}, {400.0f, 600.0f});
    menu.AddComponent<UprightPosition>()->anchoredPosition = {0.0f, 300.0f};
    GameObject& card = MakeBox("Card", canvas, {250.0f, 0.0f}, {400.0f, 400.0f});
    UprightPosition* below = card.AddComponent<UprightPosition>();
    below->anchoredPosition = {0.0f, -250.0f};
    GameObject& label = MakeBox("Label", card, {0.0f, 150.0f}, {300.0f, 50.0f});

    ExpectRect(ui->ScreenRectOf(menu), {510.0f, 240.0f}, {910.0f, 840.0f});
    ExpectRect(ui->ScreenRectOf(card), {1010.0f, 340.0f}, {1410.0f, 740.0f});

    // 1080 x 1920 shows the reference layout at scale 1.
    ui->SetScreenSize({1080, 1920});
    ExpectRect(ui->ScreenRectOf(menu), {340.0f, 360.0f}, {740.0f, 960.0f});
    ExpectRect(ui->ScreenRectOf(card), {340.0f, 1010.0f}, {740.0f, 1410.0f});
    ExpectRect(ui->ScreenRectOf(label), {390.0f, 1035.0f}, {690.0f, 1085.0f});
    EXPECT_LT(ui->ScreenRectOf(menu).max.y, ui->ScreenRectOf(card).min.y);

    below->SetEnabled(false);
    ExpectRect(ui->ScreenRectOf(card), {590.0f, 760.0f}, {990.0f, 1160.0f});
}

TEST_F(UiTest, WidthAndHeightSettersKeepTheAnchors) {
    GameObject& canvas = MakeCanvas("HUD");
    GameObject& dialog = MakeBox("Dialog", canvas, {0.0f, 0.0f}, {0.0f, 100.0f});
    auto* rt = dialog.GetComponent<RectTransform>();
    rt->anchorMin = {0.1f, 0.5f};
    rt->anchorMax = {0.9f, 0.5f};
    rt->SetWidth(1000.0f);
    rt->SetHeight(246.0f);
    EXPECT_FLOAT_EQ(rt->sizeDelta.x, 1000.0f - 0.8f * 1920.0f);
    EXPECT_FLOAT_EQ(rt->width(), 1000.0f);
    EXPECT_FLOAT_EQ(rt->height(), 246.0f);
    // Anchors that follow the screen keep following it; the size set is in canvas units.
    ui->SetScreenSize({1280, 720});
    EXPECT_FLOAT_EQ(rt->width(), 1000.0f);
    EXPECT_FLOAT_EQ(ui->ScreenRectOf(dialog).width(), 1000.0f * 2.0f / 3.0f);
}

TEST_F(UiTest, LocalScaleClosesEyelidsAboutThePivotAndLocalXMovesAShine) {
    GameObject& canvas = MakeCanvas("Eyes");
    // The upper lid hangs from the top edge over the top half of the screen.
    GameObject& lid = MakeBox("Upper", canvas, {0.0f, 0.0f}, {0.0f, 540.0f});
    auto* rt = lid.GetComponent<RectTransform>();
    rt->anchorMin = {0.0f, 1.0f};
    rt->anchorMax = {1.0f, 1.0f};
    rt->pivot = {0.5f, 1.0f};
    GameObject& lash = MakeBox("Lash", lid, {0.0f, 0.0f}, {0.0f, 40.0f});
    lash.GetComponent<RectTransform>()->anchorMin = {0.0f, 0.0f};
    lash.GetComponent<RectTransform>()->anchorMax = {1.0f, 0.0f};
    lash.GetComponent<RectTransform>()->pivot = {0.5f, 0.0f};
    lid.transform().SetLocalScale({1.0f, 0.0f, 1.0f});
    EXPECT_FLOAT_EQ(ui->ScreenRectOf(lid).height(), 0.0f);

    world.tweens().ScaleY(lid, 0.5f, 1.0);
    Play(1.0);
    ExpectRect(ui->ScreenRectOf(lid), {0.0f, 0.0f}, {1920.0f, 270.0f});
    // Its children scale with it, about its pivot.
    ExpectRect(ui->ScreenRectOf(lash), {0.0f, 250.0f}, {1920.0f, 270.0f});
    // The rectangle itself, before the scale, is unchanged.
    EXPECT_FLOAT_EQ(rt->height(), 540.0f);

    ui->SetScreenSize({1280, 720});
    GameObject& shine = MakeBox("Shine", canvas, {-300.0f, 0.0f}, {60.0f, 120.0f});
    world.tweens().LocalMoveX(shine, 600.0f, 0.5);
    Play(0.5);
    EXPECT_NEAR(ui->ScreenRectOf(shine).center().x, 640.0f + 300.0f * 2.0f / 3.0f, 0.01f);
}

TEST_F(UiTest, DegenerateScreensAndReferencesKeepTheLayoutFinite) {
    GameObject& canvas = MakeCanvas("HUD");
    GameObject& box = MakeBox("Box", canvas, {10.0f, 10.0f}, {100.0f, 100.0f});
    for (glm::ivec2 screen : {glm::ivec2(0, 0), glm::ivec2(1920, 0)}) {
        ui->SetScreenSize(screen);
        const Rect r = ui->ScreenRectOf(box);
        EXPECT_TRUE(std::isfinite(r.min.x) && std::isfinite(r.min.y) && std::isfinite(r.max.x) &&
                    std::isfinite(r.max.y));
    }
    ui->SetScreenSize({1920, 1080});
    canvas.GetComponent<Canvas>()->referenceResolution = {0.0f, 0.0f};
    EXPECT_FLOAT_EQ(ui->ScreenRectOf(box).width(), 100.0f);
}

}  // namespace
}  // namespace engine::testing
