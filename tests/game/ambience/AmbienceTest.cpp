/*
 * Checks the effects around the player by stepping 60 frames to the second and reading the objects
 * that the components change. The rain's place is tested as a plain function, the others in small
 * scenes. Twitching, flickering and wavering are random, so those tests hold the values to their
 * bounds in the frames they step through and then ask for enough different values or phases to
 * show that the range is used. A time scale of 0 tells the effects that stop in a pause from the
 * one that goes on.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "GameFixture.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Component.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "game/ambience/floorcrackingAudio.h"
#include "game/ambience/heafRandom.h"
#include "game/ambience/rain.h"

namespace game::test {
namespace {

// Only x moves in these cases, and y and z carry over. At z -160 a player at x 12 or x 20 gets
// rain at x 24.6, while at x 5 or x 30 it stays overhead. The same x of 20 at z -150 is left
// alone, so the hold depends on z as well.
TEST(RainPlacement, FollowsThePlayerHeldAtTheHousesWalls) {
    struct Case {
        glm::vec3 player;
        glm::vec3 rain;
    };
    for (Case c : {Case{{20, 0, -160}, {24.6f, 0, -160}}, Case{{30, 0, -160}, {30, 0, -160}},
                   Case{{-5, 0, -100}, {-11.9f, 0, -100}}, Case{{12, 1, -160}, {24.6f, 1, -160}},
                   Case{{-2, 0, -150}, {-2, 0, -150}}, Case{{5, 0, -160}, {5, 0, -160}},
                   Case{{20, 0, -150}, {20, 0, -150}}}) {
        EXPECT_EQ(rain::RainPosition(c.player), c.rain) << c.player.x << " " << c.player.z;
    }
}

using Ambience = GameFixture;

TEST_F(Ambience, TheHeadTwitchesInWholeDegreesAndFreezesWhenPaused) {
    WriteScene("s", R"({"objects": [
        {"name": "Head", "rotation": [80, 12, 3]},
        {"name": "Twitch", "components": [{"type": "heafRandom", "Head": "/Head"}]}
    ]})");
    Load("s");
    engine::Transform& head = Object("/Head").transform();
    std::set<int> seen;
    for (int i = 0; i < 600; ++i) {
        Frames(1);
        glm::vec3 e = head.localEulerAngles();
        // Both bounds are included, which allows 30 whole angles. The run must meet more than 20
        // of them, and as 75 to 90 holds only 16, some must lie above 90: the transform has to
        // give such an angle back as it was set.
        ASSERT_GE(e.x, 75.0f);
        ASSERT_LE(e.x, 104.0f);
        ASSERT_EQ(e.x, std::floor(e.x));
        // The twitch turns x alone. The scene's 12 and 3 must survive the rewriting of the
        // rotation, within float rounding.
        ASSERT_NEAR(e.y, 12.0f, 1e-4f);
        ASSERT_NEAR(e.z, 3.0f, 1e-4f);
        seen.insert(static_cast<int>(e.x));
    }
    EXPECT_GT(seen.size(), 20u);
    world().SetTimeScale(0);
    // One frame passes before the angle is read, so the test does not depend on whether the first
    // paused frame still draws a new one.
    Frames(1);
    const float frozen = head.localEulerAngles().x;
    Frames(60);
    EXPECT_EQ(head.localEulerAngles().x, frozen);
}

TEST_F(Ambience, FloorCracksOnceForAnythingAndGoesAfterFiveSeconds) {
    WriteScene("s", R"({"objects": [
        {"name": "Crack", "active": false},
        {"name": "Floor", "components": [{"type": "floorcrackingAudio", "floorCrackingAudio": "/Crack"}]},
        {"name": "Box", "layer": 3}
    ]})");
    Load("s");
    Frames(1);
    auto* floor = Object("/Floor").GetComponent<floorcrackingAudio>();
    // The entry is raised by hand, without physics, so the scene needs no colliders and the
    // component's own answer is what is tested.
    engine::ComponentEvents::TriggerEnter(*floor, Object("/Box"));
    EXPECT_TRUE(Object("/Crack").activeSelf()) << "not only the player sets it off";
    // Switched off by hand, so that a second activation would show.
    Object("/Crack").SetActive(false);
    Seconds(2);
    engine::ComponentEvents::TriggerEnter(*floor, Object("/Box"));
    EXPECT_FALSE(Object("/Crack").activeSelf()) << "a second entry does nothing";
    // The five seconds run from the first entry: 2 s and 3.1 s make 5.1 s. Had the second entry
    // started the count again, the floor would stand until 7 s.
    Seconds(3.1);
    EXPECT_EQ(world().FindPath("/Floor"), nullptr);
}

// A lamp on a fixture of its own: its light, its crackle and the shade whose look it swaps.
class Flicker : public GameFixture {
  protected:
    // The argument is the inside of a JSON array: quoted clip names with commas between them. The
    // light is written with intensity 7, so a reading of 1 can only come from the component. The
    // empty prefab list asks for no prefab but still brings in the shared assets.
    void LoadLamp(const char* clips) {
        UseContentPrefabs({});
        WriteScene("lamp", std::string(R"({"objects": [{"name": "Lamp", "components": [
            {"type": "Light", "intensity": 7},
            {"type": "AudioSource", "playOnAwake": false},
            {"type": "MiganieSveta", "zvukiElectro": [)") +
                               clips + R"(], "meshRenderer": "Shade",
             "materialLightON": "lamp_on", "materialLightOFF": "lamp_off"}],
            "children": [{"name": "Shade", "components": [
                {"type": "MeshRenderer", "material": "lamp_on"}]}]}]})");
        Load("lamp");
    }
    // One phase of the lamp: dark or lit, from its first frame, for so many frames.
    struct Phase {
        bool dark;
        int frames;
    };
    engine::Light& light() { return *Object("/Lamp").GetComponent<engine::Light>(); }
    engine::AudioSource& crackle() { return *Object("/Lamp").GetComponent<engine::AudioSource>(); }
    // The shade's look: lamp_on glows, lamp_off does not.
    bool glowing() {
        const auto& material = Object("/Lamp/Shade").GetComponent<engine::MeshRenderer>()->material;
        return !(material->emissive == engine::Color::Black());
    }
};

TEST_F(Flicker, DarkForAFifthToThreeFifthsOfASecondLitForHalfToTwoSecondsWithACrackleEachTime) {
    LoadLamp(R"("electric_crackle_1", "electric_crackle_2", "electric_crackle_3")");
    std::vector<Phase> phases;
    std::set<std::string> clipsHeard;
    // Ninety seconds give enough phases to judge the ranges. With waits spread evenly, a cycle
    // averages 0.4 s dark and 1.25 s lit, so about 54 cycles or 109 phases fit, well over the 80
    // asked for below.
    for (int frame = 0; frame < 60 * 90; ++frame) {
        Frames(1);
        const float intensity = light().intensity;
        ASSERT_TRUE(intensity == 0.0f || intensity == 1.0f) << "lit is always 1: " << intensity;
        const bool dark = intensity == 0.0f;
        ASSERT_EQ(glowing(), !dark);
        // A change of state opens a phase with a count of 0, and the increment at the end of the
        // loop then counts this same frame, so a phase includes the frame it began on.
        if (phases.empty() || phases.back().dark != dark) {
            phases.push_back({dark, 0});
            if (dark) {
                // Each failure starts a crackle from its beginning; the light coming back cuts it.
                ASSERT_TRUE(crackle().IsPlaying()) << "frame " << frame;
                // A frame lasts about 0.0167 s, so the limit allows the clip one frame of playing
                // at most. A crackle carried on from an earlier failure would be further along.
                EXPECT_LT(crackle().time(), 0.02);
                clipsHeard.insert(crackle().clip->name());
            } else {
                EXPECT_FALSE(crackle().IsPlaying()) << "frame " << frame;
            }
        }
        ++phases.back().frames;
    }
    ASSERT_TRUE(phases.front().dark) << "a lamp begins dark";
    phases.pop_back();  // Cut off by the end of the run.
    int shortestDark = 1000, longestDark = 0, shortestLit = 1000, longestLit = 0;
    for (const Phase& p : phases) {
        // A wait lasts until the first frame at or past its end.
        const double seconds = p.frames / 60.0;
        if (p.dark) {
            // The shortest wait, 0.2 s, is 12 frames. The longest, 0.6 s, is 36, or 37 if the wait
            // ends just after a frame. The tiny allowance absorbs rounding in the division.
            EXPECT_GE(seconds, 0.2 - 1e-9);
            EXPECT_LE(seconds, 0.6 + 1.0 / 60);
            shortestDark = std::min(shortestDark, p.frames);
            longestDark = std::max(longestDark, p.frames);
        } else {
            EXPECT_GE(seconds, 0.5 - 1e-9);
            EXPECT_LE(seconds, 2.0 + 1.0 / 60);
            shortestLit = std::min(shortestLit, p.frames);
            longestLit = std::max(longestLit, p.frames);
        }
    }
    // Over some sixty cycles the draws cover their ranges.
    EXPECT_GT(phases.size(), 80u);
    // In seconds, the shortest dark phase must be under 0.3 and the longest over 0.5, the shortest
    // lit one under 0.75 and the longest over 1.75. Waits bunched around the middle of their range
    // would fail here.
    EXPECT_LT(shortestDark, 18);
    EXPECT_GT(longestDark, 30);
    EXPECT_LT(shortestLit, 45);
    EXPECT_GT(longestLit, 105);
    EXPECT_EQ(clipsHeard.size(), 3u);
}

TEST_F(Flicker, OneClipPlaysAtEveryFailureAndAPauseHoldsTheLampAsItIs) {
    LoadLamp(R"("electric_crackle_2")");
    std::set<std::string> heard;
    for (int frame = 0; frame < 60 * 20; ++frame) {
        Frames(1);
        if (light().intensity == 0.0f) heard.insert(crackle().clip->name());
    }
    EXPECT_EQ(heard, std::set<std::string>{"electric_crackle_2"});

    // The pause may fall in a dark or a lit phase, so the state is taken as found. Five seconds
    // are longer than the longest phase of 2 s, so a lamp still running would have switched by the
    // end.
    world().SetTimeScale(0);
    const float intensity = light().intensity;
    const bool look = glowing();
    for (int frame = 0; frame < 60 * 5; ++frame) {
        Frames(1);
        ASSERT_EQ(light().intensity, intensity);
        ASSERT_EQ(glowing(), look);
    }
}

TEST_F(Ambience, ACandleWaversWithinItsBoundsPausedOrNotAndHoldsStillWhenTheyMeet) {
    // Flame names no bounds and so shows the component's defaults, 0.9 to 1.2. Steady has both
    // bounds at 0.7, an empty range that must give exactly that value.
    WriteScene("s", R"({"objects": [
        {"name": "Flame", "components": [{"type": "Light"},
            {"type": "svechaRandom", "svecha": "/Flame"}]},
        {"name": "Steady", "components": [{"type": "Light"},
            {"type": "svechaRandom", "svecha": "/Steady", "minIntensity": 0.7, "maxIntensity": 0.7}]}
    ]})");
    Load("s");
    auto intensity = [this](const char* path) {
        return Object(path).GetComponent<engine::Light>()->intensity;
    };
    std::set<float> seen;
    for (int frame = 0; frame < 240; ++frame) {
        if (frame == 120) world().SetTimeScale(0);
        Frames(1);
        const float now = intensity("/Flame");
        ASSERT_GE(now, 0.9f);
        ASSERT_LE(now, 1.2f);
        // Only the 120 paused frames are collected, so more than 100 different values prove that
        // the wavering ignores the time scale. The margin leaves room for a few repeated draws.
        if (frame >= 120) seen.insert(now);
        ASSERT_EQ(intensity("/Steady"), 0.7f);
    }
    EXPECT_GT(seen.size(), 100u) << "a new brightness every frame, also while paused";
}

}  // namespace
}  // namespace game::test
