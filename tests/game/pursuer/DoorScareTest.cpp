// The door that slams and the scare behind it, on the game's own prefabs: the slam and the time
// the door is out of use, the scare's steps and its whole length, what it does only once, and a
// pause holding every wait.

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

#include <glm/gtc/quaternion.hpp>

#include "EpisodeParts.h"
#include "GameFixture.h"
#include "engine/anim/ClipPlayer.h"
#include "engine/audio/AudioSource.h"
#include "engine/player/CharacterController.h"
#include "engine/render/ScreenEffect.h"
#include "engine/ui/UiSystem.h"
#include "game/interactables/Doors.h"
#include "game/pursuer/doorClosef.h"

namespace game::test {
namespace {

// A door 3 m ahead of the player, the scare's volume 1.5 m before it, what the scare shows, and
// the second note it opens at its end.
std::string Scene() {
    // The first literal is made a std::string so that the + signs after it join text. The page and
    // the note are wired to each other: Docs2 names the page and its close button, and that
    // button, not interactable at the start, calls PageOFF on the note. The overlay serves the
    // scare twice, as groupScrim and as noiseEffect.
    return std::string(R"({"objects": [
    {"name": "Floor", "position": [0, -0.5, 0], "scale": [20, 1, 20], "components": [{"type": "BoxCollider"}]},
    {"prefab": "hud", "name": "HUD"},)") +
           kPlayerWithPause + "," + kPauseMenu + R"(,
    {"prefab": "door", "name": "Door", "position": [0, 0, 3]},
    {"prefab": "eyelids", "name": "Eyelids"},
    {"prefab": "eyes_demo", "name": "Eyes demo"},
    {"prefab": "scream_overlay", "name": "Scream overlay"},
    {"prefab": "screamer", "name": "Screamer"},
    {"name": "Aftermath", "active": false},
    {"prefab": "note", "name": "Note 2", "position": [4, 0.9, 1], "components": [{"type": "Docs2",
      "itemName": "note", "textDoc": "/Page 2/Sheet/Text", "canvasDocs": "/Page 2", "pageSound": "page_turn",
      "crosshair": "/HUD/Crosshair", "ButtonClosed2": "/Page 2/Close", "buttonInteract": "/HUD/Interact button"}]},
    {"prefab": "note_page", "name": "Page 2", "set": {"Close": {"Button": {"interactable": false,
      "onClick": [{"target": "/Note 2", "component": "Docs2", "operation": "PageOFF"}]}}}},
    {"prefab": "door_scare", "name": "Door scare", "position": [0, 0, 1.5],
     "set": {".": {"doorClosef": {"door": "/Door", "scrimer": "/Screamer", "groupScrim": "/Scream overlay",
       "imageOne": "/Eyelids/Top", "imageTwo": "/Eyelids/Bottom", "dc2": "/Aftermath", "doc": "/Note 2",
       "canvasEyesDemo": "/Eyes demo", "disableOnScrim": ["/HUD/Crosshair"],
       "buttonInteract": "/HUD/Interact button", "noiseEffect": "/Scream overlay"}}}}
]})";
}

class DoorScare : public GameFixture {
  protected:
    void SetUp() override {
        GameFixture::SetUp();
        UseContentPrefabs(kEpisodePrefabs);
        UseContentPrefabs(
            {"eyelids", "eyes_demo", "scream_overlay", "ghost", "screamer", "door_scare"});
        WriteScene("scare", Scene());
        Reload();
    }

