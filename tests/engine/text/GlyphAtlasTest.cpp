/*
 * Checks the glyph atlas twice over: directly, with synthetic bitmaps inserted under made-up keys,
 * and through the text system, with glyphs taken from real layouts. The direct tests read back
 * page pixels, texture coordinates and dirty regions. Taking the dirty regions also empties them,
 * so the order of inserts and takes matters there. Returned glyph pointers are compared to tell a
 * reused entry from a new one.
 */
#include <gtest/gtest.h>

#include <vector>

#include "TextTestSupport.h"
#include "engine/core/Log.h"
#include "engine/text/GlyphAtlas.h"

namespace engine::text::testing {
namespace {

// A bitmap whose every pixel says where it came from, so a misplaced copy shows.
struct TestBitmap {
    TestBitmap(int width, int height, std::uint8_t seed) : pixels(width * height) {
        for (std::size_t i = 0; i < pixels.size(); ++i) {
            pixels[i] = static_cast<std::uint8_t>(seed + i);
        }
        // The 2 and 7 are the left and top offsets the first test expects back. The bitmap points
        // into the vector's buffer, which survives a move of this struct but would not follow a
        // copy.
        bitmap = {width, height, width, 2, 7, pixels.data()};
    }
    std::vector<std::uint8_t> pixels;
    GlyphBitmap bitmap;
};

// Rectangles that only share an edge do not overlap: with x 0 and width 3, a neighbour at x 3
// fails 3 < 0 + 3.
bool Overlap(const AtlasRect& a, const AtlasRect& b) {
    return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height &&
           b.y < a.y + a.height;
}

TEST(GlyphAtlas, CopiesEachBitmapWhereItsCoordinatesSay) {
    // Small pages, so forty glyphs need more than one.
    GlyphAtlas atlas(32);
    std::vector<std::pair<const AtlasGlyph*, TestBitmap>> placed;
    for (std::uint32_t i = 0; i < 40; ++i) {
        // Widths run from 3 to 9 and heights from 2 to 6, and each seed differs, so a copy taken
        // from the wrong glyph is noticed.
        TestBitmap source(3 + static_cast<int>(i % 7), 2 + static_cast<int>(i % 5),
                          static_cast<std::uint8_t>(i * 13));
        const AtlasGlyph* glyph = atlas.Insert({0, i, 64 * 12}, source.bitmap);
        ASSERT_NE(glyph, nullptr);
        placed.emplace_back(glyph, std::move(source));
    }
    EXPECT_GT(atlas.PageCount(), 1);

    for (std::size_t i = 0; i < placed.size(); ++i) {
        const auto& [glyph, source] = placed[i];
        // Looked up only after all inserts, so a glyph's address must survive later glyphs and
        // pages.
        EXPECT_EQ(atlas.Find({0, static_cast<std::uint32_t>(i), 64 * 12}), glyph);
        EXPECT_EQ(glyph->left, 2);
        EXPECT_EQ(glyph->top, 7);
        EXPECT_FLOAT_EQ(glyph->u0, glyph->rect.x / 32.0f);
        EXPECT_FLOAT_EQ(glyph->v1, (glyph->rect.y + glyph->rect.height) / 32.0f);
        const std::uint8_t* page = atlas.PagePixels(glyph->page);
        for (int y = 0; y < source.bitmap.height; ++y) {
            for (int x = 0; x < source.bitmap.width; ++x) {
                // Page rows are 32 bytes apart, the page size: pixel (1, 2) of a glyph at (5, 4)
                // is byte 6 * 32 + 6 = 198.
                ASSERT_EQ(page[(glyph->rect.y + y) * 32 + glyph->rect.x + x],
                          source.pixels[y * source.bitmap.width + x]);
            }
        }
        for (std::size_t j = 0; j < i; ++j) {
            if (placed[j].first->page != glyph->page) continue;
            EXPECT_FALSE(Overlap(placed[j].first->rect, glyph->rect)) << i << " and " << j;
        }
    }
}

TEST(GlyphAtlas, ReportsOnlyWhatChangedSinceTheLastUpload) {
    GlyphAtlas atlas(128);
    TestBitmap a(10, 12, 1);
    TestBitmap b(8, 20, 2);
    const AtlasGlyph* first = atlas.Insert({1, 1, 640}, a.bitmap);
    ASSERT_NE(first, nullptr);

    // A new page arrives whole, so the renderer can create its texture from it.
    auto regions = atlas.TakeDirtyRegions();
    ASSERT_EQ(regions.size(), 1u);
    EXPECT_EQ(regions[0].rect, (AtlasRect{0, 0, 128, 128}));
    EXPECT_TRUE(atlas.TakeDirtyRegions().empty());

    const AtlasGlyph* second = atlas.Insert({1, 2, 640}, b.bitmap);
    ASSERT_NE(second, nullptr);
    // A known key gives back the same glyph, and the single region below shows that it marks
    // nothing extra.
    EXPECT_EQ(atlas.Insert({1, 2, 640}, b.bitmap), second);
    regions = atlas.TakeDirtyRegions();
    ASSERT_EQ(regions.size(), 1u);
    EXPECT_EQ(regions[0].page, second->page);
    EXPECT_EQ(regions[0].rect, second->rect);
    EXPECT_TRUE(atlas.TakeDirtyRegions().empty());
}

TEST(GlyphAtlas, BlankGlyphsTakeNoSpaceAndOversizedOnesAreRefused) {
    GlyphAtlas atlas(32);
    const GlyphBitmap blank{0, 0, 0, 0, 0, nullptr};
    // A blank glyph is an entry of zero width, not null, so callers can tell it from a refused
    // one.
    const AtlasGlyph* space = atlas.Insert({0, 3, 640}, blank);
    ASSERT_NE(space, nullptr);
    EXPECT_EQ(space->rect.width, 0);
    EXPECT_EQ(atlas.PageCount(), 0);

    // As wide as the page is already too wide, while 31 by 31 fits. A refusal must leave no entry
    // behind.
    TestBitmap huge(32, 10, 0);
    EXPECT_EQ(atlas.Insert({0, 4, 640}, huge.bitmap), nullptr);
    EXPECT_EQ(atlas.Find({0, 4, 640}), nullptr);
    TestBitmap fits(31, 31, 0);
    EXPECT_NE(atlas.Insert({0, 5, 640}, fits.bitmap), nullptr);
}

TEST_F(TextTest, GlyphsAreRasterisedOnceForEachPixelSize) {
    // The layout only supplies a face and glyph index; the pixel size is passed to Glyph
    // separately.
    const auto layout = System().Layout("Key", DialogStyle("en"), 500.0f);
    const PositionedGlyph& k = layout->glyphs[0];
    const AtlasGlyph* atSize = System().Glyph(k.face, k.glyph, 41.0f);
    ASSERT_NE(atSize, nullptr);
    EXPECT_EQ(System().Glyph(k.face, k.glyph, 41.0f), atSize);
    const AtlasGlyph* larger = System().Glyph(k.face, k.glyph, 82.0f);
    ASSERT_NE(larger, nullptr);
    EXPECT_NE(larger, atSize);
    // A capital K stands on the baseline about three quarters of an em tall.
    EXPECT_GT(atSize->rect.height, 25);
    EXPECT_LT(atSize->rect.height, 35);
    EXPECT_NEAR(larger->rect.height, 2 * atSize->rect.height, 2);
    // The top offset counts up from the baseline, so it equals the height when nothing hangs
    // below.
    EXPECT_EQ(atSize->top, atSize->rect.height);

    const auto space = System().Layout("a b", DialogStyle("en"), 500.0f);
    const AtlasGlyph* blank = System().Glyph(space->glyphs[1].face, space->glyphs[1].glyph, 41.0f);
    ASSERT_NE(blank, nullptr);
    EXPECT_EQ(blank->rect.width, 0);
}

TEST_F(TextTest, GlyphsThatCannotBeDrawnAreRefused) {
    const QuietLog quiet;
    const auto layout = System().Layout("K", DialogStyle("en"), 500.0f);
    const PositionedGlyph& k = layout->glyphs[0];
    EXPECT_EQ(System().Glyph(kNoFace, 1, 41.0f), nullptr);
    EXPECT_EQ(System().Glyph(k.face, 0xFFFFFF, 41.0f), nullptr);
    EXPECT_EQ(System().Glyph(k.face, k.glyph, 0.0f), nullptr);
    // Larger than a whole page.
    EXPECT_EQ(System().Glyph(k.face, k.glyph, 3000.0f), nullptr);
}

}  // namespace
}  // namespace engine::text::testing
