// The tasks on the game's own prefabs: the bathhouse's padlock and the key that opens it, the
// crying in its inner room and its end, and the clock.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <glm/gtc/quaternion.hpp>

#include "GameFixture.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "engine/player/CharacterController.h"
#include "engine/ui/Text.h"
#include "game/interactables/Doors.h"
#include "game/story/Zadanie.h"
#include "game/story/Zadanie2.h"
#include "game/story/ZadanieCry.h"
#include "game/story/ZadanieCry1.h"
#include "game/story/timerTime.h"

namespace game::test {
namespace {

// The bathhouse with its key board 6 m away, the floorboards the key wakes, the label the crying's
// words go on, a crate on another layer that can be pushed about, and a clock.
constexpr const char* kScene = R"({"objects": [
    {"name": "Floor", "position": [0, -0.5, 0], "scale": [40, 1, 40], "components": [{"type": "BoxCollider"}]},
    {"prefab": "player", "name": "Player", "position": [5, 0.05, 0]},
    {"prefab": "hud", "name": "HUD"},
    {"prefab": "bathhouse", "name": "Bathhouse", "set": {"Anteroom": {"ZadanieCry": {"textCry": "/Cry canvas/Cry text"}}}},
    {"prefab": "key_box", "name": "Key box", "position": [8, 1.35, -6],
     "set": {".": {"Zadanie2": {"scriptDoor": "/Bathhouse/Outer door", "triggerZadanie": "/Bathhouse/Padlock",
                                "doorsEnable": ["/Bathhouse/Inner door"], "floorcrackingTrigger": "/Crack/Trigger"}}}},
    {"prefab": "floor_crack", "name": "Crack", "position": [10, 0, 6]},
    {"name": "Cry canvas", "components": [{"type": "Canvas"}, {"type": "RectTransform"}], "children": [
      {"name": "Cry text", "components": [{"type": "RectTransform"}, {"type": "Text"}]}]},
    {"name": "Crate", "position": [12, 0.5, 0], "components": [
      {"type": "Rigidbody", "isKinematic": true}, {"type": "BoxCollider", "size": [0.5, 0.5, 0.5], "navigationStatic": false}]},
    {"name": "Clock canvas", "components": [{"type": "Canvas"}, {"type": "RectTransform"}], "children": [
      {"name": "Clock", "components": [{"type": "RectTransform"}, {"type": "Text"}, {"type": "timerTime", "timer": "."}]}]}
]})";

// Plays the tasks in a loaded scene and judges them by what they leave behind: lines in the
// world's event log, enabled and active flags, and objects that are gone. The story tests set a
// component off through Interact or by moving a body into a volume, run game time on with Frames
// or Seconds, then read the result. The size of the log is noted before a trigger, so that only
// lines written after it are counted.
class Tasks : public GameFixture {
  protected:
    // The order matters: the prefabs and the scene file have to be in place before Load asks for
    // the scene by name. The two frames let the components start before a test looks at them.
    void SetUp() override {
        GameFixture::SetUp();
        UseContentPrefabs(
            {"player", "hud", "door", "candle", "bathhouse", "key_box", "floor_crack"});
        WriteScene("tasks", kScene);
        Start("English");
        Load("tasks");
        Frames(2);
    }
    engine::GameObject& player() { return Object("/Player"); }
    // Looked up afresh at each call and dereferenced unchecked, so call it only while the padlock
    // is in the scene: it goes once the key's jingle has ended.
    Zadanie& padlock() { return *Object("/Bathhouse/Padlock").GetComponent<Zadanie>(); }
    Zadanie2& keyBox() { return *Object("/Key box").GetComponent<Zadanie2>(); }
    Doors& door(const char* name) {
        return *Object(std::string("/Bathhouse/") + name).GetComponent<Doors>();
    }
    engine::AudioSource& sound(const std::string& path) {
        return *Object(path).GetComponent<engine::AudioSource>();
    }
    std::string cryText() {
        return Object("/Cry canvas/Cry text").GetComponent<engine::Text>()->text;
    }
    // A character controller is moved by its own Teleport, anything else through its transform. A
    // tenth of a second is then run so that trigger volumes notice the newcomer; a caller timing
    // from the arrival has to take that tenth off.
    void Place(engine::GameObject& o, glm::vec3 at) {
        if (auto* walker = o.GetComponent<engine::CharacterController>())
            walker->Teleport(at, glm::quat(1, 0, 0, 0));
        else
            o.transform().SetPosition(at);
        Seconds(0.1);
    }
    // Dialog events from log position `from` on. An event with a "hidden" field, whatever its
    // value, is left out, so one entry stands for one line put on the screen.
    std::vector<nlohmann::ordered_json> Dialogs(std::size_t from) {
        std::vector<nlohmann::ordered_json> shown;
        for (auto& line : world().events().Find("dialog", from))
            if (!line.contains("hidden")) shown.push_back(line);
        return shown;
    }
    double now() { return world().time().time; }
};

