/*
 * Checks that the number of lines, and the height that follows from it, come out right for wrapped
 * text, hard line breaks and empty text. The wrapping suite first measures the widest sentence
 * without wrapping, then adds one sentence at a time at that width and expects one more line each
 * time. PreferredHeight and Layout are asked the same question and must agree.
 */
#include <cmath>
#include <string>
#include <vector>

#include "TextTestSupport.h"

namespace engine::text::testing {
namespace {

// Five sentences of similar width per language, joined as the dialog joins them. At the width
// of the widest sentence each one fills exactly one line, so N sentences make N lines.
struct WrapCase {
    const char* language;
    // Empty for Japanese, whose sentences follow each other without a space.
    const char* separator;
    std::vector<std::string> sentences;
};

// GoogleTest finds this through the argument's namespace, so it has to stay beside the type;
// failures then name the language.
void PrintTo(const WrapCase& wrapCase, std::ostream* out) {
    *out << wrapCase.language;
}

// Built on the first call, so it is ready whenever the suite below asks for its parameters during
// start-up.
const std::vector<WrapCase>& WrapCases() {
    static const std::vector<WrapCase> cases = {
        {"en",
         " ",
         {"The front door is locked tight.", "Someone is walking upstairs.",
          "Find the key in the kitchen.", "Every candle has burned out.",
          "Close your eyes and stay quiet."}},
        {"ru",
         " ",
         {"Входная дверь заперта.", "Наверху слышны шаги.", "Ключ лежит на кухне.",
          "Все свечи догорели.", "Закрой глаза и молчи."}},
        {"ar",
         " ",
         {"الباب الأمامي مقفل بإحكام.", "أحدهم يمشي في الأعلى.", "المفتاح في درج المطبخ.",
          "انطفأت كل الشموع فجأة.", "أغمض عينيك ولا تتكلم."}},
        {"ja",
         "",
         {"玄関のドアが開かない。", "二階で足音が聞こえる。", "鍵は台所にあるはずだ。",
          "ろうそくが全部消えた。", "目を閉じて静かにして。"}},
        {"th",
         " ",
         {"ประตูหน้าบ้านถูกล็อค", "มีคนเดินอยู่ข้างบน", "กุญแจอยู่ในห้องครัว", "เทียนดับหมดแล้ว", "หลับตาแล้วเงียบไว้"}},
    };
    return cases;
}

class PreferredHeightTest : public TextTest, public ::testing::WithParamInterface<WrapCase> {};

TEST_P(PreferredHeightTest, NSentencesWrapToNLinesOfFixedHeight) {
    const WrapCase& wrapCase = GetParam();
    const TextStyle style = DialogStyle(wrapCase.language);
    TextStyle unwrapped = style;
    // Without wrapping, the zero width passed below cuts nothing and the sentence reports its
    // natural width.
    unwrapped.wrap = false;
    float width = 0.0f;
    for (const std::string& sentence : wrapCase.sentences) {
        width = std::max(width, System().Layout(sentence, unwrapped, 0.0f)->width);
    }

    // What the game's dialog box floors its preferred height to, one to five lines.
    const int wholePixels[] = {49, 98, 147, 196, 246};
    std::string text;
    std::vector<std::size_t> starts;
    for (std::size_t n = 1; n <= wrapCase.sentences.size(); ++n) {
        if (n > 1) text += wrapCase.separator;
        starts.push_back(text.size());
        text += wrapCase.sentences[n - 1];
        SCOPED_TRACE(text);

        const float height = System().PreferredHeight(text, style, width);
        // Compared exactly, so the height has to be the line count times the line height; a
        // running sum could round differently.
        EXPECT_EQ(height, static_cast<float>(n) * style.LineHeight());
        // The list fits a line height from 49.2 to just under 49.25: five lines of 49.2 make 246,
        // whereas flooring each line first would give 5 * 49 = 245.
        EXPECT_EQ(static_cast<int>(std::floor(height)), wholePixels[n - 1]);

        const auto layout = System().Layout(text, style, width);
        ASSERT_EQ(layout->lines.size(), n);
        for (std::size_t i = 0; i < n; ++i) {
            // The separator swallowed by the wrap must not show up at either end of a line.
            EXPECT_EQ(Shown(text, layout->lines[i]), wrapCase.sentences[i]);
            EXPECT_LE(layout->lines[i].width, width + 0.01f);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(DialogLanguages, PreferredHeightTest, ::testing::ValuesIn(WrapCases()));

struct BreakCase {
    const char* name;
    const char* text;
    std::size_t lines;
};

void PrintTo(const BreakCase& breakCase, std::ostream* out) {
    *out << breakCase.name;
}

class HardBreakTest : public TextTest, public ::testing::WithParamInterface<BreakCase> {};

TEST_P(HardBreakTest, EveryLineSeparatorStartsALine) {
    TextStyle style = DialogStyle("en");
    // Lines become 20 * 1.5 = 30 high, so "Key\nDoor" must measure 60. The width is generous,
    // leaving the separators as the cause of each new line.
    style.size = 20.0f;
    style.lineSpacing = 1.5f;
    const auto layout = System().Layout(GetParam().text, style, 1000.0f);
    EXPECT_EQ(layout->lines.size(), GetParam().lines);
    EXPECT_EQ(layout->height, static_cast<float>(GetParam().lines) * 30.0f);
    EXPECT_EQ(System().PreferredHeight(GetParam().text, style, 1000.0f), layout->height);
}

// Each separator adds a line, even with nothing after it: "\n\n" gives three. "\r\n" counts as one
// separator. Empty text has no line at all, but spaces alone have one.
INSTANTIATE_TEST_SUITE_P(
    Separators, HardBreakTest,
    ::testing::Values(BreakCase{"Empty", "", 0}, BreakCase{"NoBreak", "One line", 1},
                      BreakCase{"LineFeed", "Key\nDoor", 2},
                      BreakCase{"CarriageReturnLineFeed", "Key\r\nDoor", 2},
                      BreakCase{"CarriageReturn", "Key\rDoor", 2},
                      BreakCase{"UnicodeSeparators", "Key\u2028Door\u2029Note", 3},
                      BreakCase{"TrailingBreak", "Trailing\n", 2},
                      BreakCase{"OnlyBreaks", "\n\n", 3}, BreakCase{"OnlySpaces", "   ", 1}));

// A box height of 100 is passed, yet the reported height stays 0: it measures the text, not the
// box.
TEST_F(TextTest, EmptyTextHasNoLinesAndNoHeight) {
    const auto layout = System().Layout("", DialogStyle("en"), 300.0f, 100.0f);
    EXPECT_TRUE(layout->lines.empty());
    EXPECT_TRUE(layout->glyphs.empty());
    EXPECT_EQ(layout->height, 0.0f);
    EXPECT_EQ(layout->width, 0.0f);
}

}  // namespace
}  // namespace engine::text::testing
