// The screamer attack cycle and the eyes, on the game's own prefabs: when attacks come, what an
// attack shows and freezes, the ways the eyes control is held, the timings of closing the eyes
// in time or too late, the eyes' edge cases, a pause in the middle of it all, and the loss.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "GameFixture.h"
#include "engine/anim/Animator.h"
#include "engine/audio/AudioSource.h"
#include "engine/input/InputSystem.h"
#include "engine/player/CharacterController.h"
#include "engine/player/EnableGameplayInput.h"
#include "engine/render/ScreenEffect.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/UiSystem.h"
#include "game/flow/ElapsedTime.h"
#include "game/pursuer/ScrimAI2.h"
#include "game/pursuer/Vidno.h"
#include "game/pursuer/eyesClosed.h"

namespace game::test {
namespace {

// The attack cycle as Episode_1 holds it, with a lamp standing in for what an attack hides.
constexpr const char* kScene = R"({"objects": [
    {"name": "Floor", "position": [0, -0.5, 0], "scale": [20, 1, 20], "components": [{"type": "BoxCollider"}]},
    {"prefab": "player", "name": "Player", "position": [0, 0.05, 0]},
    {"prefab": "hud", "name": "HUD"},
    {"name": "Stopwatch", "components": [{"type": "ElapsedTime"}]},
    {"name": "Lamp"},
    {"prefab": "eyelids", "name": "Eyelids"},
    {"prefab": "eyes", "name": "Eyes",
     "set": {".": {"eyesClosed": {"imageOne": "/Eyelids/Top", "imageTwo": "/Eyelids/Bottom", "scr2": "/Attacks"}}}},
    {"prefab": "scream_overlay", "name": "Scream overlay"},
    {"prefab": "screamer", "name": "Screamer"},
    {"name": "Game over", "active": false, "components": [{"type": "CanvasGroup"}]},
    {"name": "Attacks", "components": [
      {"type": "AudioSource", "playOnAwake": false},
      {"type": "ScrimAI2", "enabled": false, "scrim": "/Screamer", "scrimSound": "ghost_shriek",
       "canvasGameOver": "/Game over", "cGr": ["/Game over"], "ns": "/Player/Main Camera/WeaponCamera",
       "aus2": ".", "deadSound": "death", "groupScrim": "/Scream overlay", "ns2": "/Scream overlay",
       "buttonEyes": "/Eyes/Eyes button", "_eyesClosed": "/Eyes", "disableOnScrim": ["/Lamp"],
       "buttonInteract": "/HUD/Interact button", "elapsedTime": "/Stopwatch"}]}
]})";

// Runs the real prefabs with the attack cycle switched off until a test calls StartCycle. Some
// tests load the scene again for each case, but the runtime and the state of its input carry over,
// so a key pressed in one case has to be let go before the next.
class AttackCycle : public GameFixture {
  protected:
    void SetUp() override {
        GameFixture::SetUp();
        UseContentPrefabs(
            {"player", "hud", "eyelids", "eyes", "key_hint", "scream_overlay", "ghost", "screamer"});
        WriteScene("attacks", kScene);
        // An almost empty scene for MainMenu to load after a loss.
        WriteScene("menu", R"({"objects": [{"name": "Menu"}]})");
        Load("attacks");
        Frames(2);
    }
    void TearDown() override {
        // This flag is static and outlives the world, so it is put back here to keep one test from
        // influencing the next.
        Vidno::vidnoo = false;
        GameFixture::TearDown();
    }

    ScrimAI2& cycle() { return *Object("/Attacks").GetComponent<ScrimAI2>(); }
    eyesClosed& eyes() { return *Object("/Eyes").GetComponent<eyesClosed>(); }
    engine::GameObject& screamer() { return Object("/Screamer"); }
    engine::CharacterController& player() {
        return *Object("/Player").GetComponent<engine::CharacterController>();
    }
    // The figure's being active is what counts as an attack throughout these tests.
    bool Attacking() { return screamer().activeSelf(); }
    // The y scale of the upper lid: 1 with the eyes open and 2.3 with them shut.
    float LidScale() { return Object("/Eyelids/Top").transform().localScale().y; }
    double Now() { return world().time().time; }

