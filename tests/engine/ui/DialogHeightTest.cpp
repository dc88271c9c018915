#include <cmath>
#include <string>
#include <vector>

#include "UiTestSupport.h"

namespace engine::testing {
namespace {

// Five lines of the dialog panel per language, each about as wide as the others, joined as the
// dialog joins them. With the panel as wide as the longest line plus its margins, N of them make
// N lines.
struct DialogCase {
    const char* language;
    const char* separator;
    std::vector<std::string> lines;
};

void PrintTo(const DialogCase& c, std::ostream* out) {
    *out << c.language;
}

const std::vector<DialogCase>& DialogCases() {
    static const std::vector<DialogCase> cases = {
        {"en",
         " ",
         {"The cellar door will not open.", "Something is breathing upstairs.",
          "The key must be in the kitchen.", "My candle is almost burned out.",
          "I should not have come back here."}},
        {"ru",
         " ",
         {"Дверь в подвал не открывается.", "Наверху кто-то тяжело дышит.",
          "Ключ должен быть на кухне.", "Моя свеча почти догорела.",
          "Не стоило сюда возвращаться."}},
        {"ar",
         " ",
         {"باب القبو لا يريد أن يفتح.", "هناك شيء يتنفس في الطابق العلوي.",
          "لا بد أن المفتاح في المطبخ.", "شمعتي على وشك أن تنطفئ.", "ما كان يجب أن أعود إلى هنا."}},
        {"ja",
         "",
         {"地下室の扉がどうしても開かない。", "二階で何かが息をしている気がする。",
          "鍵はきっと台所のどこかにあるはず。", "ろうそくがもうすぐ燃え尽きそうだ。",
          "ここへ戻ってくるべきではなかった。"}},
        {"th",
         " ",
         {"ประตูห้องใต้ดินเปิดไม่ออกเลย", "มีบางอย่างกำลังหายใจอยู่ข้างบน", "กุญแจน่าจะอยู่ในห้องครัวนะ",
          "เทียนของฉันใกล้จะดับแล้ว", "ฉันไม่ควรกลับมาที่นี่อีกเลย"}},
    };
    return cases;
}

class DialogHeightTest : public UiTest, public ::testing::WithParamInterface<DialogCase> {
  protected:
    // The game's dialog panel: pinned to the bottom of the screen, its label inset by a margin.
    Text& MakeDialog(float fontSize) {
        GameObject& canvas = MakeCanvas("HUD");
        panel_ = &MakeBox("Dialog", canvas, {0.0f, 60.0f}, {1400.0f, 300.0f});
        auto* rt = panel_->GetComponent<RectTransform>();
        rt->anchorMin = rt->anchorMax = {0.5f, 0.0f};
        rt->pivot = {0.5f, 0.0f};
        GameObject& label = MakeBox("Text", *panel_, {0.0f, 0.0f}, {-2 * kMargin, -2 * kMargin});
        label.GetComponent<RectTransform>()->anchorMin = {0.0f, 0.0f};
        label.GetComponent<RectTransform>()->anchorMax = {1.0f, 1.0f};
        Text* text = label.AddComponent<Text>();
        text->fontSize = fontSize;
        return *text;
    }

    // Sizes the panel so its label is exactly as wide as the widest of the lines.
    void FitPanelTo(const DialogCase& c, const Text& label) {
        text::TextStyle single = label.Style(c.language);
        single.wrap = false;
        float widest = 0.0f;
        for (const std::string& line : c.lines)
            widest = std::max(widest, TextEngine().Layout(line, single, 0.0f)->width);
        panel_->GetComponent<RectTransform>()->SetWidth(widest + 2 * kMargin);
    }

    static constexpr float kMargin = 40.0f;
    GameObject* panel_ = nullptr;
};

INSTANTIATE_TEST_SUITE_P(Languages, DialogHeightTest, ::testing::ValuesIn(DialogCases()),
                         [](const auto& info) { return std::string(info.param.language); });

TEST_P(DialogHeightTest, OneToFiveLinesAtSize41FloorTo49Steps) {
    const DialogCase& c = GetParam();
    ui->SetLanguage(c.language);
    Text& label = MakeDialog(41.0f);
    FitPanelTo(c, label);

    const int expected[] = {49, 98, 147, 196, 246};
    label.text.clear();
    EXPECT_EQ(label.PreferredHeight(), 0.0f);
    for (std::size_t n = 1; n <= c.lines.size(); ++n) {
        if (n > 1) label.text += c.separator;
        label.text += c.lines[n - 1];
        SCOPED_TRACE(label.text);
        EXPECT_EQ(static_cast<int>(std::floor(label.PreferredHeight())), expected[n - 1]);
    }
}

TEST_F(DialogHeightTest, FiveLinesAtSize40Point9Measure245) {
    // The dialog leaves its panel alone at 245; a text that measures exactly that exists.
    const DialogCase& english = DialogCases().front();
    Text& label = MakeDialog(40.9f);
    FitPanelTo(english, label);
    for (const std::string& line : english.lines)
        label.text += (label.text.empty() ? "" : " ") + line;
    EXPECT_EQ(static_cast<int>(std::floor(label.PreferredHeight())), 245);
}

TEST_F(DialogHeightTest, MeasuresAtTheLabelsOwnWidth) {
    ui->SetLanguage("en");
    Text& label = MakeDialog(41.0f);
    label.text = DialogCases().front().lines[0];
    const float oneLine = label.PreferredHeight();
    // The same text in a panel a third as wide needs more lines; the screen's size does not
    // change the lines, since labels measure in canvas units.
    panel_->GetComponent<RectTransform>()->SetWidth(300.0f);
    const float narrow = label.PreferredHeight();
    EXPECT_GT(narrow, 2.0f * oneLine);
    ui->SetScreenSize({1080, 1920});
    EXPECT_EQ(label.PreferredHeight(), narrow);
}

}  // namespace
}  // namespace engine::testing
