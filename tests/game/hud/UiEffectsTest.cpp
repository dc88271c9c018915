#include <gtest/gtest.h>

#include "GameFixture.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Text.h"

namespace game::test {
namespace {

class UiEffects : public GameFixture {
  protected:
    void SetUp() override {
        GameFixture::SetUp();
        WriteScene(
            "s",
            R"({"objects": [{"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
            {"name": "Label", "components": [{"type": "RectTransform"}, {"type": "Text", "text": "Vorgatha"},
                {"type": "CanvasGroup"}, {"type": "miganie", "color": ["#ff0000", "#00ff00", "#0000ff"]}]},
            {"name": "Steady", "components": [{"type": "RectTransform"}, {"type": "Text", "text": "x"},
                {"type": "CanvasGroup"}, {"type": "miganie", "color": ["#808080"]}]},
            {"name": "Button", "components": [{"type": "RectTransform"}], "children": [
                {"name": "Shine", "position": [-150, 0, 0], "components": [{"type": "RectTransform"},
                    {"type": "ShineEffectUI", "delay": 0, "speed": 1}]}]}
        ]}]})");
        Load("s");
    }
    float Alpha(const char* path) {
        return Object(path).GetComponent<engine::CanvasGroup>()->alpha;
    }
};

TEST_F(UiEffects, ABlinkTakesTwoHundredAndTwoWaitsAndPicksFromTheList) {
    // At 60 frames a second every 0.01 s wait is one frame: 101 frames down, 101 up, then a new
    // blink from full alpha. (The blink started when the label was switched on and the one started
    // on its first frame write the same curve a frame apart, so the label shows the later one.)
    std::vector<float> alphas;
    for (int i = 0; i < 205; ++i) {
        alphas.push_back(Alpha("/Canvas/Label"));
        Frames(1);
    }
    EXPECT_FLOAT_EQ(alphas.front(), 1.0f);
    const auto darkest = std::min_element(alphas.begin(), alphas.end());
    EXPECT_LT(*darkest, 0.011f);
    EXPECT_NEAR(darkest - alphas.begin(), 101, 1);
    EXPECT_GE(alphas[203], 0.99f) << "back at full alpha after 202 waits";
    EXPECT_LE(alphas[204], alphas[203]) << "and fading again";
    const engine::Color c = Object("/Canvas/Label").GetComponent<engine::Text>()->color;
    EXPECT_TRUE(c == engine::Color({1, 0, 0, 1}) || c == engine::Color({0, 1, 0, 1}) ||
                c == engine::Color({0, 0, 1, 1}));
    EXPECT_NEAR(Object("/Canvas/Steady").GetComponent<engine::Text>()->color.r, 128 / 255.0f, 1e-5f)
        << "one colour only blinks";
}

TEST_F(UiEffects, TheShineSweepsOnePerSpeedAndPausedNothingMoves) {
    engine::Transform& shine = Object("/Canvas/Button/Shine").transform();
    engine::Transform& button = Object("/Canvas/Button").transform();
    Seconds(0.5);
    const float midSweep = shine.localPosition().x;
    EXPECT_GT(midSweep, -150.0f);
    EXPECT_LT(midSweep, 150.0f);
    EXPECT_GT(button.localScale().x, 1.0f) << "the button grows as the shine passes";

    world().SetTimeScale(0);
    const float alpha = Alpha("/Canvas/Label");
    Seconds(2);
    EXPECT_EQ(shine.localPosition().x, midSweep);
    EXPECT_EQ(Alpha("/Canvas/Label"), alpha);
    world().SetTimeScale(1);

    // With no delay each sweep follows the last: back to the start, then across again.
    Seconds(0.52);
    EXPECT_LT(shine.localPosition().x, midSweep) << "a new sweep has begun from the start";
    EXPECT_NEAR(button.localScale().x, 1.0f, 0.01f);
}

}  // namespace
}  // namespace game::test
