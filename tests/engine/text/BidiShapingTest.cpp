/*
 * Lays out Arabic and mixed text and checks the shape and place of the glyphs that come back. A
 * glyph is tied to its character through `cluster`, the byte offset of that character in the UTF-8
 * text; the tests then compare glyph ids or x positions. They cover the joining of letters, the
 * order along a right-to-left line, left-to-right pieces inside such a line, and how a paragraph
 * gets its direction.
 */
#include <algorithm>
#include <string>
#include <vector>

#include "TextTestSupport.h"

namespace engine::text::testing {
namespace {

// The line's glyphs for the characters that start at the given byte offsets, in that order.
std::vector<const PositionedGlyph*> GlyphsAt(const TextLayout& layout,
                                             const std::vector<std::uint32_t>& clusters) {
    std::vector<const PositionedGlyph*> found;
    for (const std::uint32_t cluster : clusters) {
        const auto glyph =
            std::find_if(layout.glyphs.begin(), layout.glyphs.end(),
                         [&](const PositionedGlyph& g) { return g.cluster == cluster; });
        // Null means that no glyph starts at that character, so callers check before use. The
        // pointers lead into layout.glyphs and are good only while that layout lives.
        found.push_back(glyph != layout.glyphs.end() ? &*glyph : nullptr);
    }
    return found;
}

struct JoiningCase {
    const char* name;
    const char* word;
};

// GoogleTest finds this through the type's namespace and prints the name in its output instead of
// the struct's raw bytes.
void PrintTo(const JoiningCase& joining, std::ostream* out) {
    *out << joining.name;
}

class ArabicJoiningTest : public TextTest, public ::testing::WithParamInterface<JoiningCase> {};

// Words whose every letter joins a neighbour, so no letter may keep its isolated form.
TEST_P(ArabicJoiningTest, JoinedLettersDifferFromIsolatedOnes) {
    const std::string word = GetParam().word;
    const TextStyle style = DialogStyle("ar");
    const auto joined = System().Layout(word, style, 1000.0f);
    // One glyph for each letter: had two letters merged into one glyph, the lookup below could not
    // find both.
    ASSERT_EQ(joined->glyphs.size(), 3u);
    // These letters take two bytes each in UTF-8, so the three of them start at bytes 0, 2 and 4.
    for (std::uint32_t at = 0; at < word.size(); at += 2) {
        const auto isolated = System().Layout(word.substr(at, 2), style, 1000.0f);
        ASSERT_EQ(isolated->glyphs.size(), 1u);
        const auto inWord = GlyphsAt(*joined, {at});
        ASSERT_NE(inWord[0], nullptr);
        EXPECT_NE(inWord[0]->glyph, isolated->glyphs[0].glyph) << "letter at byte " << at;
    }
}

// "House", "fish", "star".
INSTANTIATE_TEST_SUITE_P(Words, ArabicJoiningTest,
                         ::testing::Values(JoiningCase{"Bayt", "بيت"}, JoiningCase{"Samak", "سمك"},
                                           JoiningCase{"Najm", "نجم"}));

TEST_F(TextTest, ArabicRunsRightToLeftFromTheRightEdge) {
    const std::string text = "الباب مقفل.";
    const float box = 600.0f;
    const auto layout = System().Layout(text, DialogStyle("ar"), box);
    ASSERT_EQ(layout->lines.size(), 1u);
    const TextLine& line = layout->lines[0];
    EXPECT_TRUE(line.rightToLeft);
    EXPECT_FLOAT_EQ(line.x + line.width, box);

    // Logical order runs right to left: each glyph sits left of the one before it in the text.
    std::vector<PositionedGlyph> byCluster = layout->glyphs;
    std::sort(byCluster.begin(), byCluster.end(),
              [](const auto& a, const auto& b) { return a.cluster < b.cluster; });
    EXPECT_EQ(byCluster.front().cluster, 0u);
    // The first character of the text sits where the last stored glyph does, at the right end of
    // the line.
    EXPECT_EQ(byCluster.front().x, layout->glyphs.back().x);
    for (std::size_t i = 1; i < byCluster.size(); ++i) {
        EXPECT_LT(byCluster[i].x, byCluster[i - 1].x) << "cluster " << byCluster[i].cluster;
    }
}

struct EmbeddedCase {
    const char* name;
    const char* text;
    // Byte offsets of the left-to-right characters, in logical order.
    std::vector<std::uint32_t> embedded;
    // The first Arabic word and the last one.
    std::uint32_t firstWord;
    // Offset of the word's first letter, which is the rightmost one in a right-to-left word.
    std::uint32_t lastWord;
};

void PrintTo(const EmbeddedCase& embedded, std::ostream* out) {
    *out << embedded.name;
}

class EmbeddedLeftToRightTest : public TextTest,
                                public ::testing::WithParamInterface<EmbeddedCase> {};

TEST_P(EmbeddedLeftToRightTest, NumbersAndLatinKeepTheirOrderInsideArabic) {
    const EmbeddedCase& embedded = GetParam();
    const auto layout = System().Layout(embedded.text, DialogStyle("ar"), 1000.0f);
    ASSERT_EQ(layout->lines.size(), 1u);
    const auto inner = GlyphsAt(*layout, embedded.embedded);
    for (const PositionedGlyph* glyph : inner) ASSERT_NE(glyph, nullptr);
    for (std::size_t i = 1; i < inner.size(); ++i) EXPECT_GT(inner[i]->x, inner[i - 1]->x);
    // The sentence still reads right to left around them.
    const auto words = GlyphsAt(*layout, {embedded.firstWord, embedded.lastWord});
    ASSERT_NE(words[0], nullptr);
    ASSERT_NE(words[1], nullptr);
    // After the check above, inner.back() is the rightmost embedded character and inner.front()
    // the leftmost, so the two words must stand on either side of the whole piece.
    EXPECT_GT(words[0]->x, inner.back()->x);
    EXPECT_LT(words[1]->x, inner.front()->x);
}

// In "Number" six two-byte letters fill bytes 0 to 11 and a space is at 12, so the digits start at
// 13 and the last word, after another space, at 18. In "TwoNumbers" just the digits of 13 are
// listed: the 3 comes earlier in the text and so stands to their right, which the check for
// growing x would refuse.
INSTANTIATE_TEST_SUITE_P(Mixed, EmbeddedLeftToRightTest,
                         ::testing::Values(
                             // "Floor 2024 here"
                             EmbeddedCase{"Number", "الطابق 2024 هنا", {13, 14, 15, 16}, 0, 18},
                             // "Press PAUSE now"
                             EmbeddedCase{
                                 "LatinWord", "اضغط PAUSE الآن", {9, 10, 11, 12, 13}, 0, 15},
                             // "I found 3 of 13 parts": two numbers, each left to right on its own
                             EmbeddedCase{"TwoNumbers", "وجدت 3 من 13 قطعة", {16, 17}, 0, 19}));

struct DirectionCase {
    const char* name;
    const char* language;
    const char* text;
    bool rightToLeft;
};

void PrintTo(const DirectionCase& direction, std::ostream* out) {
    *out << direction.name;
}

class ParagraphDirectionTest : public TextTest,
                               public ::testing::WithParamInterface<DirectionCase> {};

TEST_P(ParagraphDirectionTest, FirstStrongLetterDecidesAndTheLanguageBreaksTies) {
    const auto layout = System().Layout(GetParam().text, DialogStyle(GetParam().language), 800.0f);
    ASSERT_EQ(layout->lines.size(), 1u);
    EXPECT_EQ(layout->lines[0].rightToLeft, GetParam().rightToLeft);
}

// Digits and the percent sign are not strong letters. "DigitFirst" therefore takes its direction
// from the Arabic after the 2, while "100%" has no letter to decide by and follows the language:
// right to left for ar, left to right for en.
INSTANTIATE_TEST_SUITE_P(Paragraphs, ParagraphDirectionTest,
                         ::testing::Values(DirectionCase{"ArabicInArabic", "ar", "مرحبا", true},
                                           DirectionCase{"ArabicInEnglish", "en", "مرحبا", true},
                                           DirectionCase{"LatinInArabic", "ar", "Vorgatha 2",
                                                         false},
                                           DirectionCase{"DigitFirst", "ar", "2 مرحبا", true},
                                           DirectionCase{"NoLetterArabic", "ar", "100%", true},
                                           DirectionCase{"NoLetterEnglish", "en", "100%", false}));

}  // namespace
}  // namespace engine::text::testing
