// The main menu on a small fixture of its parts: episode 2's gating by the saved "Ep2", the
// loading label through a whole load, the fade from black, the links and quitting.

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <optional>
#include <regex>
#include <string>

#include <fmt/format.h>
#include <glm/geometric.hpp>

#include "GameFixture.h"
#include "engine/input/InputSystem.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/flow/Menu.h"

namespace game::test {
namespace {

using engine::services::SavedValues;

// Holds just the parts that the Menu component is wired to, so a test can follow one of them
// without the real menu around it. The starting values are chosen to make changes visible: the
// loading label has no width, the fade is clear and its sound is silent.
class MenuTest : public GameFixture {
  protected:
    void SetUp() override {
        GameFixture::SetUp();
        // Episode 2's button as the scene sets it up: pressable, its caption blue.
        WriteScene("menu", R"({"objects": [
            {"name": "Menu", "components": [{"type": "Menu", "textPlay": "/UI/Loading",
                "rct": "/UI/Loading", "buttonEp2": "/UI/Episode 2",
                "textEp2": "/UI/Episode 2/Label", "groupPanelBlack": "/Fade"}]},
            {"name": "UI", "components": [{"type": "Canvas"}], "children": [
                {"name": "Episode 1", "components": [
                    {"type": "RectTransform", "anchoredPosition": [0, 200], "sizeDelta": [400, 100]},
                    {"type": "Image"},
                    {"type": "Button", "onClick": [{"target": "/Menu", "operation": "Play"}]}]},
                {"name": "Episode 2", "components": [
                    {"type": "RectTransform", "sizeDelta": [400, 100]}, {"type": "Image"},
                    {"type": "Button"}], "children": [
                    {"name": "Label", "components": [{"type": "Text", "color": "#336699"}]}]},
                {"name": "Loading", "components": [
                    {"type": "RectTransform", "anchoredPosition": [0, -200], "sizeDelta": [0, 60]},
                    {"type": "Text"}]}]},
            {"name": "Fade", "components": [{"type": "Canvas", "sortOrder": 50},
                {"type": "CanvasGroup", "alpha": 0},
                {"type": "AudioSource", "clip": "menu_whoosh", "playOnAwake": false}]}
        ]})");
    }
    // Looked up anew at each call, because a scene load replaces the objects and a kept reference
    // would not outlive them.
    Menu& menu() { return *Object("/Menu").GetComponent<Menu>(); }
    std::string Label() { return Object("/UI/Loading").GetComponent<engine::Text>()->text; }
    float Alpha() { return Object("/Fade").GetComponent<engine::CanvasGroup>()->alpha; }
};

TEST_F(MenuTest, EpisodeTwoOpensOnlyForASavedOneAndOtherNumbersLeaveTheScenesLook) {
    const engine::Color white{1, 1, 1, 1}, grey{0.5f, 0.5f, 0.5f, 1};
    // The scene's #336699 as channel values: 0x33 is 51, and 51 / 255 is 0.2, with 0.4 and 0.6 for
    // the other two.
    const engine::Color asSet{0x33 / 255.0f, 0x66 / 255.0f, 0x99 / 255.0f, 1};
    struct Case {
        const char* saved;
        std::function<void(SavedValues&)> save;
        bool pressable;
        engine::Color caption;
    };
    // In this order: the key is missing only until the first case saves it.
    for (const Case& c : {
             // Of the numbers tried, 0 and 1 restyle the caption, while 2 and -1 leave the button
             // as the scene has it. The case of 2 follows the one that turned the caption white,
             // so finding it blue again shows that a load starts from the scene's own look.
             Case{"nothing", [](SavedValues&) {}, false, grey},
             Case{"0", [](SavedValues& s) { s.SaveInt("Ep2", 0); }, false, grey},
             Case{"1", [](SavedValues& s) { s.SaveInt("Ep2", 1); }, true, white},
             Case{"2", [](SavedValues& s) { s.SaveInt("Ep2", 2); }, true, asSet},
             Case{"-1", [](SavedValues& s) { s.SaveInt("Ep2", -1); }, true, asSet},
             // Another type loads as the default, 0.
             Case{"the text 1", [](SavedValues& s) { s.SaveText("Ep2", "1"); }, false, grey},
             Case{"the number 1.0", [](SavedValues& s) { s.SaveFloat("Ep2", 1.0f); }, false, grey},
         }) {
        SCOPED_TRACE(std::string("Ep2 holds ") + c.saved);
        // The saved values are reached through the runtime, so it has to be built before the first
        // Load does it.
        if (!runtime_) Start();
        c.save(runtime_->services().saved());
        Load("menu");
        Frames(1);
        EXPECT_EQ(Object("/UI/Episode 2").GetComponent<engine::Button>()->interactable,
                  c.pressable);
        const engine::Color caption =
            Object("/UI/Episode 2/Label").GetComponent<engine::Text>()->color;
        // The distance covers all four channels at once, with a small tolerance for the colour's
        // conversion from its hex text.
        EXPECT_LT(glm::distance(caption.vec(), c.caption.vec()), 1e-5f);
    }
}

