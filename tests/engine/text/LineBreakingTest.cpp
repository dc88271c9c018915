#include <set>
#include <string>
#include <vector>

#include "TextTestSupport.h"

namespace engine::text::testing {
namespace {

// Lines must cover the text in order: each starts where the previous one ended, give or take
// the spaces a wrap swallows.
void ExpectLinesTileText(std::string_view text, const TextLayout& layout) {
    std::uint32_t expected = 0;
    for (const TextLine& line : layout.lines) {
        while (expected < line.start && text[expected] == ' ') ++expected;
        EXPECT_EQ(line.start, expected);
        expected = line.end;
    }
    while (expected < text.size() && text[expected] == ' ') ++expected;
    EXPECT_EQ(expected, text.size());
}

struct CjkCase {
    const char* language;
    const char* text;
};

void PrintTo(const CjkCase& cjk, std::ostream* out) {
    *out << cjk.language;
}

class CjkBreakTest : public TextTest, public ::testing::WithParamInterface<CjkCase> {};

TEST_P(CjkBreakTest, BreaksBetweenAnyTwoCharacters) {
    const std::string text = GetParam().text;
    const TextStyle style = DialogStyle(GetParam().language);
    for (const int perLine : {2, 3, 5, 7}) {
        SCOPED_TRACE(perLine);
        // Every character here is one em wide.
        const auto layout =
            System().Layout(text, style, static_cast<float>(perLine) * style.size + 1.0f);
        ExpectLinesTileText(text, *layout);
        for (std::size_t i = 0; i + 1 < layout->lines.size(); ++i) {
            EXPECT_EQ(layout->lines[i].glyphCount, static_cast<std::uint32_t>(perLine));
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Languages, CjkBreakTest,
                         ::testing::Values(CjkCase{"zh-CN", "我必须在它找到我之前找到钥匙"},
                                           CjkCase{"ja", "見つかる前に鍵を探さなければ"}));

class WordBreakTest : public TextTest, public ::testing::WithParamInterface<LanguageSample> {};

TEST_P(WordBreakTest, SpaceSeparatedScriptsNeverBreakInsideAWord) {
    const std::string text = GetParam().dialog;
    const TextStyle style = DialogStyle(GetParam().language);
    // From just wider than the widest word to a little narrower than the whole line.
    for (float width = 320.0f; width <= 720.0f; width += 67.0f) {
        SCOPED_TRACE(width);
        const auto layout = System().Layout(text, style, width);
        ASSERT_GT(layout->lines.size(), 1u);
        ExpectLinesTileText(text, *layout);
        for (const TextLine& line : layout->lines) {
            EXPECT_TRUE(line.start == 0 || text[line.start - 1] == ' ') << Shown(text, line);
            EXPECT_TRUE(line.end == text.size() || text[line.end] == ' ') << Shown(text, line);
            EXPECT_LE(line.width, width);
        }
    }
}

// Korean puts spaces between words but, like the other CJK scripts, may break between any two
// syllables; Thai and the CJK languages have tests of their own.
std::vector<LanguageSample> SpaceSeparatedSamples() {
    std::vector<LanguageSample> samples;
    for (const LanguageSample& sample : Samples()) {
        const std::string language = sample.language;
        if (language != "zh-CN" && language != "ja" && language != "ko" && language != "th") {
            samples.push_back(sample);
        }
    }
    return samples;
}

INSTANTIATE_TEST_SUITE_P(Languages, WordBreakTest, ::testing::ValuesIn(SpaceSeparatedSamples()));

TEST_F(TextTest, ThaiBreaksOnlyAtDictionaryWordBoundaries) {
    // "The door is locked, so I cannot get out", without spaces, as Thai is written.
    const std::vector<std::string> words = {"ประตู", "ถูก", "ล็อค", "ฉัน", "จึง",
                                            "ออก",  "ไป", "ไม่",  "ได้"};
    std::string text;
    std::set<std::uint32_t> boundaries = {0};
    for (const std::string& word : words) {
        text += word;
        boundaries.insert(static_cast<std::uint32_t>(text.size()));
    }
    const TextStyle style = DialogStyle("th");
    // From just wider than the widest word, so no word has to be cut.
    for (float width = 110.0f; width <= 400.0f; width += 30.0f) {
        SCOPED_TRACE(width);
        const auto layout = System().Layout(text, style, width);
        ExpectLinesTileText(text, *layout);
        for (const TextLine& line : layout->lines) {
            EXPECT_TRUE(boundaries.contains(line.start)) << Shown(text, line);
            EXPECT_TRUE(boundaries.contains(line.end)) << Shown(text, line);
        }
        EXPECT_GT(layout->lines.size(), 1u);
    }
}

struct LongWordCase {
    const char* name;
    const char* language;
    const char* word;
    float width;
};

void PrintTo(const LongWordCase& word, std::ostream* out) {
    *out << word.name;
}

class LongWordTest : public TextTest, public ::testing::WithParamInterface<LongWordCase> {};

// A word wider than the line is cut as a last resort, between whole characters: never between a
// letter and its accent or vowel mark, never leaving a line empty.
TEST_P(LongWordTest, IsCutBetweenGraphemeClusters) {
    const LongWordCase& word = GetParam();
    const std::string text = word.word;
    const auto layout = System().Layout(text, DialogStyle(word.language), word.width);
    ASSERT_GT(layout->lines.size(), 1u);
    ExpectLinesTileText(text, *layout);
    for (const TextLine& line : layout->lines) {
        EXPECT_GT(line.end, line.start);
        // Only a single character may overflow the box; its glyphs (a letter and its marks)
        // share one cluster.
        if (line.width > word.width + 0.01f) {
            for (std::uint32_t g = 1; g < line.glyphCount; ++g) {
                EXPECT_EQ(layout->glyphs[line.firstGlyph + g].cluster,
                          layout->glyphs[line.firstGlyph].cluster);
            }
        }
        // No line starts with a combining mark (U+0301 and the Thai marks are all in these
        // leading bytes).
        const std::string_view shown = Shown(text, line);
        EXPECT_FALSE(shown.starts_with("\xCC\x81")) << shown;
        EXPECT_FALSE(shown.starts_with("\xE0\xB8\xB1") || shown.starts_with("\xE0\xB9\x89"))
            << shown;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Words, LongWordTest,
    ::testing::Values(LongWordCase{"Latin", "en", "Incomprehensibilities", 150.0f},
                      LongWordCase{"CombiningAccents", "fr",
                                   "e\u0301e\u0301e\u0301e\u0301e\u0301e\u0301", 30.0f},
                      LongWordCase{"ThaiMarks", "th", "กุญแจก่อนที่ผีจะมา", 1.0f},
                      // Cut between joined letters, so each piece is shaped again on its line.
                      LongWordCase{"ArabicJoined", "ar", "والمستشفيات", 60.0f},
                      LongWordCase{"ZeroWidth", "en", "Key", 0.0f}));

TEST_F(TextTest, TrailingSpacesNeitherCountNorShow) {
    const std::string text = "Locked   door";
    const TextStyle style = DialogStyle("en");
    TextStyle unwrapped = style;
    unwrapped.wrap = false;
    const float locked = System().Layout("Locked", unwrapped, 0.0f)->width;
    const auto layout = System().Layout(text, style, locked);
    ASSERT_EQ(layout->lines.size(), 2u);
    EXPECT_EQ(Shown(text, layout->lines[0]), "Locked");
    EXPECT_EQ(Shown(text, layout->lines[1]), "door");
    EXPECT_FLOAT_EQ(layout->lines[0].width, locked);
}

TEST_F(TextTest, WithoutWrapEachParagraphIsOneLineWhateverItsWidth) {
    TextStyle style = DialogStyle("en");
    style.wrap = false;
    const std::string text = Samples()[0].dialog + std::string("\n") + Samples()[0].menu;
    const auto layout = System().Layout(text, style, 100.0f);
    ASSERT_EQ(layout->lines.size(), 2u);
    EXPECT_GT(layout->lines[0].width, 100.0f);
    EXPECT_EQ(Shown(text, layout->lines[1]), Samples()[0].menu);
}

}  // namespace
}  // namespace engine::text::testing
