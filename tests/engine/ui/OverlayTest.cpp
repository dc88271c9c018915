/*
 * Checks what the UI system hands to the renderer by reading the list of quads it builds, without
 * drawing them. A test places objects on canvases, calls Build and compares the quads' sizes,
 * colours, order and atlas changes with values worked out from the canvas scale. The fixture's
 * texture maker takes the place of the graphics side and notes the sizes asked for, so textures
 * can be counted as well as quads. The last test leaves the UI aside and looks at the bitmaps of
 * round shapes directly.
 */
#include <algorithm>
#include <numeric>

#include "UiTestSupport.h"
#include "engine/ui/SpriteBitmap.h"
#include "engine/ui/UiTweens.h"

namespace engine::testing {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// Builds the overlay headless, with a texture maker that only records what it was asked for.
class OverlayTest : public UiTest {
  protected:
    void SetUp() override {
        UiTest::SetUp();
        ui->SetTextureMaker([this](int w, int h, std::span<const std::uint8_t> rgba) {
            // Four bytes per texel; the cast comes first so that the whole product is taken in
            // size_t.
            EXPECT_EQ(rgba.size(), std::size_t(w) * h * 4);
            made.emplace_back(w, h);
            // The id is the count after adding, so the first texture gets 1 and no two textures of
            // a test share an id.
            return gl::TextureHandle{static_cast<std::uint32_t>(made.size()), 1};
        });
    }

    // Starts from an empty overlay on each call, so quads do not pile up, while the UI keeps its
    // textures and atlas from one call to the next. A test that changes the screen size has to
    // pass the same size here.
    gl::Overlay Build(glm::ivec2 size = {1920, 1080}) {
        gl::Overlay overlay;
        ui->BuildOverlay(overlay, size);
        return overlay;
    }