    // The cycle as the second note starts it, with every interval drawn as `seconds`.
    void StartCycle(float seconds) {
        // With both bounds equal the random draw can give one value only. They are set before the
        // cycle is enabled, so the first interval already uses them.
        cycle().timerOt = seconds;
        cycle().timerDo = seconds;
        StartCycle();
    }
    void StartCycle() {
        // The stopwatch is started together with the cycle, so the play time logged on a loss
        // counts from here.
        Object("/Stopwatch").GetComponent<ElapsedTime>()->StartTime();
        cycle().SetEnabled(true);
    }
    // Frames until `done` holds, at most `limit` seconds; the game time it took.
    double RunUntil(const std::function<bool()>& done, double limit) {
        // Running into the limit is not a failure, so callers check the condition again
        // afterwards. The limit counts frames, which go by during a pause too, while the result is
        // game time and stands still then.
        const double start = Now();
        for (int i = 0; i < static_cast<int>(limit / kFrame) && !done(); ++i) Frames(1);
        return Now() - start;
    }
    // Only hands the event to the input system; the game reacts when a later frame runs.
    void Key(bool down) { runtime_->input().Feed(engine::KeyEvent{engine::Key::Space, down}); }
    // Counts all analytics entries from the given index on, whatever their name. That equals the
    // losses as long as nothing else in this scene logs one.
    std::size_t Losses(std::size_t from = 0) {
        return world().events().Find("analytics", from).size();
    }
};

TEST_F(AttackCycle, AttacksComeFiftyToSeventySecondsAfterTheStartAndAfterEachOneEnds) {
    StartCycle();
    std::vector<double> intervals;
    double from = Now();
    for (int attack = 0; attack < 4; ++attack) {
        SCOPED_TRACE(attack);
        // The limit of 80 s lies above the longest interval of 70 s, so reaching it means the
        // attack did not come.
        RunUntil([&] { return Attacking(); }, 80);
        ASSERT_TRUE(Attacking());
        intervals.push_back(Now() - from);
        EXPECT_TRUE(screamer().GetComponent<engine::AudioSource>()->IsPlaying())
            << "the scream starts in the frame she shows";
        EXPECT_FALSE(player().gameplayInputEnabled());
        EXPECT_TRUE(Object("/Scream overlay").activeSelf());
        EXPECT_TRUE(Object("/Scream overlay").GetComponent<engine::NoiseAndScratches>()->enabled());
        EXPECT_FALSE(Object("/Lamp").activeSelf());
        // One second into a fade of 1.5 s the overlay must be partly visible, neither near its
        // start nor finished.
        Seconds(1.0);
        const float alpha = Object("/Scream overlay").GetComponent<engine::CanvasGroup>()->alpha;
        EXPECT_GT(alpha, 0.3f) << "fading in over 1.5 s";
        EXPECT_LT(alpha, 1.0f);

        Key(true);
        const double shown = RunUntil([&] { return !Attacking(); }, 1);
        // The key is read in the next frame and the attack ends 0.2 s later; the tolerance of one
        // and a half frames allows for rounding to whole frames.
        EXPECT_NEAR(shown, 0.2 + kFrame, 1.5 * kFrame) << "the input frame, then 0.2 s";
        // The next interval is measured from the end of this attack, not from its start.
        from = Now();
        EXPECT_TRUE(player().gameplayInputEnabled());
        EXPECT_FALSE(Object("/Scream overlay").activeSelf());
        EXPECT_TRUE(Object("/Lamp").activeSelf());
        // Let go before the next attack, because a key that is still held does not shut the eyes
        // again after she has forced them open.
        Key(false);
        Frames(2);
    }
    for (double interval : intervals) {
        EXPECT_GE(interval, 50.0 - kFrame);
        EXPECT_LE(interval, 70.0 + 2 * kFrame);
    }
    // Compares two intervals that both began at the end of an attack. Equal values would mean that
    // one draw was being used again.
    EXPECT_NE(intervals[1], intervals[2]) << "each interval is drawn anew";
    EXPECT_EQ(Losses(), 0u);
}

