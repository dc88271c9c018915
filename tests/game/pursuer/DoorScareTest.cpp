// The door that slams and the scare behind it, on the game's own prefabs: the slam and the time
// the door is out of use, the scare's steps and its whole length, what it does only once, and a
// pause holding every wait.

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

#include <glm/gtc/quaternion.hpp>

#include "GameFixture.h"
#include "engine/anim/ClipPlayer.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/TypeRegistry.h"
#include "engine/player/CharacterController.h"
#include "engine/render/ScreenEffect.h"
#include "game/interactables/Doors.h"
#include "game/pursuer/doorClosef.h"

namespace game::test {
namespace {

// Stands in for the second note: it counts the times it is opened.
class NoteProbe : public engine::Component {
  public:
    void PageON() { opened.push_back(world().time().time); }
    std::vector<double> opened;
};

// The player 3 m before a door, the scare's volume 1.5 m before it, and what the scare shows.
constexpr const char* kScene = R"({"objects": [
    {"name": "Floor", "position": [0, -0.5, 0], "scale": [20, 1, 20], "components": [{"type": "BoxCollider"}]},
    {"prefab": "player", "name": "Player", "position": [0, 0.05, -3]},
    {"prefab": "hud", "name": "HUD"},
    {"prefab": "door", "name": "Door"},
    {"prefab": "eyelids", "name": "Eyelids"},
    {"prefab": "eyes_demo", "name": "Eyes demo"},
    {"prefab": "scream_overlay", "name": "Scream overlay"},
    {"prefab": "screamer", "name": "Screamer"},
    {"name": "Aftermath", "active": false},
    {"name": "Note", "components": [{"type": "NoteProbe"}]},
    {"prefab": "door_scare", "name": "Door scare", "position": [0, 0, -1.5],
     "set": {".": {"doorClosef": {"door": "/Door", "scrimer": "/Screamer", "groupScrim": "/Scream overlay",
       "imageOne": "/Eyelids/Top", "imageTwo": "/Eyelids/Bottom", "dc2": "/Aftermath", "doc": "/Note",
       "canvasEyesDemo": "/Eyes demo", "disableOnScrim": ["/HUD/Crosshair"],
       "buttonInteract": "/HUD/Interact button", "noiseEffect": "/Scream overlay"}}}}
]})";

class DoorScare : public GameFixture {
  protected:
    void SetUp() override {
        GameFixture::SetUp();
        static const bool registered = [] {
            engine::TypeRegistry::Get()
                .Class<NoteProbe>("NoteProbe")
                .Op("PageON", &NoteProbe::PageON);
            return true;
        }();
        (void)registered;
        UseContentPrefabs({"player", "hud", "door", "eyelids", "eyes_demo", "scream_overlay",
                           "ghost", "screamer", "door_scare"});
        WriteScene("scare", kScene);
        Load("scare");
        Frames(2);
    }

    Doors& door() { return *Object("/Door").GetComponent<Doors>(); }
    engine::GameObject* scare() { return world().FindPath("/Door scare"); }
    engine::CharacterController& player() {
        return *Object("/Player").GetComponent<engine::CharacterController>();
    }
    NoteProbe& note() { return *Object("/Note").GetComponent<NoteProbe>(); }
    double Now() { return world().time().time; }
    // The first note switching the scare on.
    void Arm() {
        Object("/Door scare").SetActive(true);
        Frames(1);
    }
    void WalkTo(float z) {
        player().Teleport({0.0f, 0.05f, z}, glm::quat(1, 0, 0, 0));
        Frames(2);
    }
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
        for (int i = 0; i < 60 && door().enabled(); ++i) Frames(1);
        EXPECT_FALSE(door().enabled()) << "out of use while it slams";
        for (int i = 0; i < 300 && !door().enabled(); ++i) Frames(1);
        EXPECT_TRUE(door().enabled());
        return Now();
    }

    // Frames until `done`, at most `limit` seconds; the moment each watched state first held.
    std::map<std::string, double> Watch(const std::map<std::string, std::function<bool()>>& watched,
                                        const std::function<bool()>& done, double limit) {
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
        Load("scare");
        Frames(2);
        if (open) {
            OpenDoor();
            Seconds(1.5);
        }
        Arm();
        WalkTo(-1.5);
        EXPECT_FALSE(door().open);
        EXPECT_EQ(LeafMoving(), open) << "only an open door swings shut";
        EXPECT_TRUE(door().useSendMessage);
        EXPECT_EQ(door().sendMessageType, Doors::SendMessageType::Open);
        EXPECT_EQ(door().sendMessageForOpen, "ScrimerActivated");
        EXPECT_EQ(door().sendMessageGameObject.get(), scare());
        const double entered = Now() - kFrame;
        const double back = RunUntilEnabled();
        EXPECT_NEAR(back - entered, 0.1 + DoorClosedLength() + 0.4, 2 * kFrame);
    }
}

TEST_F(DoorScare, WithoutTheFirstNoteOrOnASecondPassTheVolumeDoesNothing) {
    WalkTo(-1.5);
    EXPECT_FALSE(door().useSendMessage) << "not armed yet";
    WalkTo(-3);
    Arm();
    WalkTo(-1.5);
    RunUntilEnabled();
    OpenDoor();
    Seconds(1.5);
    WalkTo(-3);
    WalkTo(-1.5);
    EXPECT_TRUE(door().open) << "walking through again slams nothing";
    EXPECT_TRUE(door().enabled());
}

