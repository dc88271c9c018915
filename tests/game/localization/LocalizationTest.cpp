#include <gtest/gtest.h>

#include "GameFixture.h"
#include "game/localization/Lang.h"

namespace game::test {
namespace {

using engine::services::SystemLanguage;

TEST(LangCodes, SystemLanguagesMapToTheGamesTables) {
    struct Case {
        SystemLanguage language;
        const char* code;
    };
    for (Case c : {Case{SystemLanguage::Ukrainian, "ru"}, Case{SystemLanguage::Belarusian, "ru"},
                   Case{SystemLanguage::Russian, "ru"}, Case{SystemLanguage::Italian, "de"},
                   Case{SystemLanguage::ChineseTraditional, "zh-CN"},
                   Case{SystemLanguage::Spanish, "es-ES"}, Case{SystemLanguage::Arabic, "ar"},
                   Case{SystemLanguage::Thai, "th"}, Case{SystemLanguage::Swedish, "en"},
                   Case{SystemLanguage::English, "en"}, Case{SystemLanguage::Unknown, "en"}}) {
        EXPECT_EQ(Lang::CodeFor(c.language), c.code) << engine::services::LanguageName(c.language);
    }
}

class Language : public GameFixture {
  protected:
    void SetUp() override {
        GameFixture::SetUp();
        WriteScene("s", R"({"objects": [{"name": "Lang", "components": [{"type": "Lang"}]}]})");
    }
    std::string Current() { return runtime_->services().translations().Language(); }
};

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
    Restart("Japanese");
    Load("s");
    EXPECT_EQ(Current(), "fr");
}

}  // namespace
}  // namespace game::test