    Doors& door() { return *Object("/Door").GetComponent<Doors>(); }
    engine::GameObject* scare() { return world().FindPath("/Door scare"); }
    engine::CharacterController& player() {
        return *Object("/Player").GetComponent<engine::CharacterController>();
    }
    // The scene afresh, the player just out of the scare's volume.
    void Reload() {
        Load("scare");
        noteOpenings.clear();
        noteShown = false;
        Frames(2);
        Away();
    }
    // The moments the second note opened, as the player sees them.
    std::vector<double> noteOpenings;
    bool noteShown = false;
    // Hides the fixture's Frames and steps one frame at a time, so that waits made from this class
    // notice the page when it appears. An opening is the change from hidden to shown; a missing
    // page counts as hidden.
    void Frames(int count) {
        for (int i = 0; i < count; ++i) {
            GameFixture::Frames(1);
            engine::GameObject* page = world().FindPath("/Page 2");
            const bool shown = page && page->activeSelf();
            if (shown && !noteShown) noteOpenings.push_back(Now());
            noteShown = shown;
        }
    }
    // Redefined so that it goes through the Frames above. It counts frames, not game time, so it
    // runs on while the clock is stopped; the 0.5 rounds to the nearest frame, as 1.5 s gives 90.
    void Seconds(double seconds) { Frames(static_cast<int>(seconds * 60.0 + 0.5)); }
    double Now() { return world().time().time; }
    // The first note switching the scare on.
    void Arm() {
        Object("/Door scare").SetActive(true);
        Frames(1);
    }
    void Teleport(float z) {
        player().Teleport({0.0f, 0.05f, z}, glm::quat(1, 0, 0, 0));
        Frames(2);
    }
    // Into the scare's volume, 1.5 m before the door, and back out of it.
    void Through() { Teleport(1.5f); }
    void Away() { Teleport(-1.0f); }
    bool LeafMoving() {
        return Object("/Door/Hinge").GetComponent<engine::ClipPlayer>()->IsPlaying();
    }
    void OpenDoor() {
        ASSERT_TRUE(door().CanInteract(Object("/Player")));
        door().Interact(Object("/Player"));
    }
    double DoorClosedLength() { return door().doorClosed->Length(); }
    // Runs through the slam; the moment the door can be used again.
    double RunUntilEnabled() {
        // Two waits with limits: up to 60 frames for the door to go out of use, then up to 300 for
        // it to come back. The check after each loop tells a state that was reached from a limit
        // that ran out.
        for (int i = 0; i < 60 && door().enabled(); ++i) Frames(1);
        EXPECT_FALSE(door().enabled()) << "out of use while it slams";
        for (int i = 0; i < 300 && !door().enabled(); ++i) Frames(1);
        EXPECT_TRUE(door().enabled());
        return Now();
    }

    // Frames until `done`, at most `limit` seconds; the moment each watched state first held.
    std::map<std::string, double> Watch(const std::map<std::string, std::function<bool()>>& watched,
                                        const std::function<bool()>& done, double limit) {
        // A state is stamped after the frame in which it first held and is not evaluated again.
        // One that never held has no entry, so at() on its name throws and fails the test.
        std::map<std::string, double> seen;
        for (int i = 0; i < static_cast<int>(limit / kFrame) && !done(); ++i) {
            Frames(1);
            for (const auto& [name, holds] : watched)
                if (!seen.contains(name) && holds()) seen[name] = Now();
        }
        return seen;
    }
};

TEST_F(DoorScare, WalkingThroughSlamsAnOpenDoorAndKeepsAnyDoorOutOfUseWhileItSlams) {
    for (const bool open : {true, false}) {
        SCOPED_TRACE(open ? "the door stood open" : "the door was shut");
        Reload();
        if (open) {
            OpenDoor();
            // The opening swing has to finish first, or LeafMoving could be true below without any
            // slam.
            Seconds(1.5);
        }
        Arm();
        Through();
        EXPECT_FALSE(door().open);
        EXPECT_EQ(LeafMoving(), open) << "only an open door swings shut";
        EXPECT_TRUE(door().useSendMessage);
        EXPECT_EQ(door().sendMessageType, Doors::SendMessageType::Open);
        EXPECT_EQ(door().sendMessageForOpen, "ScrimerActivated");
        EXPECT_EQ(door().sendMessageGameObject.get(), scare());
        // Teleport ran two frames and the entry is counted from the end of the first, hence one
        // frame back. With a closing sound of 1 s the door would be due back 0.1 + 1 + 0.4 = 1.5 s
        // later.
        const double entered = Now() - kFrame;
        const double back = RunUntilEnabled();
        EXPECT_NEAR(back - entered, 0.1 + DoorClosedLength() + 0.4, 2 * kFrame);
    }
}