TEST_F(AttackCycle, TheEyesShutWhileTheControlIsHeldByAnyMeansAndOpenWhenLetGo) {
    engine::InputSystem& input = runtime_->input();
    const engine::Rect button = runtime_->ui().ScreenRectOf(Object("/Eyes/Eyes button"));
    // Touch positions are given as a fraction of the screen, so the centre of the button is
    // divided by the screen size.
    const glm::vec2 at = button.center() / glm::vec2(runtime_->ui().screenSize());
    struct Case {
        const char* what;
        engine::InputEvent press, release;
    };
    // A trigger is an axis, so its press is the value 1 and its release the value 0, where the
    // buttons send true and false.
    const Case cases[] = {
        {"Space", engine::KeyEvent{engine::Key::Space, true},
         engine::KeyEvent{engine::Key::Space, false}},
        {"the right mouse button", engine::MouseButtonEvent{engine::MouseButton::Right, true},
         engine::MouseButtonEvent{engine::MouseButton::Right, false}},
        {"the pad's left shoulder",
         engine::GamepadButtonEvent{engine::GamepadButton::LeftShoulder, true},
         engine::GamepadButtonEvent{engine::GamepadButton::LeftShoulder, false}},
        {"the pad's left trigger", engine::GamepadAxisEvent{engine::GamepadAxis::LeftTrigger, 1},
         engine::GamepadAxisEvent{engine::GamepadAxis::LeftTrigger, 0}},
        {"a touch on the eyes control", engine::TouchEvent{7, engine::TouchPhase::Down, at},
         engine::TouchEvent{7, engine::TouchPhase::Up, at}},
    };
    // The cases share one scene, so each has to end with the eyes open for the next to begin from
    // the same state.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        input.Feed(c.press);
        Seconds(0.5);
        EXPECT_FALSE(eyes().IsOpen);
        EXPECT_FLOAT_EQ(LidScale(), 2.3f);
        // A second look at the eyes after another half second tells holding from a single press
        // that shuts them for a fixed time.
        Seconds(0.5);
        EXPECT_FALSE(eyes().IsOpen) << "shut for as long as it is held";
        input.Feed(c.release);
        Seconds(0.5);
        EXPECT_TRUE(eyes().IsOpen);
        EXPECT_FLOAT_EQ(LidScale(), 1.0f);
    }
}

