// Animators loaded from a scene file: a gate opened and closed by a parameter, with its sounds
// played by animation events, and a ghost's lunge from any state.

#include <gtest/gtest.h>

#include "AnimTestSupport.h"
#include "engine/anim/Animator.h"

namespace engine::test {
namespace {

using Calls = std::vector<std::string>;

// One scene holds a gate and a ghost, each with an animator, a receiver of events and a leaf to
// move. Tests set a parameter and step the world; the animator then picks a transition, the new
// state plays its clip, and the clip's events reach DoorSounds on the same object. State names,
// the leaf's yaw and the recorded calls show the result.
constexpr const char* kYard = R"({
  "assets": {
    "AnimationClip": {
      "GateOpen": {"length": 1,
        "tracks": [{"path": "Leaf", "property": "rotation", "keys": [[0, [0, 0, 0]], [1, [0, 90, 0]]]}],
        "events": [{"time": 0, "operation": "PlaySound", "argument": "gate_creak"},
                   {"time": 1, "operation": "PlaySound", "argument": "gate_latch"}]},
      "GateClose": {"length": 1,
        "tracks": [{"path": "Leaf", "property": "rotation", "keys": [[0, [0, 90, 0]], [1, [0, 0, 0]]]}],
        "events": [{"time": 1, "operation": "PlaySound", "argument": "gate_latch"}]},
      "Lunge": {"length": 0.5,
        "tracks": [{"path": "Leaf", "property": "position", "keys": [[0, [0, 0, 0]], [0.5, [0, 0, 1]]]}],
        "events": [{"time": 0, "operation": "Knock"}]}
    },
    "AnimatorController": {
      "Gate": {
        "parameters": {"Open": false},
        "entry": "Shut",
        "states": {"Shut": {}, "Opening": {"clip": "GateOpen"}, "Closing": {"clip": "GateClose"}},
        "transitions": [
          {"from": "Shut", "to": "Opening", "conditions": {"Open": true}},
          {"from": "Opening", "to": "Closing", "conditions": {"Open": false}, "fade": 0.25},
          {"from": "Closing", "to": "Opening", "conditions": {"Open": true}, "fade": 0.25}
        ]
      },
      "Ghost": {
        "parameters": {"Lunge": false},
        "entry": "Idle",
        "states": {"Idle": {}, "Lunge": {"clip": "Lunge"}},
        "transitions": [
          {"from": "any", "to": "Lunge", "conditions": {"Lunge": true}},
          {"from": "Lunge", "to": "Idle", "conditions": {"Lunge": false}, "afterClipEnds": true}
        ]
      }
    }
  },
  "objects": [
    {"name": "Gate", "components": [{"type": "Animator", "controller": "Gate"}, {"type": "DoorSounds"}],
     "children": [{"name": "Leaf"}]},
    {"name": "Ghost", "components": [{"type": "Animator", "controller": "Ghost"}, {"type": "DoorSounds"}],
     "children": [{"name": "Leaf"}]}
  ]
})";

class AnimatorTest : public AnimFixture {
  protected:
    void SetUp() override {
        // The base set-up creates the scenes folder and the scene manager, so it has to run before
        // the scene is written and loaded.
        AnimFixture::SetUp();
        WriteScene("yard", kYard);
        // A fatal failure here keeps the test body from running, so no test uses the pointers that
        // would still be null.
        ASSERT_TRUE(scenes_->LoadNow("yard"));
        gate_ = world_.FindPath("/Gate")->GetComponent<Animator>();
        gateSounds_ = world_.FindPath("/Gate")->GetComponent<DoorSounds>();
        gateLeaf_ = world_.FindPath("/Gate/Leaf");
        ghost_ = world_.FindPath("/Ghost")->GetComponent<Animator>();
        ghostSounds_ = world_.FindPath("/Ghost")->GetComponent<DoorSounds>();
    }

    Animator* gate_ = nullptr;
    DoorSounds* gateSounds_ = nullptr;
    GameObject* gateLeaf_ = nullptr;
    Animator* ghost_ = nullptr;
    DoorSounds* ghostSounds_ = nullptr;
};

