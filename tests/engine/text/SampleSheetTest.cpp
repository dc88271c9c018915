/*
 * Draws the sample dialog and menu text of each language into one grey PNG, taking the path a
 * renderer would: lay out, fetch each glyph from the atlas, blend it onto the canvas. A first pass
 * lays everything out to learn the image height, a second one draws. The checks cover only that
 * ink was laid down and the file written, so the look of the text is left to the eye. Both defines
 * must precede the stb include, which then compiles its functions into this file as static ones.
 */
#define STB_IMAGE_WRITE_IMPLEMENTATION
#define STB_IMAGE_WRITE_STATIC
#include <stb_image_write.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "TextTestSupport.h"

namespace engine::text::testing {
namespace {

// A grey image the tests draw into the way a renderer would: every glyph comes out of the atlas.
struct Canvas {
    Canvas(int width, int height) : width(width), height(height), pixels(width * height, 255) {}

    // Draws a layout with its box's top-left corner at (left, top); returns the ink laid down.
    long Draw(TextSystem& system, const TextLayout& layout, float left, float top) {
        // Sums the coverage of pixels inside the canvas, so text that falls wholly outside returns
        // 0.
        long ink = 0;
        for (const PositionedGlyph& glyph : layout.glyphs) {
            const AtlasGlyph* bitmap = system.Glyph(glyph.face, glyph.glyph, layout.fontSize);
            if (bitmap == nullptr) continue;
            // Fetched after the glyph, since that call may have just opened the page.
            const std::uint8_t* page = system.Atlas().PagePixels(bitmap->page);
            const int size = system.Atlas().PageSize();
            const int x0 = static_cast<int>(std::lround(left + glyph.x)) + bitmap->left;
            // y grows downwards and the top offset counts up from the baseline: a baseline at 40
            // with a top of 29 starts at row 11.
            const int y0 = static_cast<int>(std::lround(top + glyph.y)) - bitmap->top;
            for (int y = 0; y < bitmap->rect.height; ++y) {
                for (int x = 0; x < bitmap->rect.width; ++x) {
                    const int px = x0 + x;
                    const int py = y0 + y;
                    if (px < 0 || py < 0 || px >= width || py >= height) continue;
                    const int coverage = page[(bitmap->rect.y + y) * size + bitmap->rect.x + x];
                    std::uint8_t& out = pixels[py * width + px];
                    // Blends black over what is there: coverage 255 gives 0, coverage 0 changes
                    // nothing, and 128 on white leaves 127.
                    out = static_cast<std::uint8_t>(out * (255 - coverage) / 255);
                    ink += coverage;
                }
            }
        }
        return ink;
    }

    void Rule(int y, std::uint8_t shade) {
        // The fill below does no bounds check of its own.
        if (y < 0 || y >= height) return;
        std::fill_n(pixels.begin() + y * width, width, shade);
    }

    int width;
    int height;
    std::vector<std::uint8_t> pixels;
};

TEST_F(TextTest, SampleSheetOfAllInterfaceLanguages) {
    // Narrow enough that most dialog lines wrap, Arabic included.
    constexpr int kWidth = 720;
    constexpr float kMargin = 16.0f;
    constexpr float kColumn = 80.0f;
    // 720 - 80 - 32 = 608 pixels, to the right of the language tags.
    constexpr float kBox = kWidth - kColumn - 2 * kMargin;

    // Each language's dialog and menu, then Arabic wrapped across lines with numbers and Latin
    // inside it, where bidi mistakes would show.
    struct Band {
        const char* language;
        const char* dialog;
        const char* menu;
    };
    std::vector<Band> bands;
    for (const LanguageSample& sample : Samples()) {
        bands.push_back({sample.language, sample.dialog, sample.menu});
    }
    bands.push_back({"ar",
                     "وجدت 3 من 13 قطعة. الباب مقفل، ويجب أن أجد المفتاح قبل أن يجدني الشبح "
                     "في الطابق 2.",
                     "اضغط PAUSE للإيقاف"});

    TextStyle tag = DialogStyle("en");
    tag.size = 18.0f;
    std::vector<std::shared_ptr<const TextLayout>> dialogs;
    std::vector<std::shared_ptr<const TextLayout>> menus;
    float height = kMargin;
    for (const Band& band : bands) {
        TextStyle style = DialogStyle(band.language);
        style.size = 30.0f;
        dialogs.push_back(System().Layout(band.dialog, style, kBox));
        // The same style is changed for the menu, so the dialog has to be laid out before this.
        style.align = HorizontalAlign::Center;
        style.size = 24.0f;
        menus.push_back(System().Layout(band.menu, style, kBox));
        // Must add up the same steps as the drawing loop, or the last bands would be clipped.
        height += dialogs.back()->height + menus.back()->height + kMargin;
    }

    Canvas canvas(kWidth, static_cast<int>(std::ceil(height)));
    float top = kMargin;
    for (std::size_t i = 0; i < bands.size(); ++i) {
        SCOPED_TRACE(bands[i].language);
        canvas.Rule(static_cast<int>(top - kMargin / 2), 200);
        canvas.Draw(System(), *System().Layout(bands[i].language, tag, kColumn), kMargin, top);
        EXPECT_GT(canvas.Draw(System(), *dialogs[i], kMargin + kColumn, top), 0);
        top += dialogs[i]->height;
        EXPECT_GT(canvas.Draw(System(), *menus[i], kMargin + kColumn, top), 0);
        top += menus[i]->height + kMargin;
    }
    // Nothing above has taken the dirty regions, so what drawing put into the atlas must still be
    // reported.
    EXPECT_FALSE(System().Atlas().TakeDirtyRegions().empty());

    // The PNG writer does not create directories; one that already exists is no error.
    std::filesystem::create_directories(VORGATHA_TEST_OUTPUT_DIR);
    const std::string path = std::string(VORGATHA_TEST_OUTPUT_DIR) + "/text_languages.png";
    // One channel, with rows exactly as many bytes apart as the image is wide. The writer returns
    // 0 on failure.
    EXPECT_NE(stbi_write_png(path.c_str(), canvas.width, canvas.height, 1, canvas.pixels.data(),
                             canvas.width),
              0)
        << path;
}

}  // namespace
}  // namespace engine::text::testing
