// The character and its head: walking (and running) where the move action and the view say,
// looking with the
// pitch held in its range, being placed by the story, stopped by the kinematic switch, frozen,
// and its footsteps.

#include <gtest/gtest.h>

#include "engine/audio/AudioSource.h"
#include "engine/player/EnableGameplayInput.h"
#include "engine/player/FootstepEffects.h"
#include "tests/engine/player/PlayerTestWorld.h"

namespace engine::test {
namespace {

// Drives a real player through fed input events, whole frames and direct calls, then reads the
// result back from the transform, velocity and camera. A stick position fed once stays in force
// over later frames until another is fed, so a test pushes, steps and measures. The world is
// declared before the controller because the controller's initialiser adds the player to it, and
// members are initialised in declaration order.
class CharacterControllerTest : public ::testing::Test {
  protected:
    void Push(glm::vec2 stick) {
        w_.input->Feed(GamepadAxisEvent{GamepadAxis::LeftX, stick.x});
        w_.input->Feed(GamepadAxisEvent{GamepadAxis::LeftY, stick.y});
    }
    // Positive y turns the view down and negative y up, which matches the sign of the head's
    // pitch.
    void Mouse(glm::vec2 pixels) { w_.input->Feed(MouseMotionEvent{{0, 0}, pixels}); }
    glm::vec3 At() const { return controller_->transform().position(); }
    CameraController& Camera() const { return *controller_->cameraController; }