TEST_F(DoorScare, WithoutTheFirstNoteOrOnASecondPassTheVolumeDoesNothing) {
    Through();
    EXPECT_FALSE(door().useSendMessage) << "not armed yet";
    Away();
    Arm();
    Through();
    RunUntilEnabled();
    OpenDoor();
    Seconds(1.5);
    Away();
    Through();
    EXPECT_TRUE(door().open) << "walking through again slams nothing";
    EXPECT_TRUE(door().enabled());
}

TEST_F(DoorScare, ReopeningTheDoorPlaysTheScareStepByStepAndOpensTheSecondNoteAtItsEnd) {
    Arm();
    Through();
    RunUntilEnabled();
    auto& sound = *Object("/Door scare").GetComponent<engine::AudioSource>();
    const doorClosef& s = *Object("/Door scare").GetComponent<doorClosef>();
    // The lengths are copied now because the clips are reached through the scare, which is gone by
    // the time the expectations are worked out.
    const double first = s.aud->Length(), second = s.aud2->Length();
    auto lids = [this] { return Object("/Eyelids/Top").transform().localScale().y; };
    // The references sound and s lead to components of the scare, which is gone at its end; Watch
    // skips names already seen, so their two conditions are no longer run by then. "She is gone"
    // also asks for lids past their resting size, since the screamer is hidden before the scare
    // too.
    const std::map<std::string, std::function<bool()>> watched = {
        {"first sound", [&] { return sound.IsPlaying() && sound.clip == s.aud; }},
        {"second sound", [&] { return sound.IsPlaying() && sound.clip == s.aud2; }},
        {"she shows", [&] { return Object("/Screamer").activeSelf(); }},
        {"frozen", [&] { return !player().gameplayInputEnabled(); }},
        {"lids shut", [&] { return lids() > 2.29f; }},
        {"she is gone", [&] { return Object("/Screamer").activeSelf() == false && lids() > 1.0f; }},
        {"freed",
         [&] {
             // The lids, the input and the crosshair can be in this state before the scare as
             // well, so the missing eyes demo is what keeps the condition from holding at once.
             return lids() == 1.0f && player().gameplayInputEnabled() &&
                    Object("/HUD/Crosshair").activeSelf() && !world().FindPath("/Eyes demo");
         }},
        {"aftermath", [&] { return Object("/Aftermath").activeSelf(); }},
        {"note", [&] { return !noteOpenings.empty(); }},
    };
    OpenDoor();
    const double doorOpened = Now();
    const auto seen = Watch(
        watched, [&] { return scare() == nullptr; }, 30);

    // Counted from the opening: a 1 s wait, then both sounds. With clips of 2 s and 3 s she would
    // show at 6 s and be gone at 7.5, the player would be freed at 9.5 and the note would open at
    // 19.5.
    const double scream = 1 + first + second;
    EXPECT_NEAR(seen.at("first sound") - doorOpened, 1.0, 2 * kFrame);
    EXPECT_NEAR(seen.at("second sound") - doorOpened, 1 + first, 2 * kFrame);
    EXPECT_NEAR(seen.at("she shows") - doorOpened, scream, 2 * kFrame);
    EXPECT_NEAR(seen.at("frozen") - doorOpened, scream, 2 * kFrame);
    EXPECT_NEAR(seen.at("she is gone") - doorOpened, scream + 1.5, 2 * kFrame);
    EXPECT_NEAR(seen.at("lids shut") - doorOpened, scream + 1.5 + 0.2, 3 * kFrame);
    EXPECT_NEAR(seen.at("freed") - seen.at("frozen"), 3.5, 2 * kFrame) << "frozen for 3.5 s";
    EXPECT_NEAR(seen.at("aftermath") - doorOpened, scream + 3.5, 2 * kFrame);
    EXPECT_NEAR(seen.at("note") - doorOpened, scream + 13.5, 3 * kFrame) << "the whole scare";
    EXPECT_EQ(noteOpenings.size(), 1u);
    EXPECT_FALSE(Object("/Scream overlay").activeSelf());
    EXPECT_FALSE(Object("/Scream overlay").GetComponent<engine::NoiseAndScratches>()->enabled());
    EXPECT_TRUE(Object("/Page 2").activeSelf()) << "the note is open";

    std::vector<nlohmann::ordered_json> shown;
    // Dialog events marked hidden are left out, so that the count below is of lines shown.
    for (auto& line : world().events().Find("dialog"))
        if (!line.contains("hidden")) shown.push_back(line);
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0]["text"],
              "If she comes for you, close your eyes at once. Never look at her.");
    EXPECT_EQ(shown[0]["seconds"], 10.0);
    // Shown 3.5 s after the scream for 10 s, the line is due to run out at 13.5, just as the note
    // opens.
    EXPECT_NEAR(shown[0]["t"].get<double>() - doorOpened, scream + 3.5, 2 * kFrame);
}

