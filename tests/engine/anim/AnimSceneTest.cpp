// Clips and controllers in scene files: a chest lid that opens by itself, and definitions or
// uses that keep a scene from loading, reported with the file and line.

#include <gtest/gtest.h>

#include "AnimTestSupport.h"

namespace engine::test {
namespace {

using Calls = std::vector<std::string>;

// Scenes are written as JSON into the test's content folder, loaded by name through the scene
// manager, and then judged by what the world holds. One test steps a good scene and reads the pose
// and the recorded calls. The other puts one mistake at a time into the same scene frame and
// expects a single error with its file and line. A good scene is loaded before those mistakes, so
// each failed load can be seen to leave it in place.
class AnimSceneTest : public AnimFixture {};

TEST_F(AnimSceneTest, AChestLidFromASceneFileOpensByItselfWithItsSound) {
    WriteScene("attic", R"({
  "assets": {"AnimationClip": {"LidOpen": {"length": 0.5, "wrap": "clamp",
    "tracks": [{"path": "Lid/Hinge", "property": "rotation", "interpolation": "smooth",
                "keys": [[0, [0, 0, 0]], [0.5, [-100, 0, 0]]]}],
    "events": [{"time": 0, "operation": "PlaySound", "argument": "door_creak"}]}}},
  "objects": [{"name": "Chest",
    "components": [{"type": "ClipPlayer", "clips": ["LidOpen"], "defaultClip": "LidOpen"}, {"type": "DoorSounds"}],
    "children": [{"name": "Lid", "children": [{"name": "Hinge"}]}]}]
})");
    ASSERT_TRUE(scenes_->LoadNow("attic"));
    // The first frame shows the clip's start and the 60 after it move it on by 1 s, twice the
    // clip's length, so the pose checked is the held one.
    Steps(1 + FramesFor(1.0));
    auto* player = world_.FindPath("/Chest")->GetComponent<ClipPlayer>();
    // A clamped clip counts as playing while it holds its last pose; with "once" this would be
    // false by now.
    EXPECT_TRUE(player->IsPlaying("LidOpen"));
    const glm::quat expected = QuatFromEuler({-100, 0, 0});
    // A quaternion and its negative are the same rotation, so the size of the dot product is
    // compared: 1 means equal, whichever sign came out.
    EXPECT_NEAR(std::abs(glm::dot(world_.FindPath("/Chest/Lid/Hinge")->transform().localRotation(),
                                  expected)),
                1.0f, 1e-5f);
    EXPECT_EQ(world_.FindPath("/Chest")->GetComponent<DoorSounds>()->calls,
              Calls{"PlaySound door_creak"});
}

// The 1-based line of the first line of `text` holding `marker`.
int LineOf(const std::string& text, const std::string& marker) {
    const std::size_t at = text.find(marker);
    return at == std::string::npos
               ? 0
               : 1 + static_cast<int>(std::count(text.begin(), text.begin() + at, '\n'));
}

TEST_F(AnimSceneTest, BadDefinitionsAndUsesAreReportedWithFileAndLineAndTheSceneDoesNotLoad) {
    struct Case {
        const char* what;
        const char* assets;
        const char* component;
        const char* marker;
        const char* message;
    };
    const char* const okClip =
        R"("Creak": {"length": 1, "events": [{"time": 0, "operation": "PlaySound", "argument": "door_creak"}]})";
    // The first two cases pair a broken definition with a harmless Lantern, so the error has to
    // point at the definition. The others point at the component's field, even where the fault
    // lies in an event of the clip it uses. Line breaks inside the fragments keep each marker off
    // the line its fragment starts on.
    const Case cases[] = {
        {"a clip that cannot be read", R"("AnimationClip": {
      "Creak": {"length": -1}})",
         R"({"type": "Lantern"})", "\"Creak\"",
         "AnimationClip Creak: length: give the clip's length in seconds, more than 0"},
        {"a controller that cannot be read", R"("AnimatorController": {
      "Gate": {"states": {"Shut": {}}, "entry": "Open"}})",
         R"({"type": "Lantern"})", "\"Gate\"",
         "AnimatorController Gate: entry: no state \"Open\"; the states are Shut"},
        {"a clip no scene defines", R"("AnimationClip": {})", R"({"type": "ClipPlayer",
        "clips": ["Creak"]})",
         "\"clips\"", "ClipPlayer.clips: no AnimationClip named \"Creak\""},
        {"an event naming a missing sound", R"("AnimationClip": {"Creak": {"length": 1,
      "events": [{"time": 0, "operation": "PlaySound", "argument": "bell"}]}})",
         R"({"type": "ClipPlayer",
        "clips": ["Creak"]})",
         "\"clips\"",
         "event PlaySound at 0 s of clip Creak: PlaySound of DoorSounds takes an asset: no sound "
         "file bell.wav"},
        {"an event giving a text to a number", R"("AnimationClip": {"Creak": {"length": 1,
      "events": [{"time": 0, "operation": "SetLevel", "argument": "loud"}]}})",
         R"({"type": "ClipPlayer",
        "clips": ["Creak"]})",
         "\"clips\"", "SetLevel of DoorSounds takes a number, the event gives a text"},
        {"a state naming a clip no scene defines",
         R"("AnimationClip": {)"
         "OK_CLIP"
         R"(},
      "AnimatorController": {"Gate": {"states": {"Opening": {"clip": "GateOpn"}}, "entry": "Opening"}})",
         R"({"type": "Animator",
        "controller": "Gate"})",
         "\"controller\"",
         "Animator.controller: state Opening: no AnimationClip named \"GateOpn\""},
    };
    // This scene has to be active before the bad ones are tried, or the last two checks of the
    // loop would have nothing to find.
    WriteScene("yard", R"({"objects": [{"name": "Well"}]})");
    ASSERT_TRUE(scenes_->LoadNow("yard"));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::string assets = c.assets;
        // Only the last case holds the placeholder, 7 characters long. Its clip is valid, so the
        // misspelt GateOpn is the one thing wrong.
        if (const std::size_t at = assets.find("OK_CLIP"); at != std::string::npos)
            assets.replace(at, 7, okClip);
        const std::string scene = std::string(R"({
  "assets": {)") + assets + R"(},
  "objects": [{"name": "Door", "components": [
      {"type": "DoorSounds"},
      )" + c.component + R"(]}]
})";
        // Each round overwrites the same file, and the stream closes within the call, so the load
        // reads this case's full text.
        WriteScene("bad", scene);
        QuietLog quiet;
        std::vector<ContentError> errors;
        EXPECT_FALSE(scenes_->LoadNow("bad", &errors));
        // Has to be fatal, since the checks below index errors[0].
        ASSERT_EQ(errors.size(), 1u) << (errors.empty() ? "" : errors[0].ToString());
        EXPECT_NE(errors[0].ToString().find(c.message), std::string::npos) << errors[0].ToString();
        EXPECT_TRUE(errors[0].file.ends_with("bad.json")) << errors[0].file;
        EXPECT_EQ(errors[0].line, LineOf(scene, c.marker)) << scene;
        EXPECT_EQ(scenes_->activeSceneName(), "yard");
        EXPECT_NE(world_.FindPath("/Well"), nullptr);
    }
}

}  // namespace
}  // namespace engine::test
