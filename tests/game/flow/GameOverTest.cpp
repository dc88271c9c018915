/*
 * Plays the game-over prefab from the call of GameOff to the frozen screen, in a scene that wires
 * it to a player, a HUD, a pause menu and a stopwatch. The call itself logs the loss and starts
 * the scream, while the fade, the death animation, the screen and the freeze follow on timers. The
 * first tests step to just before and just after those moments. The tests of the buttons need the
 * frozen screen, so they first wait 4 s plus the length of the death sound.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "EpisodeParts.h"
#include "GameFixture.h"
#include "engine/anim/Animator.h"
#include "engine/audio/AudioSource.h"
#include "engine/player/CharacterController.h"
#include "engine/render/ScreenEffect.h"
#include "engine/ui/CanvasGroup.h"
#include "game/core/Platform.h"
#include "game/flow/ElapsedTime.h"
#include "game/flow/GameOver.h"

namespace game::test {
namespace {

// The player with the pause menu, the HUD, the stopwatch and the game-over prefab wired as the
// episodes wire it.
std::string GameOverScene() {
    // The parts are JSON text joined by hand, so a comma has to stand between neighbours. The
    // prefab cannot know the scene around it: its "set" block fills in those references, with "."
    // meaning the prefab's own root, which carries GameOver.
    return std::string(R"({"objects": [)") + kFloorAndHud + "," + kPlayerWithPause + "," +
           kPauseMenu + R"(,
    {"name": "Stopwatch", "components": [{"type": "ElapsedTime"}]},
    {"prefab": "gameover", "name": "Game over", "position": [0, -200, 0], "set": {
      "Screen/Buttons/Restart": {"Button": {"onClick": [{"target": "/Player", "component": "Pause", "operation": "Replay"}]}},
      ".": {"GameOver": {"elapsedTime": "/Stopwatch", "crosshair": "/HUD/Crosshair",
                         "weaponCamera": "/Player/Main Camera/WeaponCamera",
                         "cGr": ["/HUD/Dialog", "/Pause menu/Pause button"]}}}}
]})";
}

class GameOverScreen : public GameFixture {
  protected:
    void SetUp() override {
        GameFixture::SetUp();
        UseContentPrefabs(kEpisodePrefabs);
        WriteScene("caught", GameOverScene());
        // One empty object is enough to give the main menu button a scene to arrive in.
        WriteScene("menu", R"({"objects": [{"name": "Menu"}]})");
        Start("English");
        Load("caught");
        Frames(2);
    }
    GameOver& gameOver() { return *Object("/Game over").GetComponent<GameOver>(); }
    bool Active(const char* path) { return Object(path).activeSelf(); }
    double TimeScale() { return world().time().timeScale; }
    std::vector<nlohmann::ordered_json> Losses() {
        std::vector<nlohmann::ordered_json> losses;
        for (auto& e : world().events().Find("analytics"))
            if (e["name"] == "level_end") losses.push_back(e);
        return losses;
    }
};

TEST_F(GameOverScreen, TheLossIsLoggedAtOnceAndTheScreenAndTheFreezeFollowInTheirOwnTime) {
    auto& clock = *Object("/Stopwatch").GetComponent<ElapsedTime>();
    clock.StartTime();
    // 725.5 s are 12 min 5.5 s, logged as 00:12:05. The half second keeps the reading away from
    // the edge of a second.
    Seconds(725.5);
    // No frame runs between this call and the checks down to the player's input, so all of that
    // has to happen inside GameOff.
    gameOver().GameOff();
    const auto losses = Losses();
    ASSERT_EQ(losses.size(), 1u) << "before any wait";
    EXPECT_EQ(losses[0]["param"], "caught");
    EXPECT_EQ(losses[0]["value"], "Game_Over_(00:12:05)");
    EXPECT_FALSE(clock.allowElapsedTime);
    EXPECT_TRUE(Active("/Game over/Scream"));
    EXPECT_FLOAT_EQ(gameOver().groupScrim->alpha, 0.0f);
    EXPECT_TRUE(gameOver().ns2->enabled());
    EXPECT_TRUE(Active("/Game over/Scream camera"));
    EXPECT_FALSE(Active("/HUD/Crosshair"));
    EXPECT_FALSE(Active("/Player/Main Camera/WeaponCamera"));
    EXPECT_FALSE(
        Object("/Player").GetComponent<engine::CharacterController>()->gameplayInputEnabled());
    auto& animator = *Object("/Game over/Scream camera").GetComponent<engine::Animator>();

    // Counted from the call, the steps below stop at 1.55, 1.95, 2.05, 3.65 and 3.75 s. They close
    // in on the animation's start at about 2 s and the screen's at about 3.7 s from both sides.
    Seconds(1.55);
    EXPECT_FLOAT_EQ(gameOver().groupScrim->alpha, 1.0f) << "faded in over 1.5 s";
    Seconds(0.4);
    EXPECT_FALSE(animator.GetBool("PlayBool"));
    Seconds(0.1);
    EXPECT_TRUE(animator.GetBool("PlayBool"));
    EXPECT_TRUE(gameOver().aus->IsPlaying());
    Seconds(1.6);
    EXPECT_FALSE(Active("/Game over/Screen"));
    Seconds(0.1);
    EXPECT_TRUE(Active("/Game over/Screen")) << "3.7 s after the call";
    EXPECT_FLOAT_EQ(Object("/HUD/Dialog").GetComponent<engine::CanvasGroup>()->alpha, 0.0f);
    EXPECT_FLOAT_EQ(Object("/Pause menu/Pause button").GetComponent<engine::CanvasGroup>()->alpha,
                    0.0f);
    // The clock stands at 3.75 s, so this wait ends about 0.05 s before the freeze, which is due
    // one sound length after 3.7 s. The next 0.15 s steps over it.
    Seconds(gameOver().deadSound->Length() - 0.1);
    EXPECT_EQ(TimeScale(), 1.0);
    Seconds(0.15);
    EXPECT_EQ(TimeScale(), 0.0) << "frozen one death-sound length after the screen";
    EXPECT_FALSE(Active("/Game over/Scream camera"));
}

TEST_F(GameOverScreen, ACallWhileTheDeathSceneRunsOrAfterItDoesNothing) {
    gameOver().GameOff();
    Seconds(1);
    gameOver().GameOff();
    // This is 3.65 s after the first call but 2.65 s after the second. Had the second call started
    // the scene again, the screen would be due at about 4.7 s, not within the next 0.1 s.
    Seconds(2.65);
    EXPECT_FALSE(Active("/Game over/Screen"));
    Seconds(0.1);
    EXPECT_TRUE(Active("/Game over/Screen")) << "on the first call's timing";
    Seconds(gameOver().deadSound->Length() + 0.1);
    EXPECT_EQ(TimeScale(), 0.0);
    gameOver().GameOff();
    Seconds(5);
    EXPECT_EQ(Losses().size(), 1u) << "one loss, one death scene";
    EXPECT_EQ(TimeScale(), 0.0);
}

TEST_F(GameOverScreen, ASoundAlreadyPlayingOnItsSourceIsNotCutForTheDeathSound) {
    gameOver().GameOff();
    Seconds(1);
    auto& aus = *gameOver().aus;
    // The clip is the death sound itself, so the playing time is what tells a sound left alone
    // from one started again.
    aus.SetClip(Object("/Game over").GetComponent<GameOver>()->deadSound);
    aus.Play();
    // The death sound is due about 2 s after the call, and the two readings fall at 1.8 s and 2.1
    // s. A restart in between would put the second near 0.1 s, below the 0.8 s or so heard before.
    Seconds(0.8);
    const double heard = aus.time();
    Seconds(0.3);
    EXPECT_GT(aus.time(), heard) << "the sound was not started again";
}

TEST_F(GameOverScreen, TheLinksCountTheirClicksOnTheFrozenScreen) {
    gameOver().GameOff();
    Seconds(4 + gameOver().deadSound->Length());
    ASSERT_EQ(TimeScale(), 0.0);
    struct Case {
        const char* button;
        const char* value;
        const char* opened;  // The event the click leaves besides its count.
    };
    for (const Case c :
         {Case{"Links/VK", "vk", "link"}, Case{"Links/Facebook", "facebook", "link"},
          Case{"Links/Instagram", "instagram", "link"}, Case{"Links/TikTok", "tik_tok", "link"},
          Case{"Buttons/Rate", "rate", "review"},
          Case{"Buttons/Other games", "other_games", "link"}}) {
        SCOPED_TRACE(c.button);
        // The log's size before the click limits both searches to what this click leaves, so
        // counts from earlier buttons do not mix in.
        const std::size_t from = world().events().Size();
        EXPECT_EQ(runtime_->ui().Click(Object(std::string("/Game over/Screen/") + c.button)), "");
        const auto counted = world().events().Find("analytics", from);
        ASSERT_EQ(counted.size(), 1u);
        EXPECT_EQ(counted[0]["name"], "open_url");
        EXPECT_EQ(counted[0]["param"], "end_scene");
        EXPECT_EQ(counted[0]["value"], c.value);
        EXPECT_EQ(world().events().Find(c.opened, from).size(), 1u);
    }
}

TEST_F(GameOverScreen, TheWaysBackLeaveTheFrozenScreenWithTheTimeRunning) {
    struct Case {
        const char* button;
        const char* scene;
    };
    for (const Case c : {Case{"Buttons/Main menu", "menu"}, Case{"Buttons/Restart", "caught"}}) {
        SCOPED_TRACE(c.button);
        // The case before has left for another scene, so each case loads and loses the game
        // afresh.
        Load("caught");
        Frames(1);
        gameOver().GameOff();
        Seconds(4 + gameOver().deadSound->Length());
        ASSERT_EQ(TimeScale(), 0.0);
        // The scene's name cannot show a restart, since it is "caught" before and after. The load
        // count can: it must rise by exactly one.
        const std::uint64_t loads = runtime_->scenes().loadCount();
        EXPECT_EQ(runtime_->ui().Click(Object(std::string("/Game over/Screen/") + c.button)), "");
        // Read before another frame runs, so the click itself has to set the time going, not the
        // scene that follows.
        EXPECT_EQ(TimeScale(), 1.0);
        Frames(2);
        EXPECT_EQ(runtime_->scenes().loadCount(), loads + 1);
        EXPECT_EQ(runtime_->scenes().activeSceneName(), c.scene);
    }
}

TEST_F(GameOverScreen, ScreenshotOfTheGameOverScreen) {
    gameOver().GameOff();
    // The screen comes up about 3.7 s after the call, so it is in the picture by now.
    Seconds(4);
    Screenshot("game_over");
}

}  // namespace
}  // namespace game::test