TEST(MenuLoadingText, WholePercentRoundedHalvesUp) {
    struct Case {
        float percent;
        const char* label;
    };
    // The first case is a float sum that need not come out as exactly 55, which the rounding
    // absorbs. 10.5 must give 11, where rounding halves to the even number would give 10, and 99.5
    // already reads 100.
    for (const Case& c :
         {Case{(0.45f + 0.1f) * 100.0f, "Loading... 55%"}, Case{10.0f, "Loading... 10%"},
          Case{10.5f, "Loading... 11%"}, Case{99.49f, "Loading... 99%"},
          Case{99.5f, "Loading... 100%"}, Case{100.0f, "Loading... 100%"}}) {
        EXPECT_EQ(Menu::LoadingText("Loading", c.percent), c.label) << c.percent;
    }
    // The word arrives already translated. The function adds just the dots, the number and the
    // percent sign.
    EXPECT_EQ(Menu::LoadingText("Загрузка", 55.0f), "Загрузка... 55%");
}

TEST_F(MenuTest, ALoadCountsFromTenToAHundredInWholePercentThenTheEpisodeTakesOver) {
    // An episode big enough to be made over several frames.
    std::string objects;
    // A doubled brace in the format prints a single one, so the first object reads {"name": "O0"}.
    // The later ones bring their own leading comma.
    for (int i = 0; i < 900; ++i)
        objects += (i ? "," : "") + fmt::format(R"({{"name": "O{}"}})", i);
    WriteScene("Episode_1", R"({"objects": [)" + objects + "]}");
    Load("menu");
    Frames(1);

    // Pressed as a person would, in the middle of a frame's input.
    const glm::vec2 centre = runtime_->ui().ScreenRectOf(Object("/UI/Episode 1")).center();
    // The motion goes first, so that the press lands on the button. Press and release are both fed
    // before a single frame, so a click shorter than a frame still has to count.
    runtime_->input().Feed(engine::MouseMotionEvent{centre, {0, 0}});
    runtime_->input().Feed(engine::MouseButtonEvent{engine::MouseButton::Left, true});
    runtime_->input().Feed(engine::MouseButtonEvent{engine::MouseButton::Left, false});
    Frames(1);
    // The label shows the progress plus a tenth, so a load that has just begun reads 10 and a
    // progress of 0.9 already reads 100.
    EXPECT_EQ(Label(), "Loading... 10%");
    auto* rect = Object("/UI/Loading").GetComponent<engine::RectTransform>();
    // The scene gave the label a width of 0 and a height of 60, so this size was set by starting
    // the load.
    EXPECT_EQ(glm::vec2(rect->width(), rect->height()), glm::vec2(1600, 80));

    const std::regex shape(R"(Loading\.\.\. (\d+)%)");
    long last = 10;
    std::vector<long> seen;
    // The menu's object goes when the episode replaces the scene, and that ends the loop. Inside
    // it the object is known to exist, which menu() and Label() both need.
    while (world().FindPath("/Menu")) {
        // The progress and the label are read with no frame between them, so the two can be
        // compared exactly.
        const float progress = menu().async->progress();
        std::smatch m;
        const std::string label = Label();
        ASSERT_TRUE(std::regex_match(label, m, shape)) << label;
        const long n = std::stol(m[1]);
        // For positive numbers lround takes halves up, as the label does, so a progress of 0.455
        // would have both sides round 55.5 in the same way.
        EXPECT_EQ(n, std::lround((progress + 0.1f) * 100.0f));
        EXPECT_GE(n, last);
        last = n;
        // A number is kept when it differs from the one before. As the label may not go back, no
        // number appears twice, and the size counts how often it moved on.
        if (seen.empty() || seen.back() != n) seen.push_back(n);
        ASSERT_LT(seen.size(), 50u) << "the load never ends";
        Frames(1);
    }
    EXPECT_EQ(runtime_->scenes().activeSceneName(), "Episode_1");
    EXPECT_EQ(seen.back(), 100) << "the last number before the episode takes over";
    EXPECT_GT(seen.size(), 3u) << "the label moved on while the load went on";
}

