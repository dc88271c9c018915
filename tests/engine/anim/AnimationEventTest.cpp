// Animation events of a clip player: when they fire, what reaches which operation, and what
// happens when nothing or a broken operation takes them.

#include <gtest/gtest.h>

#include "AnimTestSupport.h"

namespace engine::test {
namespace {

using Calls = std::vector<std::string>;

// A door object carries a clip player and two receivers that write down the calls they get.
// PlayWith gives the player a one-second clip with the test's events and starts it; Steps then
// runs frames of 1/60 s, and the recorded calls are compared in order. Problems with an event are
// looked for in the debug log instead.
class AnimationEventTest : public AnimFixture {
  protected:
    void SetUp() override {
        AnimFixture::SetUp();
        door_ = &world_.CreateObject("Door");
        // The name matters: SwingClip's track looks for a child at the path "Leaf".
        world_.CreateObject("Leaf", door_);
        player_ = door_->AddComponent<ClipPlayer>();
        // Keeps the player at rest until a test starts a clip itself.
        player_->playAutomatically = false;
        sounds_ = door_->AddComponent<DoorSounds>();
        lantern_ = door_->AddComponent<Lantern>();
    }

    // Plays a one-second clip holding `events`, in `wrap` mode.
    void PlayWith(std::vector<AnimationEvent> events, WrapMode wrap = WrapMode::Once) {
        auto clip = SwingClip("Open", 0, 90, wrap);
        for (AnimationEvent& e : events) clip->AddEvent(std::move(e));
        player_->clips = {clip, SwingClip("Close", 90, 0)};
        player_->Play("Open");
    }

    GameObject* door_ = nullptr;
    ClipPlayer* player_ = nullptr;
    DoorSounds* sounds_ = nullptr;
    Lantern* lantern_ = nullptr;
};

TEST_F(AnimationEventTest, EventsFireOnTheStartFrameAndOnEveryLoop) {
    PlayWith({{0.5f, "SetLevel", 0.5}, {0.0f, "Knock"}}, WrapMode::Loop);
    Steps(1);
    EXPECT_EQ(sounds_->calls, Calls{"Knock"});
    // 135 frames in all bring the clip to 2.25 s: Knock falls at 0, 1 and 2 s, SetLevel at 0.5 and
    // 1.5 s.
    Steps(FramesFor(2.25) - 1);
    EXPECT_EQ(sounds_->calls, (Calls{"Knock", "SetLevel 0.5", "Knock", "SetLevel 0.5", "Knock"}));
}

TEST_F(AnimationEventTest, AnEventAtTheEndFiresOnceWhetherTheClipStopsOrHolds) {
    for (WrapMode wrap : {WrapMode::Once, WrapMode::Clamp}) {
        SCOPED_TRACE(static_cast<int>(wrap));
        sounds_->calls.clear();
        PlayWith({{1.0f, "Knock"}}, wrap);
        // 59 frames end one short of the event at 1 s. The 120 that follow show that holding the
        // last pose does not repeat it.
        Steps(59);
        EXPECT_TRUE(sounds_->calls.empty());
        Steps(120);
        EXPECT_EQ(sounds_->calls, Calls{"Knock"});
    }
}

TEST_F(AnimationEventTest, PlayedBackwardEventsFireAsThePlayheadPassesThemGoingBack) {
    PlayWith({{0.25f, "Knock"}, {0.75f, "SetLevel", 0.75}, {1.0f, "Say", std::string("end")}});
    Steps(FramesFor(0.5));
    sounds_->calls.clear();
    player_->PlayBackward("Open");
    Steps(FramesFor(0.5));
    EXPECT_EQ(sounds_->calls, Calls{"Knock"}) << "only what lies between 0.5 and the start";

    sounds_->calls.clear();
    // The clip has run back to its start and stopped, so this begins from the end and includes the
    // event at 1 s.
    player_->PlayBackward("Open");
    Steps(FramesFor(1.0) + 1);
    EXPECT_EQ(sounds_->calls, (Calls{"Say end", "SetLevel 0.75", "Knock"}));
}

TEST_F(AnimationEventTest, EachArgumentReachesTheOperationThatTakesIt) {
    LogLines log;
    // The events at 0 s suit their operations, and 3.0 passes as the whole number 3. Those at 0.1
    // s do not, and 2.5 is refused rather than rounded.
    PlayWith({{0.0f, "PlaySound", "door_creak"},
              {0.0f, "SetLevel", 0.75},
              {0.0f, "Repeat", 3.0},
              {0.0f, "Say", "who is there"},
              {0.0f, "Flicker", "an argument it does not take"},
              {0.1f, "Repeat", 2.5},
              {0.1f, "SetLevel", "loud"},
              {0.1f, "PlaySound", "bell"}});
    Steps(10);
    EXPECT_EQ(sounds_->calls,
              (Calls{"PlaySound door_creak", "SetLevel 0.75", "Repeat 3", "Say who is there"}));
    // An operation without parameters is still called; the argument is dropped.
    EXPECT_EQ(lantern_->calls, Calls{"Flicker"});
    EXPECT_EQ(log.Count("Repeat of DoorSounds takes a whole number, the event gives 2.5"), 1);
    EXPECT_EQ(log.Count("SetLevel of DoorSounds takes a number, the event gives a text"), 1);
    EXPECT_EQ(log.Count("PlaySound of DoorSounds takes an asset: no sound file bell.wav"), 1);
}

TEST_F(AnimationEventTest, MissingReceiverOrEmptyReferenceEndsOnlyThatCall) {
    LogLines log;
    PlayWith({{0.1f, "Slam"}, {0.2f, "Rattle"}, {0.3f, "Knock"}});
    Steps(30);
    EXPECT_EQ(log.Count("event Slam at 0.1 s of clip Open on /Door found no receiver"), 1);
    EXPECT_EQ(
        log.Count("missing reference: DoorSounds on /Door, field latch is empty; Rattle ended"), 1);
    // The other receiver of Rattle and the events after it still get theirs.
    EXPECT_EQ(lantern_->calls, Calls{"Rattle"});
    // The Rattle of DoorSounds ended at its empty latch, before the line that records it.
    EXPECT_EQ(sounds_->calls, Calls{"Knock"});
}

TEST_F(AnimationEventTest, AnEventMaySwitchThePlayerToAnotherClip) {
    // Play is taken by the clip player itself, so the clip is replaced while its own event is
    // being handled.
    PlayWith({{0.5f, "Play", "Close"}});
    Steps(31);
    EXPECT_FALSE(player_->IsPlaying("Open"));
    EXPECT_TRUE(player_->IsPlaying("Close"));
    Steps(61);
    EXPECT_FALSE(player_->IsPlaying());
    EXPECT_NEAR(Yaw(*door_->Find("Leaf")), 0.0f, 1e-3f);
}

}  // namespace
}  // namespace engine::test