TEST_F(AttackCycle, ClosingTheEyesInTimeEndsTheAttackAndReopeningThemEarlyEndsItSooner) {
    struct Case {
        const char* what;
        double closeAt;
        double openAfter;  // Negative: kept shut.
        double endsAfterClosing;
    };
    const Case cases[] = {
        {"shut at 2.9 s, with a fresh 3 s", 2.9, -1, 0.2},
        {"shut and opened within 0.2 s", 1.0, 0.1, 0.1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Load("attacks");
        Frames(2);
        StartCycle(5);
        RunUntil([&] { return Attacking(); }, 10);
        ASSERT_TRUE(Attacking());
        const double began = Now();
        Seconds(c.closeAt);
        eyes().EyesClose();
        EXPECT_FLOAT_EQ(cycle().timerGameOver, 3.0f);
        const double closed = Now();
        if (c.openAfter >= 0) {
            Seconds(c.openAfter);
            eyes().EyesOpen();
            EXPECT_FALSE(Attacking()) << "ended as the eyes opened";
        }
        RunUntil([&] { return !Attacking(); }, 1);
        EXPECT_NEAR(Now() - closed, c.endsAfterClosing, 1.5 * kFrame);
        EXPECT_GT(Now() - began, c.closeAt);
        // Longer than the countdown of 3 s, so a loss still on its way would show, and shorter
        // than the interval of 5 s, so the next attack does not interfere.
        Seconds(4);
        EXPECT_EQ(Losses(), 0u);
        EXPECT_FALSE(cycle().gameOver);
    }
}

TEST_F(AttackCycle, EyesShutWhenSheComesAreForcedOpenAndTheAttackRunsItsCourse) {
    // Shut long before, and shut so late that the end of an attack is still pending when she
    // comes: both times she stays until the eyes are shut again, or takes the player.
    for (const double before : {2.0, 0.1}) {
        SCOPED_TRACE(before);
        Load("attacks");
        Frames(2);
        StartCycle(5);
        // The key goes down at 3 s or at 4.9 s. In the second case the end of an attack, due 0.2 s
        // after closing, falls at about 5.1 s, just after she has come at 5 s, and must not send
        // her away.
        Seconds(5 - before);
        Key(true);
        RunUntil([&] { return Attacking(); }, 2);
        ASSERT_TRUE(Attacking());
        const double began = Now();
        // Forcing the eyes open takes a frame after she appears.
        Frames(1);
        EXPECT_TRUE(eyes().IsOpen) << "forced open";
        Seconds(1);
        EXPECT_TRUE(Attacking()) << "the pending end found no attack to end";
        EXPECT_TRUE(eyes().IsOpen) << "holding the key does not shut them again";
        RunUntil([&] { return cycle().gameOver; }, 3);
        EXPECT_NEAR(Now() - began, 3.0, 2 * kFrame);
        // The input state belongs to the runtime and survives the load, so without this the next
        // case would start with the key already down.
        Key(false);
        Frames(1);
    }
    // Let go and pressed again, they shut and the attack ends.
    Load("attacks");
    Frames(2);
    // Counting from here keeps the two losses of the loop above out of the last check.
    const std::size_t from = world().events().Size();
    StartCycle(5);
    // The key is pressed a second before she comes, so she again finds the eyes shut and forces
    // them open.
    Seconds(4);
    Key(true);
    RunUntil([&] { return Attacking(); }, 2);
    Key(false);
    Seconds(0.5);
    Key(true);
    // More than the 0.2 s an attack needs to end once the eyes are shut.
    Seconds(0.3);
    EXPECT_FALSE(Attacking());
    EXPECT_EQ(Losses(from), 0u);
}

// Both cases matter, because a cycle that has already had an attack could hold leftovers of it
// that a fresh one does not.
TEST_F(AttackCycle, ClosingTheEyesWhenNoAttackRunsMovesOnlyTheEyelids) {
    struct Case {
        const char* what;
        bool afterAnAttack;
    };
    for (const Case& c : {Case{"before the first attack", false}, Case{"between attacks", true}}) {
        SCOPED_TRACE(c.what);
        Load("attacks");
        Frames(2);
        StartCycle(5);
        if (c.afterAnAttack) {
            RunUntil([&] { return Attacking(); }, 10);
            Seconds(1);
            eyes().EyesClose();
            Seconds(0.5);
            eyes().EyesOpen();
            ASSERT_FALSE(Attacking());
            // Still well inside the interval of 5 s, so no new attack comes while the checks below
            // run.
            Seconds(1);
        }
        // What the end of an attack would undo, set by hand.
        Object("/Lamp").SetActive(false);
        // Together with the hidden lamp and the noise, this is the state during an attack. If
        // closing the eyes ran the end of an attack by mistake, the lamp would come on, the input
        // return and the noise stop.
        player().events().Raise(engine::EnableGameplayInput{false});
        auto* noise =
            Object("/Player/Main Camera/WeaponCamera").GetComponent<engine::NoiseAndScratches>();
        noise->SetEnabled(true);
        eyes().EyesClose();
        Seconds(0.5);
        EXPECT_FLOAT_EQ(LidScale(), 2.3f);
        EXPECT_FALSE(Object("/Lamp").activeSelf());
        EXPECT_FALSE(player().gameplayInputEnabled());
        EXPECT_TRUE(noise->enabled());
        EXPECT_FALSE(Attacking());
        eyes().EyesOpen();
        Seconds(0.5);
        EXPECT_FLOAT_EQ(LidScale(), 1.0f);
    }
}

TEST_F(AttackCycle, APauseFreezesTheCountdownTheFadeTheEyelidsAndThePendingEnd) {
    StartCycle(5);
    RunUntil([&] { return Attacking(); }, 10);
    Seconds(0.5);
    eyes().EyesClose();
    // Three frames of the 0.2 s are used up before the pause, which is why 0.2 s less three frames
    // must remain after it.
    Frames(3);
    world().SetTimeScale(0.0);
    const float alpha = Object("/Scream overlay").GetComponent<engine::CanvasGroup>()->alpha;
    const float lids = LidScale();
    const float countdown = cycle().timerGameOver;
    // Ten seconds would be enough for the fade, the eyelids, the countdown and the pending end all
    // to finish if any of them ran on real time.
    Seconds(10);
    EXPECT_TRUE(Attacking());
    EXPECT_FLOAT_EQ(Object("/Scream overlay").GetComponent<engine::CanvasGroup>()->alpha, alpha);
    EXPECT_FLOAT_EQ(LidScale(), lids);
    EXPECT_FLOAT_EQ(cycle().timerGameOver, countdown);
    world().SetTimeScale(1.0);
    const double resumed = Now();
    RunUntil([&] { return !Attacking(); }, 1);
    EXPECT_NEAR(Now() - resumed, 0.2 - 3 * kFrame, 1.5 * kFrame) << "what was left of 0.2 s";

    // Paused with the eyes open, the 3 s are counted in game time only.
    RunUntil([&] { return Attacking(); }, 10);
    const double began = Now();
    Seconds(1);
    world().SetTimeScale(0.0);
    Seconds(10);
    EXPECT_FALSE(cycle().gameOver);
    world().SetTimeScale(1.0);
    // One of the 3 s has gone by before the pause, so a limit of 3 s leaves room for the two that
    // remain.
    RunUntil([&] { return cycle().gameOver; }, 3);
    EXPECT_NEAR(Now() - began, 3.0, 2 * kFrame);
}

TEST_F(AttackCycle, APlayerWhoNeverClosesTheEyesLosesThreeSecondsInOnceAndForAll) {
    // She comes 4 min 34.5 s into the play, so the loss comes at 4 min 37.5 s.
    StartCycle(274.5f);
    RunUntil([&] { return Attacking(); }, 280);
    const double began = Now();
    RunUntil([&] { return cycle().gameOver; }, 4);
    EXPECT_NEAR(Now() - began, 3.0, 2 * kFrame);
    const auto losses = world().events().Find("analytics");
    ASSERT_EQ(losses.size(), 1u);
    EXPECT_EQ(losses[0]["name"], "level_end");
    EXPECT_EQ(losses[0]["param"], "attacks");
    // 274.5 s and the 3 s countdown make 277.5 s, which is 4 min 37.5 s; the half second is
    // dropped, not rounded up.
    EXPECT_EQ(losses[0]["value"], "Game_Over_(00:04:37)");
    EXPECT_FALSE(Object("/Stopwatch").GetComponent<ElapsedTime>()->allowElapsedTime);
    EXPECT_FALSE(Object("/Eyes/Eyes button").activeSelf()) << "hidden at once";
    EXPECT_TRUE(Object("/Attacks").GetComponent<engine::AudioSource>()->IsPlaying());
    EXPECT_TRUE(screamer().GetComponent<engine::Animator>()->GetBool("PlayBool"));

    // The game over screen is still off at 1.6 s and on by 1.8 s. It appears fully transparent, so
    // an alpha of 0 at this point is right.
    Seconds(1.6);
    EXPECT_FALSE(Object("/Game over").activeSelf());
    Seconds(0.2);
    EXPECT_TRUE(Object("/Game over").activeSelf());
    EXPECT_FLOAT_EQ(Object("/Game over").GetComponent<engine::CanvasGroup>()->alpha, 0.0f);
    EXPECT_TRUE(Object("/Player/Main Camera/WeaponCamera")
                    .GetComponent<engine::NoiseAndScratches>()
                    ->enabled());
    EXPECT_TRUE(Attacking());
    // The loss ends by stopping the clock. The exact moment is left open; it has to come within 5
    // s, and the figure must be gone by then.
    RunUntil([&] { return world().time().timeScale == 0.0; }, 5);
    EXPECT_FALSE(Attacking());
    EXPECT_EQ(world().time().timeScale, 0.0);
    Seconds(5);
    EXPECT_EQ(Losses(), 1u) << "one loss, however long the screen stays up";

    // The menu is reached with the clock stopped, so the time scale has to be set back to 1 here
    // or the next scene would start frozen. The scene itself changes with the next frame.
    cycle().MainMenu();
    EXPECT_EQ(world().time().timeScale, 1.0);
    Frames(1);
    EXPECT_EQ(runtime_->scenes().activeSceneName(), "menu");
}

TEST_F(AttackCycle, AFigureLeftShowingKeepsEveryAttackAway) {
    screamer().SetActive(true);
    StartCycle();
    // Longer than the longest interval of 70 s, so an attack would have been due whatever was
    // drawn.
    Seconds(75);
    EXPECT_FALSE(cycle().tim);
    EXPECT_FALSE(cycle().a);
    EXPECT_TRUE(player().gameplayInputEnabled());
}

}  // namespace
}  // namespace game::test
