/*
 * Exercises the text system as its callers see it: layout caching, several systems at once,
 * alignment and damaged UTF-8, with the decoder also tested alone. Layouts come back as shared
 * pointers, so equal pointers mean a cached result and different ones a fresh layout. Tests on the
 * shared fixture compare cache counters before and after rather than expect fixed totals, while
 * those that depend on the cache's capacity build a system of their own.
 */
#include <cmath>
#include <limits>
#include <string>

#include "TextTestSupport.h"
#include "engine/text/Utf8.h"

namespace engine::text::testing {
namespace {

TEST_F(TextTest, RepeatedRequestsShareOneLayout) {
    const std::string text = Samples()[1].dialog;
    const TextStyle style = DialogStyle("ru");
    const auto first = System().Layout(text, style, 400.0f);
    const auto before = System().CacheStats();
    EXPECT_EQ(System().Layout(text, style, 400.0f), first);
    // Asking for the height finds the same cache entry, which is the second of the two hits
    // counted below. Measuring a text and then drawing it therefore costs one layout.
    EXPECT_EQ(System().PreferredHeight(text, style, 400.0f), first->height);
    EXPECT_EQ(System().CacheStats().hits, before.hits + 2);
    EXPECT_EQ(System().CacheStats().misses, before.misses);
}

struct Variation {
    const char* name;
    // A plain function pointer is enough because the lambdas below capture nothing. Each one edits
    // the style or the width in place.
    void (*change)(TextStyle& style, float& width);
};

void PrintTo(const Variation& variation, std::ostream* out) {
    *out << variation.name;
}

class CacheKeyTest : public TextTest, public ::testing::WithParamInterface<Variation> {};

TEST_P(CacheKeyTest, AnythingTheLayoutDependsOnMakesANewEntry) {
    const std::string text = Samples()[0].dialog;
    TextStyle style = DialogStyle("en");
    float width = 400.0f;
    const auto original = System().Layout(text, style, width);
    GetParam().change(style, width);
    // Read after the first layout, so that only the changed request can account for the one extra
    // miss.
    const auto before = System().CacheStats();
    const auto changed = System().Layout(text, style, width);
    // An input left out of the cache key would bring back the original layout here, made for other
    // settings.
    EXPECT_NE(changed, original);
    EXPECT_EQ(System().CacheStats().misses, before.misses + 1);
}

// A change needs its own entry even where the lines might come out the same, as with a width of
// 401 against 400.
INSTANTIATE_TEST_SUITE_P(
    Keys, CacheKeyTest,
    ::testing::Values(Variation{"Size", [](TextStyle& s, float&) { s.size = 40.0f; }},
                      Variation{"Spacing", [](TextStyle& s, float&) { s.lineSpacing = 1.0f; }},
                      Variation{"Width", [](TextStyle&, float& w) { w = 401.0f; }},
                      Variation{"Align",
                                [](TextStyle& s, float&) { s.align = HorizontalAlign::End; }},
                      Variation{"Wrap", [](TextStyle& s, float&) { s.wrap = false; }},
                      Variation{"Language", [](TextStyle& s, float&) { s.language = "de"; }}));

TEST(TextSystem, CacheKeepsOnlyTheMostRecentlyUsedLayouts) {
    TextSystem system({.layoutCacheCapacity = 2});
    const TextStyle style = DialogStyle("en");
    const auto key = system.Layout("Key", style, 300.0f);
    const auto door = system.Layout("Door", style, 300.0f);
    // This hit makes "Key" newer than "Door". Without it "Key" would be the oldest entry when
    // "Note" needs room.
    EXPECT_EQ(system.Layout("Key", style, 300.0f), key);
    system.Layout("Note", style, 300.0f);
    EXPECT_EQ(system.CacheStats().entries, 2u);
    // "Door" was the least recently used, so it went; "Key" stayed.
    EXPECT_EQ(system.Layout("Key", style, 300.0f), key);
    // The old layout is still held, so a new one cannot land at its address and the comparison is
    // reliable.
    EXPECT_NE(system.Layout("Door", style, 300.0f), door);
    // A result stays valid for whoever holds it after the cache let it go.
    EXPECT_EQ(door->lines.size(), 1u);
}

// NaN never equals itself, so a key compared with plain float equality would miss each time. Its
// entry could not be found for removal either, and the cache could outgrow its capacity.
TEST(TextSystem, WidthsThatAreNotNumbersStillFindTheirEntry) {
    TextSystem system({.layoutCacheCapacity = 4});
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const auto first = system.Layout("Key", DialogStyle("en"), nan);
    EXPECT_EQ(system.Layout("Key", DialogStyle("en"), nan), first);
    // With "Key" that makes eleven distinct texts, of which only four may remain.
    for (int i = 0; i < 10; ++i) system.Layout(std::to_string(i), DialogStyle("en"), nan);
    EXPECT_EQ(system.CacheStats().entries, 4u);
}

TEST(TextSystem, WithoutACacheEveryCallLaysOutAgain) {
    // Zero capacity turns caching off; it does not mean unlimited.
    TextSystem system({.layoutCacheCapacity = 0});
    const auto first = system.Layout("Key", DialogStyle("en"), 300.0f);
    const auto second = system.Layout("Key", DialogStyle("en"), 300.0f);
    EXPECT_NE(first, second);
    EXPECT_EQ(first->glyphs.size(), second->glyphs.size());
    EXPECT_EQ(system.CacheStats().entries, 0u);
}

TEST(TextSystem, TwoSystemsStandSideBySide) {
    auto one = std::make_unique<TextSystem>();
    TextSystem two;
    const std::string text = Samples()[3].dialog;
    const auto a = one->Layout(text, DialogStyle("zh-CN"), 300.0f);
    // The first layout is read below after its system is gone, so it must not depend on that
    // system's memory. Destroying one system must not disturb the other either.
    one.reset();
    const auto b = two.Layout(text, DialogStyle("zh-CN"), 300.0f);
    ASSERT_EQ(a->glyphs.size(), b->glyphs.size());
    for (std::size_t i = 0; i < a->glyphs.size(); ++i) {
        EXPECT_EQ(a->glyphs[i].glyph, b->glyphs[i].glyph);
        // Exact equality is intended: the same text, style and width must give the same positions
        // in any system.
        EXPECT_EQ(a->glyphs[i].x, b->glyphs[i].x);
    }
    EXPECT_NE(two.Glyph(b->glyphs[0].face, b->glyphs[0].glyph, 41.0f), nullptr);
}

struct AlignCase {
    const char* name;
    HorizontalAlign align;
    const char* language;
    const char* text;
    // Where the line's left edge goes, as a fraction of the room left over.
    float roomBefore;
};

void PrintTo(const AlignCase& alignCase, std::ostream* out) {
    *out << alignCase.name;
}

class HorizontalAlignTest : public TextTest, public ::testing::WithParamInterface<AlignCase> {};

TEST_P(HorizontalAlignTest, StartAndEndFollowTheParagraphLeftAndRightDoNot) {
    TextStyle style = DialogStyle(GetParam().language);
    style.align = GetParam().align;
    const float box = 900.0f;
    const auto layout = System().Layout(GetParam().text, style, box);
    // The box is wide enough for each sample to stay on one line, which leaves room for the
    // alignment to divide.
    ASSERT_EQ(layout->lines.size(), 1u);
    const TextLine& line = layout->lines[0];
    EXPECT_NEAR(line.x, (box - line.width) * GetParam().roomBefore, 0.01f);
    // Glyphs move with their line.
    const float leftmost = std::min_element(layout->glyphs.begin(), layout->glyphs.end(),
                                            [](const auto& a, const auto& b) { return a.x < b.x; })
                               ->x;
    // Compared with the smallest x of all glyphs, so the check does not rely on the order in which
    // right-to-left glyphs are stored.
    EXPECT_NEAR(leftmost, line.x, 2.0f);
}

constexpr const char* kEnglish = "Episode two";
constexpr const char* kArabic = "الحلقة الثانية";

// Start and End swap sides between English and Arabic, while Left, Right and Center keep theirs in
// either script.
INSTANTIATE_TEST_SUITE_P(
    Alignments, HorizontalAlignTest,
    ::testing::Values(AlignCase{"StartEnglish", HorizontalAlign::Start, "en", kEnglish, 0.0f},
                      AlignCase{"StartArabic", HorizontalAlign::Start, "ar", kArabic, 1.0f},
                      AlignCase{"EndEnglish", HorizontalAlign::End, "en", kEnglish, 1.0f},
                      AlignCase{"EndArabic", HorizontalAlign::End, "ar", kArabic, 0.0f},
                      AlignCase{"CenterEnglish", HorizontalAlign::Center, "en", kEnglish, 0.5f},
                      AlignCase{"CenterArabic", HorizontalAlign::Center, "ar", kArabic, 0.5f},
                      AlignCase{"LeftArabic", HorizontalAlign::Left, "ar", kArabic, 0.0f},
                      AlignCase{"RightEnglish", HorizontalAlign::Right, "en", kEnglish, 1.0f}));

TEST_F(TextTest, EachLineAlignsOnItsOwnAndAnOpenWidthAlignsToTheWidest) {
    TextStyle style = DialogStyle("en");
    style.align = HorizontalAlign::Center;
    style.wrap = false;
    // With wrapping off and a width of 0 there is no box to align in, so the widest line takes its
    // place. If the lines were 100 and 300 wide, the first would start at (300 - 100) / 2 = 100
    // and the second at 0.
    const auto layout = System().Layout("Pause\nReturn to menu", style, 0.0f);
    ASSERT_EQ(layout->lines.size(), 2u);
    EXPECT_FLOAT_EQ(layout->lines[1].x, 0.0f);
    EXPECT_FLOAT_EQ(layout->lines[0].x, (layout->width - layout->lines[0].width) * 0.5f);
}

TEST_F(TextTest, VerticalAlignmentMovesTheLinesWithinTheBox) {
    const std::string text = "Pause\nReturn to menu";
    TextStyle style = DialogStyle("en");
    const float box = 300.0f;
    // Laid out with the style's initial vertical alignment, as the reference for the shifts below.
    const auto top = System().Layout(text, style, 500.0f, box);
    EXPECT_GT(top->lines[0].baseline, 0.0f);
    EXPECT_LT(top->lines[0].baseline, style.LineHeight());
    // Text 100 high in the box of 300 would move down by 100 for Middle and by 200 for Bottom.
    for (const auto& [align, shift] : {std::pair{VerticalAlign::Middle, (box - top->height) / 2},
                                       std::pair{VerticalAlign::Bottom, box - top->height}}) {
        style.verticalAlign = align;
        const auto placed = System().Layout(text, style, 500.0f, box);
        ASSERT_EQ(placed->glyphs.size(), top->glyphs.size());
        EXPECT_FLOAT_EQ(placed->lines[1].baseline, top->lines[1].baseline + shift);
        EXPECT_FLOAT_EQ(placed->glyphs.back().y, top->glyphs.back().y + shift);
        // Placing the text lower must not change its height, which excludes the empty room in the
        // box.
        EXPECT_EQ(placed->height, top->height);
    }
}

TEST_F(TextTest, BrokenUtf8ShowsReplacementMarks) {
    // A stray continuation byte, a truncated sequence and an encoded surrogate.
    const std::string text = "Key \x80 door \xE2\x80 note \xED\xA0\x80";
    const auto layout = System().Layout(text, DialogStyle("en"), 2000.0f);
    ASSERT_EQ(layout->lines.size(), 1u);
    // The line must reach the last byte, so the broken sequence at the very end is consumed and
    // not dropped.
    EXPECT_EQ(layout->lines[0].end, text.size());
    // Glyph 0 is what fonts show for a missing character, so the replacement mark has to come from
    // a face that contains it.
    for (const PositionedGlyph& glyph : layout->glyphs) EXPECT_NE(glyph.glyph, 0u);
}

struct DecodeCase {
    const char* name;
    std::string bytes;
    char32_t value;
    // Bytes consumed, which is how far a caller moves on to reach the next character.
    std::uint32_t length;
};

void PrintTo(const DecodeCase& decode, std::ostream* out) {
    *out << decode.name;
}

class Utf8Test : public ::testing::TestWithParam<DecodeCase> {};

// A bad sequence gives up only its first byte, so valid text after it survives: E2 41 41 becomes
// one replacement mark, and the two letters "A" can still be read.
TEST_P(Utf8Test, DecodesOrReplacesOneByte) {
    const DecodedCodepoint decoded = DecodeUtf8(GetParam().bytes, 0);
    EXPECT_EQ(decoded.value, GetParam().value);
    EXPECT_EQ(decoded.length, GetParam().length);
}

// The stray byte and its "a" are separate literals because a hex escape swallows every hex digit
// after it, "a" included. The overlong forms would both decode to 2F, a slash, which must be
// written as one byte. ED A0 80 would give D800, a surrogate, and F4 90 80 80 would give 110000,
// one past the last code point.
INSTANTIATE_TEST_SUITE_P(
    Sequences, Utf8Test,
    ::testing::Values(DecodeCase{"Ascii", "K", U'K', 1}, DecodeCase{"TwoBytes", "ж", U'ж', 2},
                      DecodeCase{"ThreeBytes", "鍵", U'鍵', 3},
                      DecodeCase{"FourBytes", "\xF0\x9F\x97\x9D", 0x1F5DD, 4},
                      DecodeCase{"StrayContinuation",
                                 "\x80"
                                 "a",
                                 kReplacementCharacter, 1},
                      DecodeCase{"Truncated", "\xE2\x80", kReplacementCharacter, 1},
                      DecodeCase{"BadContinuation", "\xE2\x41\x41", kReplacementCharacter, 1},
                      DecodeCase{"Overlong", "\xE0\x80\xAF", kReplacementCharacter, 1},
                      DecodeCase{"OverlongLead", "\xC0\xAF", kReplacementCharacter, 1},
                      DecodeCase{"Surrogate", "\xED\xA0\x80", kReplacementCharacter, 1},
                      DecodeCase{"BeyondUnicode", "\xF4\x90\x80\x80", kReplacementCharacter, 1}));

}  // namespace
}  // namespace engine::text::testing