    PlayerTestWorld w_;
    Ref<CharacterController> controller_ = &w_.AddPlayer(TwoRoomsLevel::RoomACentre(), 90);
};

TEST_F(CharacterControllerTest, TheCharacterWalksTheWayItFacesAtItsWalkSpeed) {
    // These frames let the character settle on the floor, so the distances below measure walking
    // alone.
    w_.Frames(5);
    ASSERT_TRUE(controller_->grounded());
    // Facing +x (a yaw of 90): the stick's forward walks along +x, its right along -z.
    Push({0, 1});
    // One second is 60 frames; at 2 m/s the character goes from x = -7 to about -5.
    w_.Frames(PlayerTestWorld::FramesFor(1));
    EXPECT_NEAR(At().x, -7 + 2.0f, 0.1f);
    EXPECT_NEAR(At().z, 0.0f, 1e-3f);
    EXPECT_NEAR(controller_->velocity().x, 2.0f, 1e-3f);
    Push({1, 0});
    w_.Frames(PlayerTestWorld::FramesFor(0.5));
    EXPECT_NEAR(At().z, -1.0f, 0.1f);
    Push({0, 0});
    w_.Frames(2);
    EXPECT_EQ(controller_->velocity(), glm::vec3(0.0f));
}

TEST_F(CharacterControllerTest, HoldingShiftOrClickingTheStickRunsAtTheRunSpeed) {
    // Set apart from the walking speed of 2, so the velocity alone tells which of the two is in
    // use.
    controller_->runSpeed = 3.5f;
    w_.Frames(5);
    w_.input->Feed(KeyEvent{Key::LeftShift, true});
    Push({0, 1});
    w_.Frames(PlayerTestWorld::FramesFor(1));
    EXPECT_NEAR(controller_->velocity().x, 3.5f, 1e-3f);
    w_.input->Feed(KeyEvent{Key::LeftShift, false});
    // The stick is still forward here, so letting go of the key drops the character to a walk, not
    // to a stop.
    w_.Frames(2);
    EXPECT_NEAR(controller_->velocity().x, 2.0f, 1e-3f);

    // The stick clicked runs on without being held, until it is let go to rest.
    w_.input->Feed(GamepadButtonEvent{GamepadButton::LeftStick, true});
    // Press and release are both fed before the next frame, so the run seen below cannot come from
    // a button still held.
    w_.input->Feed(GamepadButtonEvent{GamepadButton::LeftStick, false});
    w_.Frames(3);
    EXPECT_NEAR(controller_->velocity().x, 3.5f, 1e-3f);
    // The rest has to last through some frames to be noticed; the forward push after it then
    // starts as a walk.
    Push({0, 0});
    w_.Frames(2);
    Push({0, 1});
    w_.Frames(3);
    EXPECT_NEAR(controller_->velocity().x, 2.0f, 1e-3f);
}

TEST_F(CharacterControllerTest, LookTurnsTheBodyAndTiltsTheHeadWithinItsLimits) {
    // 0.1 degree a pixel: 300 pixels right is 30 degrees, 200 up is 20 degrees up.
    Mouse({300, -200});
    // The player was added with a yaw of 90, so 30 degrees more gives 120, shared by body and
    // camera.
    w_.Frames(1);
    EXPECT_NEAR(controller_->yaw(), 120.0f, 1e-3f);
    EXPECT_NEAR(controller_->transform().eulerAngles().y, 120.0f, 1e-3f);
    EXPECT_NEAR(Camera().pitch(), -20.0f, 1e-3f);
    EXPECT_NEAR(Camera().transform().eulerAngles().y, 120.0f, 1e-3f);
    // 5000 pixels ask for 500 degrees, far past the range, so the pitch lands exactly on the limit
    // and can be compared without a tolerance.
    Mouse({0, 5000});
    w_.Frames(1);
    EXPECT_EQ(Camera().pitch(), 80.0f);
    Mouse({0, -5000});
    w_.Frames(1);
    EXPECT_EQ(Camera().pitch(), -80.0f);
}

TEST_F(CharacterControllerTest, FrozenTheCharacterNeitherWalksNorLooksUntilFreedAgain) {
    w_.Frames(5);
    const glm::vec3 before = At();
    controller_->events().Raise(EnableGameplayInput{false});
    EXPECT_FALSE(controller_->gameplayInputEnabled());
    Push({0, 1});
    Mouse({300, 100});
    // The stick and mouse events do reach the input system; it is the character that must ignore
    // them.
    w_.Frames(PlayerTestWorld::FramesFor(1));
    EXPECT_EQ(At(), before);
    EXPECT_EQ(controller_->yaw(), 90.0f);
    EXPECT_EQ(Camera().pitch(), 0.0f);
    controller_->events().Raise(EnableGameplayInput{true});
    // The stick was never let go, so walking resumes without a new push. Half a second covers 1 m
    // along +x; had the 30 degrees of mouse motion been applied late, only about 0.87 m would be
    // covered, outside the tolerance.
    w_.Frames(PlayerTestWorld::FramesFor(0.5));
    EXPECT_NEAR(At().x, before.x + 1.0f, 0.1f);
}

TEST_F(CharacterControllerTest, PlacedByTheStoryItWalksOnFromThereAndTriggersSeeItArrive) {
    controller_->Teleport({0, 0, 0}, QuatFromEuler({10, 180, 0}));
    // The new position can be read at once, before a frame has run; the trigger's call is checked
    // only after stepping.
    EXPECT_EQ(At(), glm::vec3(0, 0, 0));
    EXPECT_NEAR(controller_->yaw(), 180.0f, 1e-3f);
    w_.Frames(2);
    EXPECT_EQ(w_.level->probe->calls, std::vector<std::string>{"enter Player"});

    // Moved by its transform, as a cut-scene might, it is taken up from there.
    controller_->transform().SetPosition({7, 0, 0});
    w_.Frames(2);
    // The probe's list keeps growing, so the earlier enter is still its first entry.
    EXPECT_EQ(w_.level->probe->calls, (std::vector<std::string>{"enter Player", "exit Player"}));
    Push({0, 1});
    // Setting the position left the yaw of 180 from the teleport in place, so half a second of
    // walking leads 1 m along -z.
    w_.Frames(PlayerTestWorld::FramesFor(0.5));
    EXPECT_NEAR(At().x, 7.0f, 1e-3f);
    EXPECT_NEAR(At().z, -1.0f, 0.1f) << "facing -z";
}

TEST_F(CharacterControllerTest, SwitchingTheKinematicManagerOffStopsWalkingAndFalling) {
    // Starting 2 m above the floor makes a fall visible as well as a walk.
    controller_->Teleport({-7, 2, 0}, QuatFromEuler({0, 90, 0}));
    auto* manager = controller_->GetComponent<KinematicObjectManager>();
    manager->SetEnabled(false);
    Push({0, 1});
    w_.Frames(PlayerTestWorld::FramesFor(1));
    EXPECT_EQ(At(), glm::vec3(-7, 2, 0));
    manager->SetEnabled(true);
    // The stick is still forward, so the same second shows both the landing and more than half a
    // metre of walking.
    w_.Frames(PlayerTestWorld::FramesFor(1));
    EXPECT_TRUE(controller_->grounded());
    EXPECT_NEAR(At().y, 0.0f, 0.05f);
    EXPECT_GT(At().x, -6.5f);
}

TEST_F(CharacterControllerTest, FootstepsSoundEveryStrideWhileWalkingAndNeverTheSameTwiceRunning) {
    GameObject& player = controller_->gameObject();
    auto* source = player.AddComponent<AudioSource>();
    // Keeps the source itself from adding an entry to the played list, which must hold footsteps
    // only.
    source->playOnAwake = false;
    auto* steps = player.AddComponent<FootstepEffects>();
    for (const char* name : {"step_a", "step_b", "step_c"})
        steps->footstepSounds.emplace_back(AudioClip::Silent(name, 0.2));
    steps->strideLength = 0.5f;
    w_.Frames(5);
    EXPECT_TRUE(w_.played.empty()) << "standing still";

    Push({0, 1});
    w_.Frames(PlayerTestWorld::FramesFor(2));
    // 4 m at 0.5 m a stride.
    EXPECT_NEAR(static_cast<int>(w_.played.size()), 8, 1);
    // Starts at the second entry because each sound is compared with the one before it.
    for (std::size_t i = 1; i < w_.played.size(); ++i) EXPECT_NE(w_.played[i], w_.played[i - 1]);

    steps->SetEnabled(false);
    // The count is taken after switching off, so any sound during the backward walk below would
    // raise it.
    const std::size_t heard = w_.played.size();
    Push({0, -1});
    w_.Frames(PlayerTestWorld::FramesFor(1));
    EXPECT_EQ(w_.played.size(), heard);
}

}  // namespace
}  // namespace engine::test
