/*
 * Runs the pause menu and the brightness setting inside a real game and checks that a setting
 * agrees in four places: the control, its label, the system it drives and the saved file. SetUp
 * writes the scenes and hooks the log; a test may then put values on disk with Save, and Enter
 * restarts the game on that data folder, so Save has to come before Enter. Calling Enter again in
 * one test stands for the player's next session, with the saved file carrying the settings over.
 * The later tests turn to the menu's hold on the running game: sounds, time scale, player input,
 * scene changes and layout.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <limits>
#include <string>
#include <vector>

#include <fmt/format.h>

#include "EpisodeParts.h"
#include "GameFixture.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Log.h"
#include "engine/input/InputSystem.h"
#include "engine/player/CharacterController.h"
#include "engine/player/EnableGameplayInput.h"
#include "engine/render/RenderSettings.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/UiTweens.h"
#include "game/core/Platform.h"
#include "game/flow/Brightness.h"
#include "game/flow/Pause.h"

namespace game::test {
namespace {

// NaN compares false with everything, so a range check that asks whether a value is too small or
// too large lets it pass. That is why it is fed beside the infinities and not taken as covered by
// them.
constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
constexpr float kInf = std::numeric_limits<float>::infinity();

// The player with the pause menu, a sound that plays, one that does not, and one to start while
// the menu is open.
std::string PauseScene() {
    // The parts are joined as JSON text, so the commas between them are set by hand and the second
    // raw string opens with one. The exposure of 1.25 is the base the brightness tests multiply.
    // Radio and Late loop, so neither can run out before a test asks whether it still plays.
    return std::string(R"({"objects": [)") + kFloorAndHud + "," + kPlayerWithPause + "," +
           kPauseMenu + R"(,
    {"name": "Night", "components": [{"type": "RenderSettings", "exposure": 1.25}]},
    {"name": "Radio", "components": [{"type": "AudioSource", "clip": "rain_indoor_loop", "loop": true}]},
    {"name": "Silent", "components": [{"type": "AudioSource", "clip": "knock", "playOnAwake": false}]},
    {"name": "Late", "components": [{"type": "AudioSource", "clip": "rain_outdoor_loop", "loop": true,
      "playOnAwake": false}]}
]})";
}

// The accessors look their object up on each call and so answer for the scene of the latest Enter.
// They dereference what they find, which makes a loaded pause scene their precondition.
class PauseMenu : public GameFixture {
  protected:
    void SetUp() override {
        GameFixture::SetUp();
        UseContentPrefabs(kEpisodePrefabs);
        WriteScene("pause", PauseScene());
        WriteScene("menu", R"({"objects": [{"name": "Menu"}]})");
        // The logger is reached through a global and the sink captures this fixture, so the number
        // returned here must be kept and given back in TearDown; a sink left behind would write
        // into a destroyed object. The text is copied into a string of its own, and levels other
        // than Warning are dropped.
        warnings_ = engine::Logger::Get().AddSink([this](const engine::LogLine& l) {
            if (l.level == engine::LogLevel::Warning) warnings.emplace_back(l.text);
        });
    }
    void TearDown() override {
        // Unhooked before the base takes the game down, so nothing logged during that reaches the
        // list.
        engine::Logger::Get().RemoveSink(warnings_);
        GameFixture::TearDown();
    }
    // A fresh start of the game on the data folder as it is, into the pause scene.
    void Enter() {
        // The language is fixed because the labels are compared with their English wording.
        Restart("English");
        Load("pause");
        Frames(2);
    }
    void Save(const std::string& values) {
        // Takes the inside of the values object, without braces: "volume": 0.5 becomes {"format":
        // 1, "values": {"volume": 0.5}}. Opening the stream truncates the file, so settings saved
        // earlier are gone, and the temporary closes at the end of the statement, which leaves the
        // file complete for the Enter that follows.
        std::ofstream(root_ / "data/saved-values.json")
            << R"({"format": 1, "values": {)" << values << "}}";
    }
    Pause& pause() { return *Object("/Player").GetComponent<Pause>(); }
    engine::services::SavedValues& saved() { return Services(world()).saved(); }
    engine::Slider& slider(const char* name) {
        return *Object(std::string("/Pause menu/Menu/Panel/") + name)
                    .GetComponent<engine::Slider>();
    }
    engine::Toggle& toggle() {
        return *Object("/Pause menu/Menu/Panel/Frame rate/Toggle").GetComponent<engine::Toggle>();
    }
    const std::string& label(const char* name) {
        return Object(std::string("/Pause menu/Menu/Panel/") + name)
            .GetComponent<engine::Text>()
            ->text;
    }
    // Volume and sensitivity are read from the systems that use them, not from the sliders, so a
    // setting that is shown but never applied fails the test.
    float volume() { return world().GetSystem<engine::AudioSystem>()->masterVolume(); }
    float sensitivity() { return runtime_->input().lookSensitivity(); }
    bool frameRateShown() { return Object("/Pause menu/FPS").activeSelf(); }
    // Asks for the player's input alone. The time scale is a separate matter: an end screen stops
    // the time without freezing the player, so tests check the two apart.
    bool Frozen() {
        return !Object("/Player")
                    .GetComponent<engine::CharacterController>()
                    ->gameplayInputEnabled();
    }
    engine::AudioSource& source(const char* name) {
        return *Object(std::string("/") + name).GetComponent<engine::AudioSource>();
    }
    // Press and release get a frame each, so two calls in a row are two presses and not one key
    // held down.
    void Press(const engine::InputEvent& down, const engine::InputEvent& up) {
        runtime_->input().Feed(down);
        Frames(1);
        runtime_->input().Feed(up);
        Frames(1);
    }

    std::vector<std::string> warnings;

  private:
    // The number of the log sink, not a count of warnings; the lines themselves are in the list
    // without the underscore.
    int warnings_ = 0;
};

TEST_F(PauseMenu, AFirstRunShowsFullVolumeTheMiddleSensitivityAndNoFrameRate) {
    Enter();
    EXPECT_EQ(label("Volume label"), "Volume: 100%");
    EXPECT_EQ(label("Sensitivity label"), "Look sensitivity: 6");
    EXPECT_FLOAT_EQ(volume(), 1.0f);
    // The slider runs from 1 to 12 and its label shows that position, while the input system gets
    // a multiplier: 6 stands for 1.0, 9 for 4.0 and 3 for 0.1.
    EXPECT_FLOAT_EQ(sensitivity(), 1.0f);
    EXPECT_FALSE(frameRateShown());
    EXPECT_FLOAT_EQ(saved().LoadFloat("sens"), 6.0f) << "written on the first frame";
    EXPECT_EQ(saved().LoadText("toggle"), "off");
    // Unlike the other two settings, the volume is not written by merely starting the game; its
    // key appears once the value changes.
    EXPECT_FALSE(saved().HasKey("volume"));
    EXPECT_FALSE(pause().pause);
}

TEST_F(PauseMenu, SettingsAreSavedAsTheyChangeAndRestoredAndAppliedWhenTheNextSceneStarts) {
    Enter();
    slider("Volume").SetValue(0.35f);
    slider("Sensitivity").SetValue(9.0f);
    toggle().SetIsOn(true);
    EXPECT_FLOAT_EQ(saved().LoadFloat("volume"), 0.35f);
    EXPECT_FLOAT_EQ(saved().LoadFloat("sens"), 9.0f);
    EXPECT_EQ(saved().LoadText("toggle"), "on");
    EXPECT_FLOAT_EQ(volume(), 0.35f) << "applied at once";
    EXPECT_FLOAT_EQ(sensitivity(), 4.0f);
    EXPECT_TRUE(frameRateShown());
    EXPECT_EQ(label("Volume label"), "Volume: 35%");

    // Both live values go back to 1 first, so the 0.35 and 4.0 found after Enter can have come
    // only from the saved file.
    world().GetSystem<engine::AudioSystem>()->SetMasterVolume(1.0f);
    runtime_->input().SetLookSensitivity(1.0f);
    Enter();
    EXPECT_FLOAT_EQ(volume(), 0.35f);
    EXPECT_FLOAT_EQ(slider("Volume").value(), 0.35f);
    EXPECT_EQ(label("Volume label"), "Volume: 35%");
    EXPECT_FLOAT_EQ(sensitivity(), 4.0f);
    EXPECT_FLOAT_EQ(slider("Sensitivity").value(), 9.0f);
    EXPECT_EQ(label("Sensitivity label"), "Look sensitivity: 9");
    EXPECT_TRUE(frameRateShown());
    EXPECT_TRUE(toggle().IsOn());
    // The restored toggle and the display have to be in step: one change must turn the display off
    // and the next must bring it back.
    toggle().SetIsOn(false);
    EXPECT_FALSE(frameRateShown()) << "the next change turns the display off";
    EXPECT_EQ(saved().LoadText("toggle"), "off");
    toggle().SetIsOn(true);
    EXPECT_TRUE(frameRateShown());
}

TEST_F(PauseMenu, TheRestoredVolumeLabelRoundsHalvesToEven) {
    struct Case {
        float saved;
        const char* label;
    };
    // 12.5 and 37.5 are true ties, since 0.125 and 0.375 are exact in binary. Rounding halves up
    // would give 13 and 38, so the first case is the one that tells the two rules apart. The saved
    // 0 must be kept as silence and not be mistaken for a missing value, which would read as 100%.
    for (const Case c : {Case{0.125f, "Volume: 12%"}, Case{0.375f, "Volume: 38%"},
                         Case{0.5f, "Volume: 50%"}, Case{0.0f, "Volume: 0%"}}) {
        SCOPED_TRACE(c.saved);
        // Three decimals write each of these values without loss, so the tie survives the trip
        // through the file.
        Save(fmt::format(R"("volume": {:.3f})", c.saved));
        Enter();
        EXPECT_EQ(label("Volume label"), c.label);
        EXPECT_FLOAT_EQ(volume(), c.saved);
    }
}

TEST_F(PauseMenu, EachWholeSensitivityPicksItsMultiplierAndOtherValuesAreKeptWithoutEffect) {
    Enter();
    // The steps are counted from 1 and the table from 0, so 12 reads entry 11.
    for (int value = 1; value <= 12; ++value) {
        pause().Sensitivity(static_cast<float>(value));
        EXPECT_FLOAT_EQ(sensitivity(), Pause::kSensitivitySteps[value - 1]) << value;
    }
    // Sets a known multiplier, 0.1, for the odd values to leave alone. These calls go past the
    // slider, which would hold them to its own range: 13 lies above the steps, 2.5 between two of
    // them and 0 below. Each is still saved and shown on the label.
    pause().Sensitivity(3.0f);
    for (const float odd : {13.0f, 2.5f, 0.0f}) {
        SCOPED_TRACE(odd);
        pause().Sensitivity(odd);
        EXPECT_FLOAT_EQ(sensitivity(), 0.1f) << "the multiplier of 3 stays";
        EXPECT_FLOAT_EQ(saved().LoadFloat("sens"), odd);
        EXPECT_EQ(label("Sensitivity label"), fmt::format("Look sensitivity: {}", odd));
    }
}

TEST_F(PauseMenu, SlidersFedNonNumbersOrValuesOutOfRangeStoreOnlyNumbersInRange) {
    Enter();
    // The good value comes last on purpose: it shows that the sliders still work after the bad
    // ones, and it leaves 0.6 and 6 in store for the refusals below to be measured against.
    for (const float fed : {kNaN, kInf, -kInf, 7.0f, -3.0f, 0.6f}) {
        SCOPED_TRACE(fed);
        slider("Volume").SetValue(fed);
        // Times ten suits the wider range: 0.6 becomes 6, 7 becomes 70 and -3 becomes -30, while
        // NaN and the infinities stay what they are.
        slider("Sensitivity").SetValue(fed * 10.0f);
        // The volume needs a fallback here because nothing has saved it when NaN, the first value,
        // is fed; the sensitivity was already written on the first frame.
        const float v = saved().LoadFloat("volume", 1.0f), s = saved().LoadFloat("sens");
        EXPECT_TRUE(std::isfinite(v) && v >= 0.0f && v <= 1.0f) << v;
        EXPECT_TRUE(std::isfinite(s) && s >= 1.0f && s <= 12.0f) << s;
        EXPECT_TRUE(volume() >= 0.0f && volume() <= 1.0f);
        EXPECT_TRUE(std::isfinite(sensitivity()));
    }
    EXPECT_FLOAT_EQ(saved().LoadFloat("volume"), 0.6f);
    EXPECT_FLOAT_EQ(saved().LoadFloat("sens"), 6.0f);

    // Bound to a control with a fixed argument, the operations refuse what they cannot keep.
    pause().VolumeGame(kNaN);
    pause().Sensitivity(kInf);
    pause().Sensitivity(kNaN);
    EXPECT_FLOAT_EQ(saved().LoadFloat("volume"), 0.6f);
    EXPECT_FLOAT_EQ(saved().LoadFloat("sens"), 6.0f);
    EXPECT_EQ(label("Sensitivity label"), "Look sensitivity: 6");
    // A finite volume out of range is not refused like NaN but limited: 4 is stored as 1.
    // Sensitivity differs, as it keeps a finite value outside its steps.
    pause().VolumeGame(4.0f);
    EXPECT_FLOAT_EQ(saved().LoadFloat("volume"), 1.0f);
    EXPECT_EQ(label("Volume label"), "Volume: 100%");

    EXPECT_EQ(runtime_->ui().SetSliderValue(Object("/Pause menu/Menu/Panel/Volume"), kInf),
              "/Pause menu/Menu/Panel/Volume cannot take the value inf");
}

TEST_F(PauseMenu, ADamagedSettingFallsBackToItsDefaultWithOneLineAndIsRepaired) {
    struct Case {
        const char* stored;
        const char* key;
    };
    // Two kinds of damage, text where a number belongs and numbers outside the range. 1e39 is a
    // valid JSON number but lies beyond the largest float, about 3.4e38, so it tests the narrowing
    // as well as the range.
    for (const Case c : {Case{R"("volume": "loud")", "volume"}, Case{R"("volume": 7.5)", "volume"},
                         Case{R"("volume": 1e39)", "volume"}, Case{R"("volume": -0.5)", "volume"},
                         Case{R"("sens": "fast")", "sens"}, Case{R"("sens": 40.0)", "sens"},
                         Case{R"("sens": 0.5)", "sens"}}) {
        SCOPED_TRACE(c.stored);
        Save(c.stored);
        warnings.clear();
        Enter();
        EXPECT_FLOAT_EQ(volume(), 1.0f);
        // Holds for both keys, since the default step 6 stands for the multiplier 1.0.
        EXPECT_FLOAT_EQ(sensitivity(), 1.0f);
        ASSERT_EQ(warnings.size(), 1u);
        // The wording depends on the key: volume gives "from 0 to 1" and 1, sens gives "from 1 to
        // 12" and 6. Wrapping the name in std::string makes the comparison go by content and not
        // by pointer.
        EXPECT_EQ(warnings[0],
                  fmt::format("The saved setting \"{}\" is damaged (it should be a number from {} "
                              "to {}); using {} instead and saving that over it.",
                              c.key, c.key == std::string("volume") ? 0 : 1,
                              c.key == std::string("volume") ? 1 : 12,
                              c.key == std::string("volume") ? 1 : 6));
        warnings.clear();
        Enter();
        EXPECT_TRUE(warnings.empty()) << "logged once: the default was saved over the damage";
        std::filesystem::remove(root_ / "data/saved-values.json");
    }
}

// The brightness lies beside the menu: its slider multiplies the scene's exposure, and the
// calibration marks are drawn as the scene would draw their light.
class BrightnessSetting : public PauseMenu {
  protected:
    // The brightness card is a sibling of the panel, so slider(), which looks under Panel, cannot
    // reach it.
    engine::Slider& brightnessSlider() {
        return *Object("/Pause menu/Menu/Brightness/Slider").GetComponent<engine::Slider>();
    }
    // Asks for the settings as handed to the renderer, where the brightness is already multiplied
    // in.
    float exposure() { return world().FindFirst<engine::RenderSettings>()->ToRenderer().exposure; }
    float mark(const char* name) {
        return Object(std::string("/Pause menu/Menu/Brightness/Chart/") + name)
            .GetComponent<engine::Image>()
            ->color.r;
    }
    const std::string& brightnessLabel() {
        return Object("/Pause menu/Menu/Brightness/Label").GetComponent<engine::Text>()->text;
    }
};

TEST_F(BrightnessSetting, TheSliderBrightensTheSceneAndItsMarksAndIsSavedAndRestored) {
    Enter();
    EXPECT_FLOAT_EQ(exposure(), 1.25f) << "the scene's own at first";
    EXPECT_EQ(brightnessLabel(), "Brightness: 100%");
    EXPECT_FALSE(saved().HasKey("brightness")) << "nothing to save until it is moved";
    // Kept from the 100% state, to be compared with the same marks at 200%.
    const float dim = mark("Dim"), clear = mark("Clear");
    EXPECT_GT(dim, 0.0f);
    EXPECT_LT(dim, 0.08f) << "on the verge of black";
    EXPECT_GT(clear, 2.0f * dim);

    brightnessSlider().SetValue(2.0f);
    EXPECT_FLOAT_EQ(exposure(), 2.5f);
    EXPECT_FLOAT_EQ(saved().LoadFloat("brightness"), 2.0f);
    EXPECT_EQ(brightnessLabel(), "Brightness: 200%");
    EXPECT_GT(mark("Dim"), dim);
    EXPECT_GT(mark("Clear"), clear);

    // The new scene starts from its own 1.25 again, so the restored 2 has to give 2.5; applying it
    // twice would give 5.
    Enter();
    EXPECT_FLOAT_EQ(exposure(), 2.5f);
    EXPECT_FLOAT_EQ(brightnessSlider().value(), 2.0f);
    EXPECT_EQ(brightnessLabel(), "Brightness: 200%");
}

TEST_F(BrightnessSetting, ValuesOutOfRangeAreTakenAsTheNearestEndAndDamageAsTheDefault) {
    Enter();
    auto& setting = *Object("/Pause menu").GetComponent<Brightness>();
    // The range is 0.5 to 2.5. A finite value goes to the nearer end, but anything not finite goes
    // to the low end, plus infinity included. The first pair is spelled out so that the element
    // type can be deduced for the braces after it.
    for (const auto& [given, kept] :
         {std::pair{9.0f, 2.5f}, {0.1f, 0.5f}, {kNaN, 0.5f}, {kInf, 0.5f}, {-kInf, 0.5f}}) {
        setting.SetBrightness(given);
        EXPECT_FLOAT_EQ(setting.value(), kept) << given;
        EXPECT_FLOAT_EQ(saved().LoadFloat("brightness"), kept) << given;
    }
    for (const char* stored : {R"("brightness": "dark")", R"("brightness": 40)"}) {
        SCOPED_TRACE(stored);
        Save(stored);
        warnings.clear();
        Enter();
        // Damage gives the default factor 1, not an end of the range: 40 leaves the exposure at
        // 1.25, where limiting it to 2.5 would have given 3.125.
        EXPECT_FLOAT_EQ(exposure(), 1.25f);
        ASSERT_EQ(warnings.size(), 1u);
        EXPECT_EQ(warnings[0],
                  "The saved setting \"brightness\" is damaged (it should be a number from 0.5 "
                  "to 2.5); using 1 instead and saving that over it.");
        EXPECT_FLOAT_EQ(saved().LoadFloat("brightness"), 1.0f);
    }
}

TEST_F(PauseMenu, OpeningPausesTheSoundsThatPlayAndClosingResumesOnlyThose) {
    Enter();
    ASSERT_TRUE(source("Radio").IsPlaying());
    pause().PauseOn();
    EXPECT_TRUE(Object("/Pause menu/Menu").activeSelf());
    EXPECT_EQ(world().time().timeScale, 0.0);
    EXPECT_TRUE(Frozen());
    EXPECT_FALSE(source("Radio").IsPlaying());
    EXPECT_TRUE(source("Pause menu/Black panel").IsPlaying()) << "the menu's own sound";
    // The list of sounds that closing will resume. Its size is noted before the second opening.
    const std::size_t paused = pause().masAus.size();
    while (source("Pause menu/Black panel").IsPlaying()) Frames(1);
    // By now Radio is paused and the menu's own sound has run out. An opening that gathered its
    // list afresh would find nothing playing, and closing would then leave Radio silent.
    pause().PauseOn();
    EXPECT_EQ(pause().masAus.size(), paused) << "a second opening pauses nothing new";
    // Started while the menu is open, so it is not among the paused sounds; closing must leave it
    // playing.
    source("Late").Play();
    Frames(1);
    pause().PauseOff();
    EXPECT_FALSE(Object("/Pause menu/Menu").activeSelf());
    EXPECT_EQ(world().time().timeScale, 1.0);
    EXPECT_FALSE(Frozen());
    EXPECT_TRUE(source("Radio").IsPlaying());
    EXPECT_FALSE(source("Silent").IsPlaying()) << "a sound that was not playing stays silent";
    EXPECT_TRUE(source("Late").IsPlaying());
}

TEST_F(PauseMenu, EscapeAndStartOpenAndCloseTheMenuOnlyOverARunningGameOrANote) {
    struct Case {
        const char* name;
        engine::InputEvent down, up;
    };
    const Case cases[] = {{"Escape", engine::KeyEvent{engine::Key::Escape, true},
                           engine::KeyEvent{engine::Key::Escape, false}},
                          {"Start", engine::GamepadButtonEvent{engine::GamepadButton::Start, true},
                           engine::GamepadButtonEvent{engine::GamepadButton::Start, false}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each device gets a fresh game, because the steps below leave the time stopped and the
        // pause flag set.
        Enter();
        engine::GameObject& menu = Object("/Pause menu/Menu");
        Press(c.down, c.up);
        EXPECT_TRUE(menu.activeSelf());
        EXPECT_EQ(world().time().timeScale, 0.0);
        Press(c.down, c.up);
        EXPECT_FALSE(menu.activeSelf());
        EXPECT_EQ(world().time().timeScale, 1.0);

        // The intro, and a death scene, freeze the player: the menu would set them free.
        auto& player = *Object("/Player").GetComponent<engine::CharacterController>();
        player.events().Raise(engine::EnableGameplayInput{false});
        Press(c.down, c.up);
        EXPECT_FALSE(menu.activeSelf());
        // Input is given back first, so the stopped time is all that can keep the menu shut in the
        // next step.
        player.events().Raise(engine::EnableGameplayInput{true});
        // An end screen stops the time for good.
        world().SetTimeScale(0.0);
        Press(c.down, c.up);
        EXPECT_FALSE(menu.activeSelf());
        // A note stops it too, and may be paused.
        pause().pause = true;
        // The time scale is still 0, as it was when the menu refused to open; the flag alone makes
        // the difference. It also decides what closing restores, 0 here and not 1.
        Press(c.down, c.up);
        EXPECT_TRUE(menu.activeSelf());
        Press(c.down, c.up);
        EXPECT_FALSE(menu.activeSelf());
        EXPECT_EQ(world().time().timeScale, 0.0) << "the note keeps the game stopped";
    }
}

TEST_F(PauseMenu, ReplayAndMainMenuLeaveEvenAFrozenGameWithTheTimeRunning) {
    Enter();
    world().SetTimeScale(0.0);
    // Replay loads the scene that is already active, so its name proves nothing; the load count
    // shows that it was really loaded again.
    const std::uint64_t loads = runtime_->scenes().loadCount();
    pause().Replay();
    EXPECT_EQ(world().time().timeScale, 1.0);
    Frames(2);
    EXPECT_EQ(runtime_->scenes().loadCount(), loads + 1);
    EXPECT_EQ(runtime_->scenes().activeSceneName(), "pause");

    world().SetTimeScale(0.0);
    // A fade of five seconds cannot end by itself in the frames of this test, so a count of 0
    // right after MainMenu means that it was stopped.
    engine::FadeAlpha(
        world(), *Object("/Pause menu/Black panel").GetComponent<engine::CanvasGroup>(), 1.0f, 5.0);
    pause().MainMenu();
    EXPECT_EQ(world().tweens().ActiveCount(), 0u) << "no fade of the episode runs on";
    EXPECT_EQ(world().time().timeScale, 1.0);
    Frames(2);
    EXPECT_EQ(runtime_->scenes().activeSceneName(), "menu");
}

// The menu as a desktop window shows it and as a phone held upright does: the brightness card
// beside the menu on the one, below it on the other, and on the screen on both.
TEST_F(PauseMenu, ScreenshotsOnADesktopAndOnAPhoneHeldUpright) {
    Enter();
    slider("Volume").SetValue(0.65f);
    pause().PauseOn();
    Frames(2);
    Screenshot("pause_desktop", 1280, 720);
    Screenshot("pause_phone_upright", 720, 1280);
    for (const glm::ivec2 screen : {glm::ivec2(1280, 720), glm::ivec2(720, 1280)}) {
        runtime_->ui().SetScreenSize(screen);
        // An empty answer means that the control took the value; otherwise the text says why not.
        // The screen size is set before each pair of calls, so both layouts are tried with the
        // menu still open.
        EXPECT_EQ(runtime_->ui().SetSliderValue(Object("/Pause menu/Menu/Brightness/Slider"), 1.2f),
                  "")
            << screen.x << " x " << screen.y;
        EXPECT_EQ(runtime_->ui().SetSliderValue(Object("/Pause menu/Menu/Panel/Sensitivity"), 7.0f),
                  "")
            << screen.x << " x " << screen.y;
    }
}

}  // namespace
}  // namespace game::test
