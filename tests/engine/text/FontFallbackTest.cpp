/*
 * Checks which font face the characters of a text get and that none of them lacks a glyph. Text is
 * laid out in a style for one language, then the face of each glyph is turned into a family name
 * and compared. The script picks the face, and for Han characters the style's language does as
 * well. The last test runs sample texts of the interface languages and looks for missing glyphs
 * instead of families.
 */
#include <map>
#include <string>

#include "TextTestSupport.h"

namespace engine::text::testing {
namespace {

struct FaceCase {
    const char* name;
    const char* language;
    const char* text;
    const char* family;
};

void PrintTo(const FaceCase& face, std::ostream* out) {
    *out << face.name;
}

class FontFallbackTest : public TextTest, public ::testing::WithParamInterface<FaceCase> {};

TEST_P(FontFallbackTest, EachScriptGetsItsFace) {
    const auto layout = System().Layout(GetParam().text, DialogStyle(GetParam().language), 2000.0f);
    // Without this, a layout with no glyphs would pass, as the loop below would compare nothing.
    ASSERT_FALSE(layout->glyphs.empty());
    for (const PositionedGlyph& glyph : layout->glyphs) {
        EXPECT_EQ(System().FaceFamily(glyph.face), GetParam().family);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Scripts, FontFallbackTest,
    ::testing::Values(FaceCase{"Latin", "en", "Locked", "Noto Sans"},
                      FaceCase{"Cyrillic", "ru", "Заперто", "Noto Sans"},
                      FaceCase{"Greek", "el", "Κλειδωμένο", "Noto Sans"},
                      FaceCase{"Arabic", "ar", "مقفل", "Noto Sans Arabic"},
                      FaceCase{"Thai", "th", "ล็อค", "Noto Sans Thai"},
                      // The same Han characters in each language's own design.
                      FaceCase{"HanJapanese", "ja", "門鍵", "Noto Sans CJK JP"},
                      FaceCase{"HanKorean", "ko", "門鍵", "Noto Sans CJK KR"},
                      FaceCase{"HanChinese", "zh-CN", "門鍵", "Noto Sans CJK SC"},
                      // Any other language shows a stray Han character as Simplified Chinese.
                      FaceCase{"HanEnglish", "en", "門鍵", "Noto Sans CJK SC"},
                      FaceCase{"HanTurkish", "tr", "門鍵", "Noto Sans CJK SC"},
                      FaceCase{"Kana", "ja", "かぎ", "Noto Sans CJK JP"},
                      FaceCase{"Hangul", "ko", "열쇠", "Noto Sans CJK KR"}));

TEST_F(TextTest, OneLineMixesFacesRunByRun) {
    // "Key: 鍵 / ключ / مفتاح"
    const std::string text = "Key 鍵 ключ مفتاح";
    const auto layout = System().Layout(text, DialogStyle("ja"), 2000.0f);
    // Keyed by byte offset: the Han character is at 4, the Cyrillic word at 8 and the Arabic one
    // at 17. Asking for an offset with no glyph adds an empty name, which fails the comparison.
    std::map<std::size_t, std::string> familyAt;
    for (const PositionedGlyph& glyph : layout->glyphs) {
        familyAt[glyph.cluster] = System().FaceFamily(glyph.face);
    }
    EXPECT_EQ(familyAt[0], "Noto Sans");
    // The Japanese design, because the style is "ja"; with "en" a Han character comes from the SC
    // family.
    EXPECT_EQ(familyAt[text.find("鍵")], "Noto Sans CJK JP");
    EXPECT_EQ(familyAt[text.find("ключ")], "Noto Sans");
    EXPECT_EQ(familyAt[text.find("مفتاح")], "Noto Sans Arabic");
}

class NoMissingGlyphTest : public TextTest, public ::testing::WithParamInterface<LanguageSample> {};

TEST_P(NoMissingGlyphTest, EveryCharacterOfTheLanguageHasAGlyph) {
    const TextStyle style = DialogStyle(GetParam().language);
    for (const char* text : {GetParam().dialog, GetParam().menu}) {
        const auto layout = System().Layout(text, style, 600.0f);
        ASSERT_FALSE(layout->glyphs.empty());
        for (const PositionedGlyph& glyph : layout->glyphs) {
            // Glyph 0 is a font's own mark for a character it does not have, so the family in the
            // message tells which face lacked it.
            EXPECT_NE(glyph.glyph, 0u) << "missing glyph at byte " << glyph.cluster << " of "
                                       << text << " (" << System().FaceFamily(glyph.face) << ")";
        }
    }
}

INSTANTIATE_TEST_SUITE_P(InterfaceLanguages, NoMissingGlyphTest, ::testing::ValuesIn(Samples()));

}  // namespace
}  // namespace engine::text::testing
