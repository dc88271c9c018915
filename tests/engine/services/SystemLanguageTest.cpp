/*
 * Checks how a locale name, the process's locale variables or a name typed by a person becomes a
 * SystemLanguage. LanguageFromLocale takes one locale name, LanguageFromLocaleVariables chooses
 * among three, and LanguageFromEnvironment is tested against real variables, which the
 * LocaleEnvironment fixture saves and puts back. A locale that names no known language becomes
 * Unknown, while ParseLanguageName refuses words it does not know with std::invalid_argument.
 */
#include "engine/services/SystemLanguage.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <stdexcept>
#include <string>

namespace engine::services {
namespace {

using L = SystemLanguage;

struct LocaleCase {
    const char* locale;
    SystemLanguage language;
};

// The encoding after the dot and the modifier after the @ do not change the result: de_AT@euro is
// German. The country matters for Chinese, where CN and SG give Simplified, TW and HK give
// Traditional, and a bare zh gives plain Chinese. A code with no matching language, such as
// tlh_KL, is Unknown rather than an error.
TEST(SystemLanguage, LocaleNamesMapToLanguages) {
    for (const LocaleCase& c : std::initializer_list<LocaleCase>{
             {"uk_UA.UTF-8", L::Ukrainian},
             {"ru_RU.KOI8-R", L::Russian},
             {"be_BY.UTF-8", L::Belarusian},
             {"en_US.UTF-8", L::English},
             {"en_GB", L::English},
             {"ar_EG.UTF-8", L::Arabic},
             {"zh_CN.UTF-8", L::ChineseSimplified},
             {"zh_CN.GB2312", L::ChineseSimplified},
             {"zh_SG", L::ChineseSimplified},
             {"zh_TW.UTF-8", L::ChineseTraditional},
             {"zh_HK.Big5-HKSCS", L::ChineseTraditional},
             {"zh", L::Chinese},
             {"fr_CA.UTF-8", L::French},
             {"de_AT@euro", L::German},
             {"pt_BR.UTF-8", L::Portuguese},
             {"es_ES.UTF-8", L::Spanish},
             {"sv_SE.UTF-8", L::Swedish},
             {"nb_NO.UTF-8", L::Norwegian},
             {"sr_RS@latin", L::SerboCroatian},
             {"he_IL.UTF-8", L::Hebrew},
             {"iw_IL", L::Hebrew},
             {"th_TH.UTF-8", L::Thai},
             {"tr_TR.UTF-8", L::Turkish},
             {"ja_JP.eucJP", L::Japanese},
             {"ko_KR.UTF-8", L::Korean},
             {"el_GR.UTF-8", L::Greek},
             {"id_ID.UTF-8", L::Indonesian},
             {"pl_PL.UTF-8", L::Polish},
             {"C", L::Unknown},
             {"C.UTF-8", L::Unknown},
             {"POSIX", L::Unknown},
             {"", L::Unknown},
             {"tlh_KL", L::Unknown},
         }) {
        EXPECT_EQ(LanguageFromLocale(c.locale), c.language) << '"' << c.locale << '"';
    }
}

struct PrecedenceCase {
    const char* lcAll;
    const char* lcMessages;
    const char* lang;
    SystemLanguage language;
};

// The order is LC_ALL, LC_MESSAGES, LANG, and an empty value counts as not set.
TEST(SystemLanguage, TheFirstLocaleVariableSetDecides) {
    for (const PrecedenceCase& c : std::initializer_list<PrecedenceCase>{
             {"", "", "de_DE.UTF-8", L::German},
             {"", "fr_FR.UTF-8", "de_DE.UTF-8", L::French},
             {"ja_JP.UTF-8", "fr_FR.UTF-8", "de_DE.UTF-8", L::Japanese},
             // "C" is an answer, not a gap: it does not let LANG through.
             {"C", "fr_FR.UTF-8", "de_DE.UTF-8", L::Unknown},
             {"", "POSIX", "de_DE.UTF-8", L::Unknown},
             {"", "", "", L::Unknown},
         }) {
        EXPECT_EQ(LanguageFromLocaleVariables(c.lcAll, c.lcMessages, c.lang), c.language)
            << c.lcAll << " | " << c.lcMessages << " | " << c.lang;
    }
}

// Sets the locale variables for one test and puts the old values back after it.
class LocaleEnvironment : public ::testing::Test {
  protected:
    void SetUp() override {
        for (const char* name : kNames) {
            // getenv points into the environment, which setenv may change, so the value is copied.
            // An unset variable is kept apart from an empty one, so that TearDown can remove the
            // first and restore the second.
            const char* value = std::getenv(name);
            saved_.push_back(value ? std::optional<std::string>(value) : std::nullopt);
        }
    }
    void TearDown() override {
        for (std::size_t i = 0; i < std::size(kNames); ++i) {
            if (saved_[i]) {
                setenv(kNames[i], saved_[i]->c_str(), 1);
            } else {
                unsetenv(kNames[i]);
            }
        }
    }
    // saved_ holds its values in this order, and TearDown matches the two by index.
    static constexpr const char* kNames[] = {"LC_ALL", "LC_MESSAGES", "LANG"};
    std::vector<std::optional<std::string>> saved_;
};

TEST_F(LocaleEnvironment, IsReadFromTheProcessEnvironment) {
    // LC_ALL would win over the two set below, so a value from the machine running the test has to
    // go first.
    unsetenv("LC_ALL");
    setenv("LC_MESSAGES", "uk_UA.UTF-8", 1);
    setenv("LANG", "en_US.UTF-8", 1);
    EXPECT_EQ(LanguageFromEnvironment(), L::Ukrainian);
    unsetenv("LC_MESSAGES");
    unsetenv("LANG");
    EXPECT_EQ(LanguageFromEnvironment(), L::Unknown);
}

TEST(SystemLanguage, NamesGivenByAPersonAreEnglishNamesOrLocales) {
    for (const LocaleCase& c : std::initializer_list<LocaleCase>{
             {"Ukrainian", L::Ukrainian},
             {"ukrainian", L::Ukrainian},
             {"ChineseTraditional", L::ChineseTraditional},
             {"it_IT", L::Italian},
             {"zh_CN.UTF-8", L::ChineseSimplified},
             {"Unknown", L::Unknown},
             {"C", L::Unknown},
         }) {
        EXPECT_EQ(ParseLanguageName(c.locale), c.language) << c.locale;
    }
    // "C" and "Unknown" are accepted above as Unknown, but a misspelt name or an unknown locale
    // throws. The message must quote the input and offer it_IT as an example.
    for (const char* bad : {"Klingon", "", "xx_YY", "Ukrainain"}) {
        try {
            ParseLanguageName(bad);
            ADD_FAILURE() << '"' << bad << "\" was accepted";
        } catch (const std::invalid_argument& e) {
            EXPECT_THAT(e.what(), ::testing::HasSubstr(std::string("\"") + bad + "\""));
            EXPECT_THAT(e.what(), ::testing::HasSubstr("it_IT"));
        }
    }
}

TEST(SystemLanguage, EveryNameReadsBackAsItsLanguage) {
    // Relies on the enum running without gaps from 0 with Unknown last; a language added after
    // Unknown would not be tested.
    for (int i = 0; i <= static_cast<int>(L::Unknown); ++i) {
        auto language = static_cast<SystemLanguage>(i);
        EXPECT_EQ(ParseLanguageName(LanguageName(language)), language) << LanguageName(language);
    }
}

}  // namespace
}  // namespace engine::services