    // Sizes of the textures asked for, oldest first. GoogleTest makes a new fixture for each test,
    // so the list starts empty.
    std::vector<std::pair<int, int>> made;
};

TEST_F(OverlayTest, ARoundedRectangleIsNinePiecesThatTileItExactly) {
    GameObject& panel = MakePanel("Panel", MakeCanvas("Menu"), {0.0f, 0.0f}, {600.0f, 200.0f});
    panel.GetComponent<Image>()->sprite = SpriteShape::RoundedRectangle;
    panel.GetComponent<Image>()->radius = 36.0f;
    // The scale is 1280 / 1920 = 2/3, which makes the panel 400 by 133.3 pixels.
    ui->SetScreenSize({1280, 720});
    const gl::Overlay overlay = Build({1280, 720});

    // Three plain bands and four corners drawn from the quarters of a circle 48 texels across
    // (the radius is 24 pixels at this scale).
    ASSERT_EQ(overlay.quads.size(), 7u);
    // A single entry, because the four corners share one circle texture.
    EXPECT_THAT(made, ElementsAre(std::make_pair(48, 48)));
    float area = 0.0f;
    int corners = 0;
    for (const gl::OverlayQuad& q : overlay.quads) {
        area += q.size.x * q.size.y;
        if (q.fill == gl::OverlayFill::Image) {
            ++corners;
            EXPECT_FLOAT_EQ(q.size.x, 24.0f);
            // A corner shows one quarter of the circle, which is half of the texture each way.
            EXPECT_FLOAT_EQ(q.uv.z - q.uv.x, 0.5f);
        }
    }
    EXPECT_EQ(corners, 4);
    // The pieces have to add up to the whole panel: a gap would lower the sum and an overlap would
    // raise it.
    EXPECT_NEAR(area, 400.0f * 400.0f / 3.0f, 0.5f);
}

TEST_F(OverlayTest, ControlsTintTheirImageAndGroupsFadeTheirSubtree) {
    GameObject& canvas = MakeCanvas("Menu");
    GameObject& menu = world.CreateObject("Buttons", &canvas);
    CanvasGroup* group = menu.AddComponent<CanvasGroup>();
    Button& play = MakeButton("Play", menu, {0.0f, 200.0f});
    Button& episode = MakeButton("Episode2", menu, {0.0f, 0.0f});
    episode.interactable = false;
    const Color base = play.GetComponent<Image>()->color;

    // Canvas y points up and screen y points down, so Play's centre at 200 lands at 540 - 200 =
    // 340. The press is left held, which is what gives Play its pressed tint.
    ASSERT_TRUE(ui->PointerDown(2, {960.0f, 340.0f}));
    group->alpha = 0.5f;
    gl::Overlay overlay = Build();
    ASSERT_EQ(overlay.quads.size(), 2u);
    // A tint multiplies the image's own colour channel by channel. The group's alpha is not mixed
    // in; it travels separately as the quad's opacity.
    const auto tinted = [&](const Color& tint) {
        return glm::vec4(base.r * tint.r, base.g * tint.g, base.b * tint.b, base.a * tint.a);
    };
    EXPECT_EQ(overlay.quads[0].color, tinted(play.pressedColor));
    EXPECT_EQ(overlay.quads[1].color, tinted(episode.disabledColor));
    EXPECT_FLOAT_EQ(overlay.quads[0].opacity, 0.5f);

    // A fade on the tween service drives the group; unscaled, it runs while the game is paused.
    world.SetTimeScale(0.0);
    FadeAlpha(world, *group, 0.0f, 0.5).Unscaled();
    Play(0.5);
    // At alpha 0 the quads are left out of the list, not sent with zero opacity.
    EXPECT_THAT(Build().quads, IsEmpty());
}

TEST_F(OverlayTest, CanvasesDrawInSortOrderAndSwitchedOffPartsDoNot) {
    // Made in the order 0, 10, -5, so that creation order cannot pass for sort order.
    GameObject& hud = MakeCanvas("HUD", 0);
    GameObject& pause = MakeCanvas("Pause", 10);
    GameObject& back = MakeCanvas("Back", -5);
    MakePanel("Dim", pause, {0.0f, 0.0f}, {1920.0f, 1080.0f});
    MakePanel("Crosshair", hud, {0.0f, 0.0f}, {8.0f, 8.0f});
    MakePanel("Sky", back, {0.0f, 0.0f}, {100.0f, 100.0f});
    // One panel is off as an object, the next has just its Image off. If either were drawn, the
    // orders below would hold a second 0.
    GameObject& hidden = MakePanel("Hidden", hud, {0.0f, 0.0f}, {8.0f, 8.0f});
    hidden.SetActive(false);
    MakePanel("Off", hud, {0.0f, 0.0f}, {8.0f, 8.0f}).GetComponent<Image>()->SetEnabled(false);

    std::vector<int> orders;
    // The loop binds to a member of the temporary overlay, which keeps the whole overlay alive
    // until the loop ends.
    for (const gl::OverlayQuad& q : Build().quads) orders.push_back(q.order);
    EXPECT_THAT(orders, ElementsAre(-5, 0, 10));
}

TEST_F(OverlayTest, LabelsBecomeGlyphQuadsAndTheAtlasChangesAreHandedOver) {
    GameObject& box = MakeBox("Centre", MakeCanvas("HUD"), {0.0f, 0.0f}, {1200.0f, 200.0f});
    Text* label = box.AddComponent<Text>();
    label->text = "I can hear it breathing behind the door";
    label->fontSize = 48.0f;
    label->alignment = text::HorizontalAlign::Center;
    label->verticalAlignment = text::VerticalAlign::Middle;
    label->color = {0.9f, 0.88f, 0.82f, 1.0f};

    const gl::Overlay first = Build();
    // Stops the test here when glyphs are missing, since the loop below would pass on an empty
    // list. The sentence has 32 letters.
    ASSERT_GT(first.quads.size(), 20u);
    const Rect rect = ui->ScreenRectOf(box);
    for (const gl::OverlayQuad& q : first.quads) {
        EXPECT_EQ(q.fill, gl::OverlayFill::Glyph);
        EXPECT_GE(q.position.x, rect.min.x);
        EXPECT_LE(q.position.x + q.size.x, rect.max.x);
        EXPECT_GT(q.position.y, rect.min.y);
        EXPECT_LT(q.position.y + q.size.y, rect.max.y);
    }
    EXPECT_EQ(first.atlas.width, TextEngine().Atlas().PageSize());
    // One byte per atlas pixel, unlike the four of a sprite texture.
    EXPECT_EQ(first.atlas.pixels.size(), std::size_t(first.atlas.width) * first.atlas.height);
    EXPECT_GT(first.atlas.dirty.width * first.atlas.dirty.height, 0);

    // The same text again needs nothing new in the atlas.
    const gl::Overlay second = Build();
    EXPECT_EQ(second.quads.size(), first.quads.size());
    EXPECT_EQ(second.atlas.dirty.width * second.atlas.dirty.height, 0);
}

TEST_F(OverlayTest, AGrowingCrosshairUsesAFewTexturesNotOneAFrame) {
    GameObject& dot = MakePanel("Dot", MakeCanvas("HUD"), {0.0f, 0.0f}, {20.0f, 20.0f});
    dot.GetComponent<Image>()->sprite = SpriteShape::CrosshairDot;
    world.tweens().Scale(dot, 3.0f, 1.0);
    for (int frame = 0; frame < 60; ++frame) {
        world.Step(1.0 / 60);
        // The overlay itself is dropped; what counts is the textures requested while building it
        // at the size the tween has just set.
        Build();
        world.EndFrame();
    }
    // 20 to 60 pixels across: the 24, 32, 48 and 64 texel steps.
    EXPECT_EQ(made.size(), 4u);
}

TEST(SpriteBitmapTest, RoundShapesAreWhiteWithSmoothCoverage) {
    const SpriteBitmap disc = MakeSpriteBitmap(SpriteShape::Circle, 32, 0.0f);
    ASSERT_EQ(disc.rgba.size(), 32u * 32u * 4u);
    // Reads the fourth byte of a texel, with rows stored one after another: (16, 16) in a bitmap
    // 32 wide is byte (16 * 32 + 16) * 4 + 3 = 2115.
    const auto alpha = [&](const SpriteBitmap& b, int x, int y) {
        return b.rgba[(y * b.width + x) * 4 + 3];
    };
    EXPECT_EQ(alpha(disc, 16, 16), 255);
    EXPECT_EQ(alpha(disc, 0, 0), 0);
    EXPECT_GE(alpha(disc, 0, 16), 250);  // Whole at the edge along the axes, for rounded corners.
    // This texel's centre is 11.5 from the middle both ways, about 16.26 in a straight line, so
    // the edge at radius 16 cuts through it and its coverage is partial.
    const int diagonal = alpha(disc, 4, 4);
    EXPECT_GT(diagonal, 0);
    EXPECT_LT(diagonal, 255);

    const SpriteBitmap ring = MakeSpriteBitmap(SpriteShape::Ring, 32, 0.25f);
    EXPECT_EQ(alpha(ring, 16, 16), 0);
    EXPECT_EQ(alpha(ring, 16, 1), 255);

    EXPECT_EQ(SpriteTextureSize(SpriteShape::Circle, 5.0f), 8);
    // Sizes round up to the next step: 49 is just past 48 and gets 64. Very large shapes stop at
    // 256.
    EXPECT_EQ(SpriteTextureSize(SpriteShape::Circle, 49.0f), 64);
    EXPECT_EQ(SpriteTextureSize(SpriteShape::Circle, 4000.0f), 256);
    EXPECT_EQ(SpriteTextureSize(SpriteShape::Glow, 100.0f), 0);
}

}  // namespace
}  // namespace engine::testing
