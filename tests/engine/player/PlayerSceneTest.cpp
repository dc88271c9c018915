// The player as a scene file gives it: every component and field read, the head and the body
// finding each other, footstep sounds by name.

#include <gtest/gtest.h>

#include <fstream>

#include "engine/audio/AudioSource.h"
#include "engine/player/FootstepEffects.h"
#include "tests/engine/player/PlayerTestWorld.h"

namespace engine::test {
namespace {

// Writes a scene as JSON into the test's own folder, loads it through the scene manager and
// compares the resulting components with the values in the text. Links between components are
// checked too, both the one the scene names and those it leaves to be found. The world must be
// built first, since its constructor empties the folder and creates the scenes directory.
TEST(PlayerSceneTest, ThePlayerIsReadFromASceneFileWithEveryField) {
    PlayerTestWorld w;
    // The stream is a temporary, so it is flushed and closed at the end of this statement, before
    // the scene is loaded.
    std::ofstream(w.folder() / "scenes" / "porch.json") << R"({
  "assets": {"AudioClip": {"step_wood": {"seconds": 0.3}, "step_wood2": {"seconds": 0.3}}},
  "objects": [
  {"name": "Floor", "position": [0, -0.1, 0],
   "components": [{"type": "BoxCollider", "size": [10, 0.2, 10]}]},
  {"name": "Player", "tag": "Player", "layer": 31, "position": [1, 0, 2], "components": [
    {"type": "CharacterController", "walkSpeed": 1.5, "radius": 0.25, "height": 1.7,
     "stepHeight": 0.25, "slopeLimit": 40, "cameraController": "Head"},
    {"type": "KinematicObjectManager"},
    {"type": "InteractionAbility", "reach": 2.5},
    {"type": "AudioSource", "playOnAwake": false},
    {"type": "FootstepEffects", "footstepSounds": ["step_wood", "step_wood2"],
     "strideLength": 0.6}],
   "children": [{"name": "Head", "position": [0, 1.5, 0], "components": [
     {"type": "CameraController", "minPitch": -70, "maxPitch": 60}]}]}
]})";
    ASSERT_TRUE(w.scenes().LoadNow("porch"));
    w.Frames(2);

    GameObject& o = *w.world.FindPath("/Player");
    const auto* controller = o.GetComponent<CharacterController>();
    EXPECT_EQ(controller->walkSpeed, 1.5f);
    EXPECT_EQ(controller->radius, 0.25f);
    EXPECT_EQ(controller->height, 1.7f);
    EXPECT_EQ(controller->stepHeight, 0.25f);
    EXPECT_EQ(controller->slopeLimit, 40.0f);
    // The floor box is centred at y = -0.1 and 0.2 thick, so its top is at 0, the height the
    // player starts from.
    EXPECT_TRUE(controller->grounded());
    const auto* head = w.world.FindPath("/Player/Head")->GetComponent<CameraController>();
    EXPECT_EQ(controller->cameraController.get(), head);
    // The scene names the head on the controller but gives the head no character; this link is
    // made without being written down.
    EXPECT_EQ(head->character.get(), controller);
    EXPECT_EQ(head->minPitch, -70.0f);
    EXPECT_EQ(head->maxPitch, 60.0f);
    EXPECT_EQ(o.GetComponent<InteractionAbility>()->reach, 2.5f);
    const auto* steps = o.GetComponent<FootstepEffects>();
    // Stops the test here if a sound is missing, since the next line indexes the second one.
    ASSERT_EQ(steps->footstepSounds.size(), 2u);
    EXPECT_EQ(steps->footstepSounds[1]->Length(), 0.3);
    EXPECT_EQ(steps->strideLength, 0.6f);
    // No source is named in the scene either; the footsteps take the one on their own object.
    EXPECT_EQ(steps->source.get(), o.GetComponent<AudioSource>());
}

}  // namespace
}  // namespace engine::test