TEST_F(AnimatorTest, OpenPlaysTheOpeningStateOnceWithItsSoundsAndClosedPlaysClosing) {
    Steps(1);
    EXPECT_EQ(gate_->currentStateName(), "Shut");
    EXPECT_FALSE(gate_->GetBool("Open"));

    // The parameter changes at once, but the state follows only on the next step.
    gate_->SetBool("Open", true);
    EXPECT_TRUE(gate_->GetBool("Open"));
    Steps(1);
    EXPECT_EQ(gate_->currentStateName(), "Opening");
    EXPECT_EQ(gateSounds_->calls, Calls{"PlaySound gate_creak"});
    // Twice the clip's length: with Open still true the gate stays in Opening at its last pose,
    // and the latch sounds once.
    Steps(FramesFor(2.0));
    EXPECT_EQ(gate_->currentStateName(), "Opening");
    EXPECT_NEAR(Yaw(*gateLeaf_), 90.0f, 1e-3f);
    EXPECT_EQ(gateSounds_->calls, (Calls{"PlaySound gate_creak", "PlaySound gate_latch"}));

    gate_->SetBool("Open", false);
    // The state's name changes as the fade begins, not 0.25 s later when it is over.
    Steps(1);
    EXPECT_EQ(gate_->currentStateName(), "Closing");
    Steps(FramesFor(2.0));
    EXPECT_NEAR(Yaw(*gateLeaf_), 0.0f, 1e-3f);
    // The second latch comes from GateClose, which has no creak at its start.
    EXPECT_EQ(gateSounds_->calls,
              (Calls{"PlaySound gate_creak", "PlaySound gate_latch", "PlaySound gate_latch"}));
}

TEST_F(AnimatorTest, SwitchedOffAnimatorFreezesThePoseAndGoesOnWhenSwitchedOn) {
    gate_->SetBool("Open", true);
    // One frame enters the state at the clip's start; 30 more are 0.5 s, half of the 90 degrees.
    Steps(1 + 30);
    ASSERT_NEAR(Yaw(*gateLeaf_), 45.0f, 1e-3f);

    gate_->SetEnabled(false);
    // While the animator is off the parameter is stored but no transition is taken, so the state
    // stays Opening.
    gate_->SetBool("Open", false);
    Steps(60);
    EXPECT_FLOAT_EQ(Yaw(*gateLeaf_), 45.0f);
    EXPECT_EQ(gate_->currentStateName(), "Opening");

    // Has to come before switching on, or the next step would find Open false and move to Closing.
    gate_->SetBool("Open", true);
    gate_->SetEnabled(true);
    // 15 frames add 0.25 s, or 22.5 degrees, to the 45 held. The pause is not caught up, and the
    // creak is not played again.
    Steps(15);
    EXPECT_EQ(gate_->currentStateName(), "Opening");
    EXPECT_NEAR(Yaw(*gateLeaf_), 67.5f, 1e-3f);
    EXPECT_EQ(gateSounds_->calls, Calls{"PlaySound gate_creak"});
}

TEST_F(AnimatorTest, ATransitionFiresOncePerChangeAndCanWaitForTheClipsEnd) {
    ghost_->SetBool("Lunge", true);
    Steps(FramesFor(2.0));
    // The transition from any state does not fire again into the state it is already in.
    EXPECT_EQ(ghost_->currentStateName(), "Lunge");
    EXPECT_EQ(ghostSounds_->calls, Calls{"Knock"});

    ghost_->SetBool("Lunge", false);
    // The lunge clip ended long ago, so the wait is already met and one frame is enough.
    Steps(1);
    EXPECT_EQ(ghost_->currentStateName(), "Idle");

    ghost_->SetBool("Lunge", true);
    Steps(1);
    // Cleared just after entry, with the 0.5 s clip still to run: 0.25 s later the ghost is still
    // lunging, and after 0.3 s more the clip has ended and it goes idle.
    ghost_->SetBool("Lunge", false);
    EXPECT_EQ(ghostSounds_->calls, (Calls{"Knock", "Knock"}));
    Steps(FramesFor(0.25));
    EXPECT_EQ(ghost_->currentStateName(), "Lunge");
    Steps(FramesFor(0.3));
    EXPECT_EQ(ghost_->currentStateName(), "Idle");
}

TEST_F(AnimatorTest, UnknownParametersAreReportedAndReadFalse) {
    LogLines log;
    ghost_->SetBool("Scream", true);
    EXPECT_FALSE(ghost_->GetBool("Scream"));
    // Setting and reading each report the unknown name, which makes two lines.
    EXPECT_EQ(log.Count("Animator on /Ghost: no parameter \"Scream\" in its controller"), 2);
    Steps(1);
    EXPECT_EQ(ghost_->currentStateName(), "Idle");
}

}  // namespace
}  // namespace engine::test