TEST_F(Tasks, ThePadlockRattlesAndTheTaskIsGivenASecondAfterTheRattleEnds) {
    EXPECT_EQ(padlock().AbilityMessage(), "Bathhouse door");
    EXPECT_FALSE(door("Outer door").enabled()) << "the door itself is of no use yet";
    // Read from the clip itself, so the expected times follow the sound if it is replaced.
    const double rattle = padlock().doorLocked->Length();
    // Two rounds, because the padlock must not be used up by the first: each gives the line again
    // with the same timing.
    for (int attempt = 0; attempt < 2; ++attempt) {
        SCOPED_TRACE(attempt == 0 ? "the first try" : "tried again");
        const std::size_t from = world().events().Size();
        ASSERT_TRUE(padlock().CanInteract(player()));
        const double tried = now();
        padlock().Interact(player());
        EXPECT_FALSE(padlock().CanInteract(player())) << "no prompt while it rattles";
        Frames(3);
        padlock().Interact(player());  // While the rattle plays: nothing more.
        // Negative means not offered yet. The 200 frames are a cap: a padlock that never comes
        // back leaves -1 here and fails the check below instead of hanging the test.
        double offered = -1;
        for (int i = 0; i < 200 && offered < 0; ++i) {
            Frames(1);
            if (padlock().CanInteract(player())) offered = now() - tried;
        }
        const auto shown = Dialogs(from);
        // Exactly one line, though Interact was called twice: the call made during the rattle must
        // not queue a second.
        ASSERT_EQ(shown.size(), 1u);
        EXPECT_EQ(shown[0]["text"],
                  "Padlocked. The key to the bathhouse must be somewhere in the house.");
        EXPECT_EQ(shown[0]["seconds"], 15.0);
        // Sounds and delays are noticed only on a frame, hence the leeway of a frame and a half.
        EXPECT_NEAR(shown[0]["t"].get<double>() - tried, rattle + 1.0, 1.5 * kFrame);
        EXPECT_NEAR(offered, rattle + 1.0, 1.5 * kFrame)
            << "offered again with the line, not before";
        // Outlasts the line's 15 seconds, so the second round starts with nothing on the screen.
        Seconds(16);
    }
}

TEST_F(Tasks, TheKeyOpensTheInnerDoorAndWakesTheFloorAtOnceAndTheBathhouseWhenItsJingleEnds) {
    ASSERT_FALSE(door("Inner door").enabled());
    ASSERT_FALSE(Object("/Crack/Trigger").activeSelf());
    EXPECT_EQ(keyBox().AbilityMessage(), "Bathhouse key");
    const double jingle = keyBox().doorLocked->Length();
    const std::size_t from = world().events().Size();
    keyBox().Interact(player());
    EXPECT_FALSE(Object("/Key box").GetComponent<engine::Collider>()->enabled())
        << "no longer in the eyes' way";
    EXPECT_TRUE(Object("/Crack/Trigger").activeSelf());
    // Two different moments: the inner door is enabled within Interact itself, the outer one only
    // when the sound is over.
    EXPECT_TRUE(door("Inner door").enabled());
    EXPECT_FALSE(door("Outer door").enabled());
    EXPECT_TRUE(sound("/Key box").IsPlaying());
    Frames(1);
    EXPECT_EQ(world().FindPath("/Key box/Key"), nullptr) << "the key is taken with the sound";
    keyBox().Interact(player());  // Its sound still playing: ignored.
    // With the frame already run, this stops just under a tenth of a second before the jingle
    // ends, the last point at which nothing may have changed yet.
    Seconds(jingle - 0.1);
    EXPECT_FALSE(door("Outer door").enabled());
    EXPECT_TRUE(Dialogs(from).empty());
    ASSERT_NE(world().FindPath("/Bathhouse/Padlock"), nullptr);
    // Brings the time since the key was taken to the jingle plus two frames: one frame, jingle -
    // 0.1, then 0.1 and one frame more.
    Seconds(0.1 + kFrame);
    EXPECT_TRUE(door("Outer door").enabled());
    const auto shown = Dialogs(from);
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0]["text"], "The bathhouse key. Now I can get in.");
    EXPECT_EQ(shown[0]["seconds"], 12.0);
    Frames(1);
    EXPECT_EQ(world().FindPath("/Bathhouse/Padlock"), nullptr);
    EXPECT_EQ(world().FindPath("/Key box"), nullptr);
    // With the padlock gone the door is the one the eyes find, and it opens.
    EXPECT_TRUE(door("Outer door").CanInteract(player()));
}