TEST_F(DoorScare, OpeningAndShuttingTheDoorAgainStartsTheScareOnlyOnce) {
    Arm();
    Through();
    RunUntilEnabled();
    int shows = 0;
    bool showing = false;
    auto count = [&] {
        const bool now = Object("/Screamer").activeSelf();
        if (now && !showing) ++shows;
        showing = now;
    };
    OpenDoor();
    EXPECT_FALSE(door().useSendMessage) << "the door reports its first opening only";
    // Four rounds of 90 frames try the door every 1.5 s for 6 s; when it may not be used, the
    // round passes without a change.
    for (int round = 0; round < 4; ++round) {
        for (int i = 0; i < 90; ++i) {
            Frames(1);
            count();
        }
        if (door().CanInteract(Object("/Player"))) door().Interact(Object("/Player"));
    }
    // Nothing is watched here: Watch is used for its loop, and count runs in the done condition,
    // which is called before each frame.
    Watch(
        {},
        [&] {
            count();
            return scare() == nullptr;
        },
        30);
    EXPECT_EQ(shows, 1);
    EXPECT_EQ(noteOpenings.size(), 1u);
    EXPECT_EQ(world().time().timeScale, 0.0) << "the note is open";
    EXPECT_EQ(runtime_->ui().Click(Object("/Page 2/Close")), "");
    Frames(2);
    EXPECT_EQ(world().time().timeScale, 1.0);
    Away();
    Through();
    Seconds(20);
    EXPECT_TRUE(door().enabled()) << "walking through again slams nothing";
    EXPECT_EQ(noteOpenings.size(), 1u) << "once a scene";
}

TEST_F(DoorScare, APauseHoldsEveryWaitOfTheScare) {
    Arm();
    Through();
    RunUntilEnabled();
    OpenDoor();
    const double doorOpened = Now();
    // Three seconds in, the scare has begun but its note is not yet due, so the pause falls inside
    // its waits.
    Seconds(3);
    world().SetTimeScale(0.0);
    // At time scale 0 these frames leave game time where it is, so none of the 30 s may enter the
    // difference taken at the end.
    Seconds(30);
    EXPECT_TRUE(noteOpenings.empty());
    world().SetTimeScale(1.0);
    const doorClosef& s = *Object("/Door scare").GetComponent<doorClosef>();
    // The last four terms are the waits after she appears: 1.5 + 1 + 1 + 10 = 13.5 s, as in the
    // step-by-step test.
    const double total = 1 + s.aud->Length() + s.aud2->Length() + 1.5 + 1 + 1 + 10;
    Watch(
        {}, [&] { return !noteOpenings.empty(); }, 30);
    ASSERT_EQ(noteOpenings.size(), 1u);
    EXPECT_NEAR(noteOpenings[0] - doorOpened, total, 3 * kFrame)
        << "in game time, as if never paused";
}

}  // namespace
}  // namespace game::test