TEST_F(MenuTest, TheFadeStartsAgainFromBlackAndRunsWhileThePauseHoldsTheGame) {
    Load("menu");
    Frames(1);
    auto* sound = Object("/Fade").GetComponent<engine::AudioSource>();
    menu().PanelBlack();
    // No frame has run since the call, so the panel has to turn black inside it, not on the next
    // update.
    EXPECT_EQ(Alpha(), 1.0f);
    Seconds(0.25);
    const float halfway = Alpha();
    EXPECT_GT(halfway, 0.0f);
    EXPECT_LT(halfway, 1.0f);
    EXPECT_FALSE(sound->IsPlaying()) << "PanelBlack is silent";

    menu().PanelBlack();
    EXPECT_EQ(Alpha(), 1.0f) << "pressed again mid-fade, it is black at once";
    Seconds(0.25);
    // Both readings are taken 15 frames after a press. Equal values mean that the second fade
    // began at full black; one carried on from halfway would be fainter by now.
    EXPECT_NEAR(Alpha(), halfway, 1e-4f) << "and fades the whole way again";

    world().SetTimeScale(0);
    // This one starts the fade and the sound together. With the time scale at 0, a fade counted in
    // game time would still be fully black after the 0.6 s of frames that follow.
    menu().StartPanelBlack();
    EXPECT_TRUE(sound->IsPlaying());
    Seconds(0.6);
    EXPECT_EQ(Alpha(), 0.0f) << "the fade runs on real time";

    // Stopped first, so that a playing sound can only come from the next call. The panel staying
    // clear shows that StartOnlySound begins no fade.
    sound->Stop();
    menu().StartOnlySound();
    EXPECT_TRUE(sound->IsPlaying());
    EXPECT_EQ(Alpha(), 0.0f);
}

TEST_F(MenuTest, EachLinkOpensItsPageOnceAndIsCountedUnderItsName) {
    Load("menu");
    Frames(1);
    struct Case {
        // A pointer to a method of Menu, so that one loop can call a different link method in each
        // case.
        void (Menu::*open)();
        const char* link;
        const char* value;
    };
    for (const Case& c :
         {Case{&Menu::OpenURLVK, "vk", "vk"}, Case{&Menu::OpenURLFB, "facebook", "facebook"},
          Case{&Menu::OpenURLInstagram, "instagram", "instagram"},
          Case{&Menu::OpenURLTikTok, "tik_tok", "tik_tok"},
          Case{&Menu::OpenURLOtherGames, "other_games", "other_games"},
          Case{&Menu::OpenURLQuorvane, "quorvane", "quorvane"},
          Case{&Menu::OpenURLPrivacyPolicy, "privacy_policy", "privacy_policy"}}) {
        SCOPED_TRACE(c.link);
        // Taken before the call, so the two searches find just what this link left and not the
        // events of the cases before it.
        const std::size_t from = world().events().Size();
        (menu().*c.open)();
        const auto links = world().events().Find("link", from);
        ASSERT_EQ(links.size(), 1u);
        // The expected address is looked up in the settings under the link's name, so a changed
        // address needs no change here.
        EXPECT_EQ(links[0]["url"], runtime_->services().settings().Link(c.link));
        const auto counted = world().events().Find("analytics", from);
        ASSERT_EQ(counted.size(), 1u);
        EXPECT_EQ(counted[0]["name"], "open_url");
        EXPECT_EQ(counted[0]["param"], "menu");
        EXPECT_EQ(counted[0]["value"], c.value);
    }
    // Checked before Exit as well, so the request to quit is known to come from Exit and not from
    // opening a link.
    EXPECT_FALSE(runtime_->services().application().QuitRequested());
    menu().Exit();
    EXPECT_TRUE(runtime_->services().application().QuitRequested());
}

}  // namespace
}  // namespace game::test