TEST_F(Tasks, TheCryingStartsForWhatCarriesThePlayersTagAndItsWordsStayTenSecondsUntranslated) {
    // Both languages must show the same constant, which is what untranslated means here. The scene
    // is loaded again for French because the first round uses up the volume.
    for (const bool french : {false, true}) {
        SCOPED_TRACE(french ? "in French" : "in English");
        if (french) {
            Start("French");
            Load("tasks");
            Frames(2);
        }
        // A body with a collider, put at the same spot the player goes to next, so that only what
        // it is can make the difference.
        Place(Object("/Crate"), {1.9f, 0.5f, 0});
        EXPECT_FALSE(Object("/Bathhouse/Crying").activeSelf()) << "only the player's tag counts";
        Place(player(), {1.9f, 0.15f, 0});
        const double entered = now() - 0.1;
        EXPECT_TRUE(Object("/Bathhouse/Crying").activeSelf());
        EXPECT_TRUE(Object("/Bathhouse/Crying end").GetComponent<ZadanieCry1>()->enabled());
        while (cryText().empty() && now() - entered < 3) Frames(1);
        // The wait is two seconds. The extra 0.1 is there because the entry may have been noticed
        // anywhere within the tenth that Place ran.
        EXPECT_NEAR(now() - entered, 2.0, 0.1 + 1.5 * kFrame);
        EXPECT_EQ(cryText(), ZadanieCry::kCryText);
        const double shownAt = now();
        while (!cryText().empty() && now() - shownAt < 11) Frames(1);
        EXPECT_NEAR(now() - shownAt, 10.0, 1.5 * kFrame);
        Frames(1);
        EXPECT_EQ(world().FindPath("/Bathhouse/Anteroom"), nullptr) << "the volume is gone";
        EXPECT_TRUE(Object("/Bathhouse/Crying").activeSelf()) << "the crying goes on";
    }
}

TEST_F(Tasks, OpeningTheInnerDoorEndsTheCryingOnceItsSoundHasFadedOverASecond) {
    // The inner door starts disabled, and taking the key is what enables it.
    keyBox().Interact(player());
    Place(player(), {1.9f, 0.15f, 0});
    Seconds(1);
    auto& crying = sound("/Bathhouse/Crying");
    ASSERT_TRUE(crying.IsPlaying());
    // A copy, since the fade lowers the source's own volume.
    const float loud = crying.volume;
    door("Inner door").Interact(player());  // Its opening sends CryDestroy.
    auto& end = *Object("/Bathhouse/Crying end").GetComponent<ZadanieCry1>();
    EXPECT_TRUE(end.activated);
    EXPECT_FALSE(Object("/Bathhouse/Inner candle").activeSelf());
    Seconds(0.5);
    EXPECT_LT(crying.volume, loud);
    EXPECT_GT(crying.volume, 0.0f);
    // Called again, as a door that shuts and opens again would: nothing more happens.
    Object("/Bathhouse/Inner candle").SetActive(true);
    // The candle was lit again by hand just above, so a second call that did its work again would
    // show by putting it out.
    end.CryDestroy();
    EXPECT_TRUE(Object("/Bathhouse/Inner candle").activeSelf());
    // 0.5 and 0.4 make 0.9 seconds since the door opened: the crying must still be there. The next
    // step passes the full second, after which `crying` refers to an object that is gone and must
    // not be used.
    Seconds(0.4);
    ASSERT_NE(world().FindPath("/Bathhouse/Crying"), nullptr);
    Seconds(0.1 + 2 * kFrame);
    EXPECT_EQ(world().FindPath("/Bathhouse/Crying"), nullptr) << "gone a second later";
}

TEST(ClockFormat, MinutesWithoutALeadingZeroAndTheSecondsCut) {
    // 59.9 stays 0:59 because seconds are cut, not rounded. 605 is 10 minutes and 5 seconds, the 5
    // padded to two digits. 3600 gives 60:00: there is no hours part.
    const struct {
        float seconds;
        const char* shown;
    } cases[] = {{0.0f, "0:00"},    {59.9f, "0:59"},     {60.0f, "1:00"},
                 {605.0f, "10:05"}, {3599.99f, "59:59"}, {3600.0f, "60:00"}};
    for (const auto& c : cases) EXPECT_EQ(timerTime::Format(c.seconds), c.shown) << c.seconds;
}

TEST_F(Tasks, TheClockReadsTheGameClockOnceASecondAndStandsStillWhileTheGameIsPaused) {
    // Finds the label at each call, because the scene is loaded anew below and a reference from
    // before would be stale.
    auto text = [&] { return Object("/Clock canvas/Clock").GetComponent<engine::Text>()->text; };
    // A scene loaded later reads the time since the game started, not since the scene.
    Seconds(65);
    Load("tasks");
    Frames(1);
    auto& clock = *Object("/Clock canvas/Clock").GetComponent<timerTime>();
    EXPECT_NEAR(clock.vrem, now(), 1.5 * kFrame) << "the first reading at once";
    EXPECT_EQ(text(), timerTime::Format(clock.vrem));
    // At least 65 seconds have passed, so the minute is 1; a clock counting from the scene's load
    // would show 0.
    EXPECT_EQ(text().substr(0, 2), "1:");
    const float first = clock.vrem;
    Seconds(1.0);
    EXPECT_NEAR(clock.vrem - first, 1.0f, 1.5 * kFrame);
    world().SetTimeScale(0);
    const std::string still = text();
    // Frames go on running while game time stands still, so a clock reading real time would move
    // on by five here.
    Seconds(5);
    EXPECT_EQ(text(), still);
    world().SetTimeScale(1);
}

}  // namespace
}  // namespace game::test
