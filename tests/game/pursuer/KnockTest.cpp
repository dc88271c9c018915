// Knocks and the call on the game's own prefabs: the knock loop's timing, an answer that cuts the
// knock off and passes it on or not, and the call that starts the knocking and asks where it is.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "GameFixture.h"
#include "engine/audio/AudioSource.h"
#include "game/pursuer/MAKEYOURDial.h"
#include "game/pursuer/Stuki.h"

namespace game::test {
namespace {

// Two knocking doors, the first passing the knocking on to the second, and the call that starts
// the first.
constexpr const char* kScene = R"({"objects": [
    {"name": "Floor", "position": [0, -0.5, 0], "scale": [20, 1, 20], "components": [{"type": "BoxCollider"}]},
    {"prefab": "player", "name": "Player", "position": [0, 0.05, 0]},
    {"prefab": "hud", "name": "HUD"},
    {"prefab": "knocking", "name": "First", "position": [0, 0, 4],
     "set": {".": {"Stuki": {"useStuki": true, "stuki": "/Second"}}}},
    {"prefab": "knocking", "name": "Second", "position": [4, 0, 4]},
    {"prefab": "call", "name": "Call", "set": {".": {"MAKEYOURDial": {"st": "/First"}}}}
]})";

// Each test starts with the scene loaded and two frames already run. The tests that loop over
// cases call Load again themselves.
class Knocks : public GameFixture {
  protected:
    void SetUp() override {
        GameFixture::SetUp();
        UseContentPrefabs({"player", "hud", "knocking", "call"});
        WriteScene("knocks", kScene);
        Load("knocks");
        Frames(2);
    }
    Stuki& stuki(const char* path) { return *Object(path).GetComponent<Stuki>(); }
    engine::AudioSource& sound(const char* path) {
        return *Object(path).GetComponent<engine::AudioSource>();
    }
    // The moments the knocks at each of the paths begin, over `seconds`.
    std::vector<std::vector<double>> Knocking(std::vector<const char*> paths, double seconds) {
        std::vector<std::vector<double>> starts(paths.size());
        // -1 marks a source that was silent on the last frame, so one already playing on the first
        // frame counts as a start.
        std::vector<double> heard(paths.size(), -1);
        const double from = world().time().time;
        for (int i = 0; i < static_cast<int>(seconds / kFrame); ++i) {
            Frames(1);
            for (std::size_t p = 0; p < paths.size(); ++p) {
                const double t = sound(paths[p]).time();
                // A knock begins when a silent source plays or when its playback position jumps
                // back, which catches a restart with no silent frame between. Going from 0.40 to
                // 0.02 counts, 0.40 to 0.42 does not.
                if (sound(paths[p]).IsPlaying() && (heard[p] < 0 || t < heard[p]))
                    starts[p].push_back(world().time().time - from);
                heard[p] = sound(paths[p]).IsPlaying() ? t : -1;
            }
        }
        // Times run from the call to this helper and are taken at the frame that noticed the
        // knock, hence the frame-sized tolerances in the tests.
        return starts;
    }
};

TEST_F(Knocks, KnocksComeASecondInAndThenEveryTwoToFourSeconds) {
    EXPECT_EQ(stuki("/First").AbilityMessage(), "Listen");
    stuki("/First").StartStuk();
    const auto starts = Knocking({"/First"}, 60)[0];
    // With the first knock at 1 s and the longest gaps of 4 s, the fifteenth comes at 1 + 14 x 4 =
    // 57 s, inside the minute.
    ASSERT_GE(starts.size(), 15u);
    EXPECT_NEAR(starts[0], 1.0, 1.5 * kFrame);
    double shortest = 10, longest = 0;
    for (std::size_t i = 1; i < starts.size(); ++i) {
        shortest = std::min(shortest, starts[i] - starts[i - 1]);
        longest = std::max(longest, starts[i] - starts[i - 1]);
    }
    EXPECT_GE(shortest, 2.0 - kFrame);
    EXPECT_LE(longest, 4.0 + 2 * kFrame);
    // A fixed wait of 3 s would pass both bounds above, but its spread would be 0.
    EXPECT_GT(longest - shortest, 0.5) << "a random wait between knocks";
}

TEST_F(Knocks, AnAnswerCutsTheKnockOffAndPassesTheKnockingOnOnlyWhenAskedTo) {
    for (const bool passOn : {true, false}) {
        SCOPED_TRACE(passOn ? "passed on" : "not passed on");
        // Loading afresh keeps the first case's answered door and passed-on knocking out of the
        // second.
        Load("knocks");
        Frames(2);
        stuki("/First").useStuki = passOn;
        stuki("/First").StartStuk();
        // Run only to move time on: 1.1 s stops just after the first knock at 1 s, while it still
        // sounds.
        Knocking({"/First"}, 1.1);
        ASSERT_TRUE(sound("/First").IsPlaying());
        stuki("/First").Interact(Object("/Player"));
        // No frame runs after Interact, so the sound has to stop within that call.
        EXPECT_FALSE(sound("/First").IsPlaying()) << "cut off at once";
        EXPECT_TRUE(stuki("/First").CanInteract(Object("/Player"))) << "it can still be answered";
        // Twelve seconds outlasts the longest gap of 4 s, so a loop still running would be heard.
        const auto starts = Knocking({"/First", "/Second"}, 12);
        EXPECT_TRUE(starts[0].empty()) << "silent for good";
        if (passOn) {
            ASSERT_FALSE(starts[1].empty());
            EXPECT_NEAR(starts[1][0], 1.0, 1.5 * kFrame);
        } else {
            EXPECT_TRUE(starts[1].empty());
        }
    }
}

TEST_F(Knocks, TheCallSoundsThenStartsTheKnockingAndAsksWhereItComesFrom) {
    for (const bool silenced : {false, true}) {
        SCOPED_TRACE(silenced ? "the knocking there already answered" : "a fresh knocking");
        Load("knocks");
        Frames(2);
        // Answered before it ever started, the door must stay silent when the call starts it
        // later.
        if (silenced) stuki("/First").Interact(Object("/Player"));
        // Remembering the log's size keeps earlier dialog out of the search below.
        const std::size_t from = world().events().Size();
        Object("/Call").GetComponent<MAKEYOURDial>()->StartMake();
        EXPECT_TRUE(sound("/Call").IsPlaying());
        const double called = world().time().time;
        // This also runs the frames in which the dialog line appears, so it must come before the
        // events are read.
        const auto starts = Knocking({"/First"}, 6)[0];
        std::vector<nlohmann::ordered_json> shown;
        for (auto& line : world().events().Find("dialog", from))
            if (!line.contains("hidden")) shown.push_back(line);
        ASSERT_EQ(shown.size(), 1u);
        EXPECT_EQ(shown[0]["text"], "Where is that knocking coming from?");
        EXPECT_EQ(shown[0]["seconds"], 7.0);
        EXPECT_NEAR(shown[0]["t"].get<double>() - called, 2.0, 1.5 * kFrame);
        if (silenced) {
            EXPECT_TRUE(starts.empty());
        } else {
            ASSERT_FALSE(starts.empty());
            // Two seconds until the call starts the door, plus the door's own one second before
            // its first knock.
            EXPECT_NEAR(starts[0], 3.0, 1.5 * kFrame);
        }
    }
}

}  // namespace
}  // namespace game::test
