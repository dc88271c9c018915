/*
 * Checks how a language is chosen, kept and shown: the mapping from system language to table code,
 * the choice on first start, the saved choice after a restart, and when a label looks up its term.
 * The mapping is tested without a runtime. The other tests start one with a chosen system language
 * and then load a scene holding a Lang component, which has to be there for the choice to be made.
 */
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "GameFixture.h"
#include "engine/ui/Text.h"
#include "game/localization/Lang.h"

namespace game::test {
namespace {

using engine::services::SystemLanguage;

TEST(LangCodes, EverySystemLanguageMapsToATableAndTheRestToEnglish) {
    // Lists only the languages that do not fall back to English. Several share a table: Belarusian
    // and Ukrainian use "ru", and Italian uses "de".
    const std::map<SystemLanguage, std::string> table = {
        {SystemLanguage::Arabic, "ar"},
        {SystemLanguage::Belarusian, "ru"},
        {SystemLanguage::Russian, "ru"},
        {SystemLanguage::Ukrainian, "ru"},
        {SystemLanguage::Chinese, "zh-CN"},
        {SystemLanguage::ChineseSimplified, "zh-CN"},
        {SystemLanguage::ChineseTraditional, "zh-CN"},
        {SystemLanguage::French, "fr"},
        {SystemLanguage::German, "de"},
        {SystemLanguage::Italian, "de"},
        {SystemLanguage::Greek, "el"},
        {SystemLanguage::Indonesian, "id"},
        {SystemLanguage::Japanese, "ja"},
        {SystemLanguage::Korean, "ko"},
        {SystemLanguage::Polish, "pl"},
        {SystemLanguage::Portuguese, "pt"},
        {SystemLanguage::Spanish, "es-ES"},
        {SystemLanguage::Thai, "th"},
        {SystemLanguage::Turkish, "tr"},
    };
    // Walks the enum by number, so it relies on Unknown being the last value and on there being no
    // gaps. A language without a row, Unknown included, is expected to give "en".
    for (int i = 0; i <= static_cast<int>(SystemLanguage::Unknown); ++i) {
        const auto language = static_cast<SystemLanguage>(i);
        const auto row = table.find(language);
        EXPECT_EQ(Lang::CodeFor(language), row == table.end() ? "en" : row->second)
            << engine::services::LanguageName(language);
    }
}

class Language : public GameFixture {
  protected:
    void SetUp() override {
        GameFixture::SetUp();
        // Start is left to the tests, since each needs its own system language.
        WriteScene("s", R"({"objects": [{"name": "Lang", "components": [{"type": "Lang"}]}]})");
    }
    std::string Current() { return runtime_->services().translations().Language(); }
};

// Ukrainian is a good probe because its code differs from its name: "ru" can only come from the
// mapping. The code is saved as well, which is what the next start reads.
TEST_F(Language, FirstStartFollowsTheSystemAndSavesIt) {
    Start("Ukrainian");
    Load("s");
    EXPECT_EQ(Current(), "ru");
    EXPECT_EQ(runtime_->services().saved().LoadText("LanguageCode"), "ru");
}

TEST_F(Language, AChoiceOutlivesARestartWhateverTheSystemSays) {
    Start("Italian");
    Load("s");
    EXPECT_EQ(Current(), "de");
    Object("/Lang").GetComponent<Lang>()->SetLang("fr");
    EXPECT_EQ(Current(), "fr");
    // Japanese would map to "ja" and the first start gave "de", so "fr" here can come only from
    // the saved choice.
    Restart("Japanese");
    Load("s");
    EXPECT_EQ(Current(), "fr");
}

// One label starts on and one off, so the same language change can be seen to reach the second and
// miss the first.
TEST_F(Language, ALabelTakesItsTermOnlyWhenSwitchedOn) {
    WriteScene("labels", R"({"objects": [
        {"name": "Lang", "components": [{"type": "Lang"}]},
        {"name": "UI", "components": [{"type": "Canvas"}], "children": [
            {"name": "Quit", "components": [{"type": "Text"},
                {"type": "SetTranslate", "stringLocalization": "quit"}]},
            {"name": "Back", "active": false, "components": [{"type": "Text"},
                {"type": "SetTranslate", "stringLocalization": "back"}]}]}
    ]})");
    Start("English");
    Load("labels");
    auto text = [this](const char* path) {
        return Object(path).GetComponent<engine::Text>()->text;
    };
    EXPECT_EQ(text("/UI/Quit"), "Quit");
    EXPECT_EQ(text("/UI/Back"), "") << "not switched on yet";

    Object("/Lang").GetComponent<Lang>()->SetLang("fr");
    Frames(2);
    EXPECT_EQ(text("/UI/Quit"), "Quit") << "a label left on keeps its old language";
    Object("/UI/Back").SetActive(true);
    EXPECT_EQ(text("/UI/Back"), "Retour");
    // Switching off and on again makes the label look its term up anew, this time in French.
    Object("/UI/Quit").SetActive(false);
    Object("/UI/Quit").SetActive(true);
    EXPECT_EQ(text("/UI/Quit"), "Quitter");
}

}  // namespace
}  // namespace game::test