TEST_F(DoorScare, ReopeningTheDoorPlaysTheScareStepByStepAndOpensTheSecondNoteAtItsEnd) {
    Arm();
    WalkTo(-1.5);
    RunUntilEnabled();
    auto& sound = *Object("/Door scare").GetComponent<engine::AudioSource>();
    const doorClosef& s = *Object("/Door scare").GetComponent<doorClosef>();
    const double first = s.aud->Length(), second = s.aud2->Length();
    auto lids = [this] { return Object("/Eyelids/Top").transform().localScale().y; };
    const std::map<std::string, std::function<bool()>> watched = {
        {"first sound", [&] { return sound.IsPlaying() && sound.clip == s.aud; }},
        {"second sound", [&] { return sound.IsPlaying() && sound.clip == s.aud2; }},
        {"she shows", [&] { return Object("/Screamer").activeSelf(); }},
        {"frozen", [&] { return !player().gameplayInputEnabled(); }},
        {"lids shut", [&] { return lids() > 2.29f; }},
        {"she is gone", [&] { return Object("/Screamer").activeSelf() == false && lids() > 1.0f; }},
        {"freed",
         [&] {
             return lids() == 1.0f && player().gameplayInputEnabled() &&
                    !world().FindPath("/Eyes demo");
         }},
        {"aftermath", [&] { return Object("/Aftermath").activeSelf(); }},
        {"note", [&] { return !note().opened.empty(); }},
    };
    OpenDoor();
    const double opened = Now();
    const auto seen = Watch(
        watched, [&] { return scare() == nullptr; }, 30);

    const double scream = 1 + first + second;
    EXPECT_NEAR(seen.at("first sound") - opened, 1.0, 2 * kFrame);
    EXPECT_NEAR(seen.at("second sound") - opened, 1 + first, 2 * kFrame);
    EXPECT_NEAR(seen.at("she shows") - opened, scream, 2 * kFrame);
    EXPECT_NEAR(seen.at("frozen") - opened, scream, 2 * kFrame);
    EXPECT_NEAR(seen.at("she is gone") - opened, scream + 1.5, 2 * kFrame);
    EXPECT_NEAR(seen.at("lids shut") - opened, scream + 1.5 + 0.2, 3 * kFrame);
    EXPECT_NEAR(seen.at("freed") - seen.at("frozen"), 3.5, 2 * kFrame) << "frozen for 3.5 s";
    EXPECT_NEAR(seen.at("aftermath") - opened, scream + 3.5, 2 * kFrame);
    EXPECT_NEAR(seen.at("note") - opened, scream + 13.5, 3 * kFrame) << "the whole scare";
    EXPECT_EQ(note().opened.size(), 1u);
    EXPECT_FALSE(Object("/Scream overlay").activeSelf());
    EXPECT_FALSE(Object("/Scream overlay").GetComponent<engine::NoiseAndScratches>()->enabled());
    EXPECT_TRUE(Object("/HUD/Crosshair").activeSelf());

    std::vector<nlohmann::ordered_json> shown;
    for (auto& line : world().events().Find("dialog"))
        if (!line.contains("hidden")) shown.push_back(line);
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0]["text"],
              "If she comes for you, close your eyes at once. Never look at her.");
    EXPECT_EQ(shown[0]["seconds"], 10.0);
    EXPECT_NEAR(shown[0]["t"].get<double>() - opened, scream + 3.5, 2 * kFrame);
}

TEST_F(DoorScare, OpeningAndShuttingTheDoorAgainStartsTheScareOnlyOnce) {
    Arm();
    WalkTo(-1.5);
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
    for (int round = 0; round < 4; ++round) {
        for (int i = 0; i < 90; ++i) {
            Frames(1);
            count();
        }
        if (door().CanInteract(Object("/Player"))) door().Interact(Object("/Player"));
    }
    Watch(
        {},
        [&] {
            count();
            return scare() == nullptr;
        },
        30);
    EXPECT_EQ(shows, 1);
    EXPECT_EQ(note().opened.size(), 1u);
    WalkTo(-3);
    WalkTo(-1.5);
    Seconds(20);
    EXPECT_EQ(note().opened.size(), 1u) << "once a scene";
}

TEST_F(DoorScare, APauseHoldsEveryWaitOfTheScare) {
    Arm();
    WalkTo(-1.5);
    RunUntilEnabled();
    OpenDoor();
    const double opened = Now();
    Seconds(3);
    world().SetTimeScale(0.0);
    Seconds(30);
    EXPECT_TRUE(note().opened.empty());
    world().SetTimeScale(1.0);
    const doorClosef& s = *Object("/Door scare").GetComponent<doorClosef>();
    const double total = 1 + s.aud->Length() + s.aud2->Length() + 1.5 + 1 + 1 + 10;
    Watch(
        {}, [&] { return !note().opened.empty(); }, 30);
    ASSERT_EQ(note().opened.size(), 1u);
    EXPECT_NEAR(note().opened[0] - opened, total, 3 * kFrame) << "in game time, as if never paused";
}

}  // namespace
}  // namespace game::test
