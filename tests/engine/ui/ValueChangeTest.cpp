/*
 * Sets sliders and toggles from code and through the UI system, with a Receiver's operations bound
 * to their change events. The receiver's ordered list of calls then shows exactly which settings
 * notified and which stayed silent.
 */
#include <cmath>
#include <limits>

#include "UiTestSupport.h"

namespace engine::testing {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

TEST_F(UiTest, ASliderNotifiesOnlyWhenItsValueReallyChanges) {
    Receiver& menu = MakeReceiver();
    Slider& volume = MakeSlider("Volume", MakeCanvas("Pause"), {0.0f, 0.0f});
    volume.onValueChanged.Add(menu, "SetVolume");

    volume.SetValue(0.5f);
    volume.SetValue(0.5f);
    volume.SetValueWithoutNotify(0.7f);
    // The silent call has already stored 0.7, so this changes nothing and notifies nobody.
    volume.SetValue(0.7f);
    volume.SetValue(2.0f);  // Clamped to 1.
    volume.SetValue(5.0f);  // Still 1.
    // NaN is dropped: the value stays 1 and no call follows.
    volume.SetValue(std::numeric_limits<float>::quiet_NaN());
    EXPECT_FLOAT_EQ(volume.value(), 1.0f);
    EXPECT_THAT(menu.calls, ElementsAre("SetVolume 0.5", "SetVolume 1"));
    EXPECT_THAT(ui->SetSliderValue(volume.gameObject(), std::numeric_limits<float>::infinity()),
                ::testing::HasSubstr("cannot take the value inf"));
}

TEST_F(UiTest, AWholeNumberSliderRoundsAndKeepsItsFillAndHandleInStep) {
    Receiver& menu = MakeReceiver();
    Slider& sensitivity = MakeSlider("Sensitivity", MakeCanvas("Pause"), {0.0f, 0.0f});
    sensitivity.minValue = 1.0f;
    sensitivity.maxValue = 12.0f;
    sensitivity.wholeNumbers = true;
    sensitivity.onValueChanged.Add(menu, "SetVolume");

    // Values are rounded and kept within 1 to 12. Setting 3.2 gives the 3 already held, so five
    // sets make four calls; 6.5 goes up to 7.
    const struct {
        float set;
        float value;
    } steps[] = {{3.4f, 3.0f}, {3.2f, 3.0f}, {0.0f, 1.0f}, {12.6f, 12.0f}, {6.5f, 7.0f}};
    for (const auto& step : steps) {
        sensitivity.SetValue(step.set);
        EXPECT_EQ(sensitivity.value(), step.value) << "set " << step.set;
    }
    EXPECT_THAT(menu.calls,
                ElementsAre("SetVolume 3", "SetVolume 1", "SetVolume 12", "SetVolume 7"));

    // The last step left 7, which lies (7 - 1) / (12 - 1) along the range.
    const float t = 6.0f / 11.0f;
    EXPECT_FLOAT_EQ(sensitivity.normalizedValue(), t);
    EXPECT_FLOAT_EQ(sensitivity.fillRect->anchorMax.x, t);
    EXPECT_FLOAT_EQ(sensitivity.handleRect->anchorMin.x, t);
    // The slider is 600 wide, centred on a 1920 wide screen: its left edge is at 960 - 300 = 660,
    // the handle's centre near 987.3.
    EXPECT_NEAR(ui->ScreenRectOf(sensitivity.handleRect->gameObject()).center().x,
                660.0f + 600.0f * t, 0.01f);
}

TEST_F(UiTest, AToggleNotifiesOnlyOnRealChangesAndShowsItsCheckmarkWhileOn) {
    Receiver& menu = MakeReceiver();
    Toggle& fps = MakeToggle("Fps", MakeCanvas("Pause"), {0.0f, 0.0f});
    fps.onValueChanged.Add(menu, "ShowFps");
    fps.onValueChanged.Add(menu, "Play");  // Takes no argument: called without one.
    Play(0.1);  // The first frame puts the checkmark in step with the state.
    EXPECT_FALSE(fps.graphic->enabled());

    fps.SetIsOn(true);
    fps.SetIsOn(true);
    EXPECT_TRUE(fps.graphic->enabled());
    fps.SetIsOnWithoutNotify(false);
    EXPECT_FALSE(fps.graphic->enabled());
    // Already off, so no listener runs; the click below turns it on and runs both.
    fps.SetIsOn(false);
    EXPECT_EQ(ui->Click(fps.gameObject()), "");
    EXPECT_TRUE(fps.IsOn());
    EXPECT_THAT(menu.calls, ElementsAre("ShowFps true", "Play", "ShowFps true", "Play"));
}

}  // namespace
}  // namespace engine::testing
