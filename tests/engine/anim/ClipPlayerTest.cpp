// A door leaf on a clip player built in code: cross-fades, the end of a clip, pause, wrap modes.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "AnimTestSupport.h"

namespace engine::test {
namespace {

class ClipPlayerTest : public AnimFixture {
  protected:
    void SetUp() override {
        AnimFixture::SetUp();
        door_ = &world_.CreateObject("Door");
        leaf_ = &world_.CreateObject("Leaf", door_);
        player_ = door_->AddComponent<ClipPlayer>();
        player_->playAutomatically = false;
        player_->clips = {SwingClip("Open", 0, 90), SwingClip("Close", 90, 0)};
    }

    GameObject* door_ = nullptr;
    GameObject* leaf_ = nullptr;
    ClipPlayer* player_ = nullptr;
};

TEST_F(ClipPlayerTest, CrossFadeOpensToTheLastPoseAndStopsPlayingAtTheEnd) {
    player_->CrossFade("Open", 0.3f);
    Steps(9);
    // Half-way through the fade the clip is at 13.5 degrees and the pose half-way from 0 to it.
    EXPECT_NEAR(Yaw(*leaf_), 6.75f, 0.01f);

    Steps(50);
    EXPECT_TRUE(player_->IsPlaying());
    EXPECT_TRUE(player_->IsPlaying("Open"));
    Steps(1);
    EXPECT_FALSE(player_->IsPlaying());
    EXPECT_FALSE(player_->IsPlaying("Open"));
    EXPECT_NEAR(Yaw(*leaf_), 90.0f, 1e-3f);

    Steps(30);
    EXPECT_NEAR(Yaw(*leaf_), 90.0f, 1e-3f);
    EXPECT_FALSE(player_->IsPlaying());
}

TEST_F(ClipPlayerTest, CrossFadeBackFromHalfWayStartsFromTheCurrentPose) {
    player_->Play("Open");
    Steps(30);
    ASSERT_NEAR(Yaw(*leaf_), 45.0f, 1e-3f);

    player_->CrossFade("Close", 0.3f);
    float last = Yaw(*leaf_);
    float largestStep = 0.0f;
    for (int frame = 1; frame < 18; ++frame) {
        Steps(1);
        largestStep = std::max(largestStep, std::abs(Yaw(*leaf_) - last));
        last = Yaw(*leaf_);
        // The clip being replaced runs on until the fade is over.
        EXPECT_TRUE(player_->IsPlaying("Open")) << frame;
    }
    // Either clip alone moves 1.5 degrees a frame; a jump to the closing clip's start would be 45.
    EXPECT_LT(largestStep, 3.0f);

    Steps(1);
    EXPECT_FALSE(player_->IsPlaying("Open"));
    EXPECT_TRUE(player_->IsPlaying("Close"));
    Steps(42);
    EXPECT_FALSE(player_->IsPlaying());
    EXPECT_NEAR(Yaw(*leaf_), 0.0f, 1e-3f);
}

TEST_F(ClipPlayerTest, BackwardRunsFromTheEndOrTurnsAroundWhereTheClipHasGot) {
    // From rest a clip played backward starts at its end and stops at its start.
    player_->PlayBackward("Open");
    Steps(1);
    EXPECT_NEAR(Yaw(*leaf_), 88.5f, 1e-3f);
    Steps(29);
    EXPECT_NEAR(Yaw(*leaf_), 45.0f, 1e-3f);
    EXPECT_TRUE(player_->IsPlaying("Open"));
    Steps(30);
    EXPECT_FALSE(player_->IsPlaying());
    EXPECT_NEAR(Yaw(*leaf_), 0.0f, 1e-3f);

    // Turned around half-way, it goes back from where it is, and forward again the same way.
    player_->Play("Open");
    Steps(30);
    ASSERT_NEAR(Yaw(*leaf_), 45.0f, 1e-3f);
    player_->PlayBackward("Open");
    Steps(1);
    EXPECT_NEAR(Yaw(*leaf_), 43.5f, 1e-3f);
    Steps(9);
    player_->Play("Open");
    Steps(1);
    EXPECT_NEAR(Yaw(*leaf_), 31.5f, 1e-3f);
    Steps(39);
    EXPECT_FALSE(player_->IsPlaying());
    EXPECT_NEAR(Yaw(*leaf_), 90.0f, 1e-3f);
}

TEST_F(ClipPlayerTest, PausedGameFreezesTheLeafMidFade) {
    player_->CrossFade("Open", 0.3f);
    Steps(6);
    const float paused = Yaw(*leaf_);
    world_.SetTimeScale(0.0);
    Steps(120);
    EXPECT_FLOAT_EQ(Yaw(*leaf_), paused);
    EXPECT_TRUE(player_->IsPlaying("Open"));

    world_.SetTimeScale(1.0);
    Steps(1);
    EXPECT_GT(Yaw(*leaf_), paused);
    Steps(53);
    EXPECT_FALSE(player_->IsPlaying());
    EXPECT_NEAR(Yaw(*leaf_), 90.0f, 1e-3f);
}

TEST_F(ClipPlayerTest, PlayUsesTheDefaultClipAndUnknownNamesChangeNothing) {
    LogLines log;
    player_->SetDefaultClip("Close");
    EXPECT_EQ(player_->defaultClip, "Close");
    player_->Play();
    Steps(1);
    EXPECT_TRUE(player_->IsPlaying("Close"));
    EXPECT_NEAR(Yaw(*leaf_), 88.5f, 1e-3f);

    player_->Play("Slam");
    player_->CrossFade("Slam", 0.2f);
    player_->SetDefaultClip("Slam");
    EXPECT_EQ(log.Count("no clip named \"Slam\" (it has: Open, Close)"), 3);
    EXPECT_FALSE(player_->IsPlaying("Slam"));
    EXPECT_EQ(player_->defaultClip, "Close");
    Steps(1);
    EXPECT_TRUE(player_->IsPlaying("Close"));
    EXPECT_NEAR(Yaw(*leaf_), 87.0f, 1e-3f);
}

TEST_F(ClipPlayerTest, PlaysItsDefaultClipOnStartInEachWrapMode) {
    struct Case {
        WrapMode wrap;
        double seconds;
        bool playing;
        float yaw;
    };
    const Case cases[] = {
        {WrapMode::Once, 1.5, false, 90.0f},
        {WrapMode::Loop, 1.25, true, 22.5f},
        {WrapMode::Clamp, 1.5, true, 90.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.wrap));
        GameObject& chest = world_.CreateObject("Chest");
        GameObject& lid = world_.CreateObject("Leaf", &chest);
        auto* lidPlayer = chest.AddComponent<ClipPlayer>();
        lidPlayer->clips = {SwingClip("Lift", 0, 90, c.wrap)};
        lidPlayer->defaultClip = "Lift";
        // The first frame shows the clip's start; each later one moves it on.
        Steps(1 + FramesFor(c.seconds));
        EXPECT_EQ(lidPlayer->IsPlaying(), c.playing);
        EXPECT_NEAR(Yaw(lid), c.yaw, 1e-3f);
    }
}

TEST_F(ClipPlayerTest, SwitchedOffPlayerHoldsThePoseAndGoesOnWhenSwitchedOn) {
    player_->Play("Open");
    Steps(15);
    const float held = Yaw(*leaf_);
    player_->SetEnabled(false);
    Steps(30);
    EXPECT_FLOAT_EQ(Yaw(*leaf_), held);
    EXPECT_TRUE(player_->IsPlaying("Open"));
    player_->SetEnabled(true);
    Steps(15);
    EXPECT_NEAR(Yaw(*leaf_), 45.0f, 1e-3f);
}

}  // namespace
}  // namespace engine::test
