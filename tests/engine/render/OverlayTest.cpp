#include "GpuTest.h"

#include "engine/core/Log.h"

#include <vector>

namespace engine::gl::testing {
namespace {

OverlayQuad Quad(glm::vec2 position, glm::vec2 size, glm::vec4 color, int order = 0) {
    OverlayQuad q;
    q.position = position;
    q.size = size;
    q.color = color;
    q.order = order;
    return q;
}

class OverlayTest : public GpuTest {
  protected:
    // Just the overlay, over a black frame.
    RenderFrame frame = PlainFrame();
};

TEST_F(OverlayTest, QuadsLandOnTheirPixelsWithTheirOpacityInSortOrder) {
    OverlayQuad half = Quad({10, 20}, {30, 10}, {1, 0, 0, 1});
    half.opacity = 0.5f;
    frame.overlay.quads = {Quad({100, 10}, {20, 20}, {0, 0, 1, 1}, 2),
                           Quad({110, 10}, {20, 20}, {0, 1, 0, 1}, 1), half};
    const Image image = Draw(frame);
    EXPECT_TRUE(PixelNear(image, 10, 20, {128, 0, 0}, 1.0f));
    EXPECT_TRUE(PixelNear(image, 39, 29, {128, 0, 0}, 1.0f));
    EXPECT_TRUE(PixelNear(image, 40, 20, {0, 0, 0}, 0.0f));
    EXPECT_TRUE(PixelNear(image, 10, 30, {0, 0, 0}, 0.0f));
    // The blue quad is listed first but sorts above the green one where they overlap.
    EXPECT_TRUE(PixelNear(image, 115, 15, {0, 0, 255}, 0.0f));
    EXPECT_TRUE(PixelNear(image, 125, 15, {0, 255, 0}, 0.0f));
    EXPECT_EQ(renderer->stats().drawCalls, 1);
}

// A menu alternates panels and pictures down its list; quads apart from one another are drawn a
// kind at a time, while those stacked keep their order.
TEST_F(OverlayTest, QuadsOfOneKindApartAreDrawnTogetherAndStackedOnesInOrder) {
    const std::vector<std::uint8_t> white = {255, 255, 255, 255};
    const TextureHandle texture = renderer->CreateTexture(1, 1, white);
    auto picture = [&](glm::vec2 at, glm::vec4 color) {
        OverlayQuad q = Quad(at, {10, 10}, color);
        q.fill = OverlayFill::Image;
        q.texture = texture;
        return q;
    };
    // Three buttons: a panel, and a picture on it.
    for (float y : {0.0f, 30.0f, 60.0f}) {
        frame.overlay.quads.push_back(Quad({0, y}, {40, 20}, {0.2f, 0.2f, 0.2f, 1}));
        frame.overlay.quads.push_back(picture({5, y + 5}, {1, 0, 0, 1}));
    }
    Image image = Draw(frame);
    EXPECT_EQ(renderer->stats().drawCalls, 2);
    EXPECT_TRUE(PixelNear(image, 8, 68, {255, 0, 0}, 0.0f)) << "each picture over its panel";
    EXPECT_TRUE(PixelNear(image, 30, 68, {51, 51, 51}, 1.0f));

    // Stacked on one spot, panel, picture, panel, picture: each above the one before.
    frame.overlay.quads = {Quad({100, 0}, {20, 20}, {0, 0, 1, 1}), picture({100, 0}, {1, 0, 0, 1}),
                           Quad({100, 0}, {20, 20}, {0, 1, 0, 1}), picture({110, 0}, {1, 1, 0, 1})};
    image = Draw(frame);
    EXPECT_EQ(renderer->stats().drawCalls, 4);
    EXPECT_TRUE(PixelNear(image, 105, 5, {0, 255, 0}, 0.0f));
    EXPECT_TRUE(PixelNear(image, 115, 5, {255, 255, 0}, 0.0f));
}

TEST_F(OverlayTest, ImageQuadsShowTheirTextureTinted) {
    // A 2 x 1 image: a white texel and a yellow one.
    const std::vector<std::uint8_t> rgba = {255, 255, 255, 255, 255, 255, 0, 255};
    const TextureHandle texture = renderer->CreateTexture(2, 1, rgba);
    ASSERT_TRUE(texture.valid());
    OverlayQuad q = Quad({0, 0}, {40, 10}, {1, 0.5f, 1, 1});
    q.fill = OverlayFill::Image;
    q.texture = texture;
    frame.overlay.quads = {q};
    const Image image = Draw(frame);
    EXPECT_TRUE(PixelNear(image, 2, 5, {255, 128, 255}, 1.0f));
    EXPECT_TRUE(PixelNear(image, 37, 5, {255, 128, 0}, 1.0f));

    QuietLog quiet;
    EXPECT_FALSE(renderer->CreateTexture(4, 4, rgba).valid());  // Too few bytes
    renderer->DestroyTexture(texture);
    Draw(frame);
    EXPECT_EQ(renderer->stats().drawCalls, 0);
    EXPECT_EQ(renderer->stats().rejectedItems, 1);
}

TEST_F(OverlayTest, GlyphsReadTheAtlasAndOnlyItsDirtyPartIsUploaded) {
    std::vector<std::uint8_t> atlas(16 * 16, 0);
    std::fill(atlas.begin(), atlas.begin() + 16 * 8, 255);  // Top half covered
    frame.overlay.atlas = {16, 16, atlas, {}};
    OverlayQuad glyph = Quad({0, 0}, {32, 32}, {1, 1, 1, 1});
    glyph.fill = OverlayFill::Glyph;
    frame.overlay.quads = {glyph};
    Image image = Draw(frame);
    EXPECT_TRUE(PixelNear(image, 16, 4, {255, 255, 255}, 0.0f));
    EXPECT_TRUE(PixelNear(image, 16, 28, {0, 0, 0}, 0.0f));

    // The text engine writes into the bottom half but marks only its left quarter dirty; the
    // rest must not reach the GPU yet.
    std::fill(atlas.begin() + 16 * 8, atlas.end(), 255);
    frame.overlay.atlas.dirty = {0, 8, 4, 8};
    image = Draw(frame);
    EXPECT_TRUE(PixelNear(image, 2, 28, {255, 255, 255}, 0.0f));
    EXPECT_TRUE(PixelNear(image, 28, 28, {0, 0, 0}, 0.0f));

    // A dirty rectangle past the edges is cut to the atlas.
    frame.overlay.atlas.dirty = {-5, 12, 100, 100};
    image = Draw(frame);
    EXPECT_TRUE(PixelNear(image, 28, 28, {255, 255, 255}, 0.0f));

    QuietLog quiet;
    frame.overlay.atlas.pixels = std::span(atlas).first(10);  // Fewer bytes than it claims
    frame.overlay.atlas.dirty = {0, 0, 16, 16};
    image = Draw(frame);
    EXPECT_TRUE(PixelNear(image, 28, 28, {255, 255, 255}, 0.0f));
}

}  // namespace
}  // namespace engine::gl::testing
