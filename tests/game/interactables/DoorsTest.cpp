/*
 * Loads scenes built from door prefabs, uses the doors through `Interact`, lets world time run and
 * checks what came of it: the door's state, its sound, the leaf's place or the dialogs in the
 * event log. The fixture loads a shared scene before each test, and a test ties extra objects such
 * as the message receiver or the rain source to a door by setting its fields. Time advances
 * through `Frames` and `Seconds`, so what is checked straight after `Interact` was done within
 * that call. A door can refuse use while it swings or sounds, hence the waits between one use and
 * the next.
 */
#include <gtest/gtest.h>

#include <cmath>

#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "GameFixture.h"
#include "engine/anim/Animator.h"
#include "engine/anim/ClipPlayer.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/TypeRegistry.h"
#include "game/ambience/rain.h"
#include "game/interactables/Door02.h"
#include "game/interactables/Doors.h"
#include "game/interactables/FenceDoorOpen.h"
#include "game/interactables/noOpen.h"
#include "game/story/TriggerMakeOut.h"

namespace game::test {
namespace {

// Keeps the names of the messages a door sends it.
class MessageReceiver : public engine::Component {
  public:
    void Opened() { received.emplace_back("Opened"); }
    void Closed() { received.emplace_back("Closed"); }
    // Kept in order of arrival, so a test can compare the whole list and catch a message that is
    // missing, repeated or out of turn.
    std::vector<std::string> received;
};

// The doors stand 4 m apart so that each can swing without meeting its neighbour. The trigger, the
// receiver and the rain source are tied to no door here; the tests that need them make the link.
// The rain starts at 0.3 rather than full volume, which lets a test tell "left alone" from "faded
// up to 1".
constexpr const char* kScene = R"({"objects": [
    {"name": "Floor", "position": [0, -0.5, 0], "scale": [20, 1, 20], "components": [{"type": "BoxCollider"}]},
    {"prefab": "player", "name": "Player", "position": [0, 0.05, -4]},
    {"prefab": "hud", "name": "HUD"},
    {"prefab": "door", "name": "Door"},
    {"prefab": "door_fake", "name": "Fake door", "position": [4, 0, 0]},
    {"prefab": "door02", "name": "Shed door", "position": [-4, 0, 0]},
    {"prefab": "gate", "name": "Gate", "position": [8, 0, 0]},
    {"name": "Trigger", "components": [{"type": "TriggerMakeOut"}]},
    {"name": "Receiver", "components": [{"type": "MessageReceiver"}]},
    {"name": "Rain through door", "components": [{"type": "AudioSource", "volume": 0.3}]}
]})";

class DoorsFixture : public GameFixture {
  protected:
    void SetUp() override {
        GameFixture::SetUp();
        // `SetUp` runs for every test but the type registry is shared by the whole process, so the
        // static initialiser registers the receiver once. It has to come before `Load`, because
        // the scene names the type.
        static const bool registered = [] {
            engine::TypeRegistry::Get()
                .Class<MessageReceiver>("MessageReceiver")
                .Op("Opened", &MessageReceiver::Opened)
                .Op("Closed", &MessageReceiver::Closed);
            return true;
        }();
        (void)registered;
        UseContentPrefabs({"player", "hud", "door", "door_fake", "door02", "gate"});
        WriteScene("doors", kScene);
        Load("doors");
        Frames(2);
        // The flag belongs to no scene object, so a value set by one test would carry over to the
        // next. It is cleared here and again in `TearDown`.
        rain::InHouse = false;
    }
    void TearDown() override {
        rain::InHouse = false;
        GameFixture::TearDown();
    }
    engine::GameObject& player() { return Object("/Player"); }
    Doors& door() { return *Object("/Door").GetComponent<Doors>(); }
    bool LeafMoving() {
        return Object("/Door/Hinge").GetComponent<engine::ClipPlayer>()->IsPlaying();
    }
    // The dialogs shown since the log held `from` lines.
    std::vector<nlohmann::ordered_json> Dialogs(std::size_t from = 0) {
        std::vector<nlohmann::ordered_json> shown;
        // `from` is a position in the event log: take `events().Size()` before an action to get
        // just the dialogs that follow it, or leave it at 0 to search the log from its start. A
        // dialog line that has a `hidden` key, whatever its value, is left out.
        for (auto& line : world().events().Find("dialog", from))
            if (!line.contains("hidden")) shown.push_back(line);
        return shown;
    }
};

using DoorsTest = DoorsFixture;

TEST_F(DoorsTest, ADoorSwingsOpenAndShutAndCannotBeUsedWhileItMoves) {
    EXPECT_EQ(door().AbilityMessage(), "Open");
    door().Interact(player());
    EXPECT_TRUE(door().open);
    Frames(1);
    EXPECT_TRUE(LeafMoving());
    EXPECT_FALSE(door().CanInteract(player()));
    // `Interact` is called even though `CanInteract` has just said no, so the door must refuse by
    // itself and not rely on its caller to ask first. Were the use accepted, `open` would flip
    // back to false here.
    door().Interact(player());
    EXPECT_TRUE(door().open) << "a use while it moves is ignored";
    Seconds(1.5);
    EXPECT_FALSE(LeafMoving());
    EXPECT_TRUE(door().CanInteract(player()));
    EXPECT_EQ(door().AbilityMessage(), "Close");
    door().Interact(player());
    Seconds(1.5);
    EXPECT_FALSE(door().open);
    EXPECT_NEAR(Object("/Door/Hinge").transform().localEulerAngles().y, 0.0f, 0.5f) << "shut again";

    // The door is shut and at rest by now, so being disabled is the one reason left for it to
    // refuse.
    door().SetEnabled(false);
    EXPECT_FALSE(door().CanInteract(player()));
    door().Interact(player());
    EXPECT_FALSE(door().open) << "a disabled door does not open";
}

TEST_F(DoorsTest, ALockedDoorUsedThreeTimesQuicklyRattlesOnceThenSaysSoOnceForFiveSeconds) {
    door().locked = true;
    auto& sound = *Object("/Door").GetComponent<engine::AudioSource>();
    const double length = door().lockSound->Length();
    // The three uses below come at 0, 0.1 and 0.2 s, with one more frame after the last. A lock
    // sound shorter than 0.3 s could end before they are done, and the later uses would then be
    // new rattles.
    ASSERT_GT(length, 0.3);
    const std::size_t from = world().events().Size();
    door().Interact(player());
    Seconds(0.1);
    EXPECT_FALSE(door().CanInteract(player())) << "no HUD cues while it rattles";
    // About 0.1 s into the sound. If the third use started it again, the position read one frame
    // later would be close to zero and so below this.
    const double heard = sound.time();
    door().Interact(player());
    Seconds(0.1);
    door().Interact(player());
    Frames(1);
    EXPECT_GT(sound.time(), heard) << "the rattle was not started again";
    // Brings the time since the first use to a little over `length` + 0.2 s. A dialog wrongly
    // queued by the second or third use would be due at `length` + 0.1 or + 0.2 s, so it would be
    // in the log by now and raise the count above one.
    Seconds(length);
    const auto shown = Dialogs(from);
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0]["text"], "The door is locked. I need a key.");
    EXPECT_EQ(shown[0]["seconds"], 5.0);
    EXPECT_TRUE(door().CanInteract(player()));
    EXPECT_FALSE(door().open);
}

TEST_F(DoorsTest, TheLockSoundEndsBeforeTheDialogAndUnlockingMidwayStillLetsItFinish) {
    door().locked = true;
    const double length = door().lockSound->Length();
    const double start = world().time().time;
    door().Interact(player());
    Seconds(0.05);
    // Unlocked 0.05 s into the rattle. The sequence already under way still ends in its dialog, so
    // the lock is not looked at again once the sound has begun.
    door().locked = false;
    Seconds(length);
    const auto shown = Dialogs();
    ASSERT_EQ(shown.size(), 1u);
    // World time moves in whole frames, so the dialog can land slightly off the exact end of the
    // sound; two frames of slack allow for that.
    EXPECT_NEAR(shown[0]["t"].get<double>() - start, length, 2 * kFrame) << "after the sound";
    door().Interact(player());
    EXPECT_TRUE(door().open) << "unlocked, the next use opens it";
}

TEST_F(DoorsTest, ANamedMessageGoesOutOnTheTransitionsItsTypeNames) {
    struct Case {
        Doors::SendMessageType type;
        std::vector<std::string> received;
    };
    // Every case opens the door once and shuts it once, so the type alone decides which messages
    // arrive: `Open` drops the second, `Close` the first, and `Both` keeps the two in that order.
    const Case cases[] = {{Doors::SendMessageType::Open, {"Opened"}},
                          {Doors::SendMessageType::Close, {"Closed"}},
                          {Doors::SendMessageType::Both, {"Opened", "Closed"}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.type));
        // A fresh scene for each case gives a shut door and an empty receiver. Without it the
        // names received in one case would still be in the list at the next.
        Load("doors");
        Frames(1);
        door().useSendMessage = true;
        door().sendMessageType = c.type;
        // Both names are set in every case, so a message that stays away was held back by the type
        // and not for want of a name.
        door().sendMessageForOpen = "Opened";
        door().sendMessageForClose = "Closed";
        door().sendMessageGameObject = &Object("/Receiver");
        door().Interact(player());
        Seconds(1.5);
        door().Interact(player());
        Seconds(1.5);
        EXPECT_EQ(Object("/Receiver").GetComponent<MessageReceiver>()->received, c.received);
    }
}

TEST_F(DoorsTest, TheRainThroughTheDoorFadesOnlyFromInsideTheHouse) {
    // The rain is followed through three uses. Opening from outside leaves it at 0.3, shutting
    // from inside fades it to 0, and opening from inside brings it up to 1, not back to the 0.3 it
    // began with.
    auto& rainSound = *Object("/Rain through door").GetComponent<engine::AudioSource>();
    door().useRainSound = true;
    door().audioSourceRain = &rainSound;
    door().Interact(player());
    Seconds(1.5);
    EXPECT_FLOAT_EQ(rainSound.volume, 0.3f) << "outside, the rain is left alone";

    rain::InHouse = true;
    door().Interact(player());
    // The fade must still be under way after 0.5 s and be over after 1.1 s, so a volume that jumps
    // at once fails as well as one that fades too slowly.
    Seconds(0.5);
    EXPECT_GT(rainSound.volume, 0.0f);
    EXPECT_LT(rainSound.volume, 0.3f);
    Seconds(0.6);
    EXPECT_FLOAT_EQ(rainSound.volume, 0.0f);
    // Makes 1.6 s since the door was used, enough for the swing to finish too. Used any earlier,
    // the door might still be moving and ignore the next call.
    Seconds(0.5);
    door().Interact(player());
    Seconds(1.1);
    EXPECT_FLOAT_EQ(rainSound.volume, 1.0f);
}

TEST_F(DoorsTest, ADoorThatNeverOpensRattlesAndSaysItIsLocked) {
    auto& fake = *Object("/Fake door").GetComponent<noOpen>();
    const double length = fake.lockSound->Length();
    fake.Interact(player());
    Frames(1);
    EXPECT_FALSE(fake.CanInteract(player()));
    // A use during the rattle. The single dialog counted below shows that it queued no second one.
    fake.Interact(player());
    Seconds(length);
    const auto shown = Dialogs();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0]["text"], "The door is locked. I need a key.");
    EXPECT_TRUE(fake.CanInteract(player()));
}

TEST_F(DoorsTest, TheShedDoorHandsItsFirstOpeningToTheTriggerWhileThePlayerIsInside) {
    auto& shed = *Object("/Shed door/Hinge").GetComponent<Door02>();
    auto& trigger = *Object("/Trigger").GetComponent<TriggerMakeOut>();
    auto& sound = *Object("/Shed door/Hinge").GetComponent<engine::AudioSource>();
    shed.useTriggerMakeOut = true;
    shed.triggerMakeOut = &trigger;

    shed.Interact(player());
    // With the trigger linked and its turn not yet taken, the door stays shut for a player outside
    // the volume. `InTrigger` is set by hand below instead of walking the player in.
    EXPECT_FALSE(shed.Open) << "the player is not in the trigger's volume";

    trigger.InTrigger = true;
    shed.Interact(player());
    EXPECT_TRUE(shed.Open);
    EXPECT_TRUE(Object("/Shed door/Hinge").GetComponent<engine::Animator>()->GetBool("Open"));
    // The creak is started by an event in the clip and not by `Interact` itself, so the animator
    // needs a moment to begin the clip and reach the event.
    Frames(2);
    EXPECT_TRUE(sound.IsPlaying()) << "the opening clip's event plays the creak";
    EXPECT_FALSE(shed.CanInteract(player())) << "busy while its sound plays";
    Seconds(1.1);
    EXPECT_TRUE(trigger.One) << "the trigger's sequence ran, started by the door";

    // Once the trigger has had its turn the door is an ordinary one.
    Load("doors");
    Frames(1);
    auto& again = *Object("/Shed door/Hinge").GetComponent<Door02>();
    auto& done = *Object("/Trigger").GetComponent<TriggerMakeOut>();
    again.useTriggerMakeOut = true;
    again.triggerMakeOut = &done;
    // Marks the trigger's turn as taken without running its sequence. `InTrigger` is not set in
    // this fresh scene, so the door opening now shows that it no longer asks where the player is.
    done.One = true;
    again.Interact(player());
    EXPECT_TRUE(again.Open);
    Frames(2);
    auto& creak = *Object("/Shed door/Hinge").GetComponent<engine::AudioSource>();
    // Checked before the wait, since the loop would pass straight through if the creak had never
    // begun. The door is busy while it sounds, so the closing use has to come after it.
    ASSERT_TRUE(creak.IsPlaying());
    while (creak.IsPlaying()) Frames(1);
    again.Interact(player());
    EXPECT_FALSE(again.Open);
}

TEST_F(DoorsTest, AnAnimatorDoorSwingsAboutItsOwnHingeAtAnyPlacementAndShutsInItsFrame) {
    WriteScene("turned", R"({"objects": [
        {"prefab": "player", "name": "Player", "position": [0, 0.05, -10]},
        {"prefab": "hud", "name": "HUD"},
        {"prefab": "door02", "name": "Door 0", "position": [0, 0, 0]},
        {"prefab": "door02", "name": "Door 90", "position": [5, 0, 0], "rotation": [0, 90, 0]},
        {"prefab": "door02", "name": "Door -135", "position": [10, 0.2, 0], "rotation": [0, -135, 0]}
    ]})");
    Load("turned");
    Frames(1);
    // The same swing is checked at three turns and places, one of them raised by 0.2 m. A clip
    // that moved the leaf in world space could pass at the origin but would fail at the other two.
    for (const char* name : {"/Door 0", "/Door 90", "/Door -135"}) {
        SCOPED_TRACE(name);
        engine::GameObject& mount = Object(name);
        engine::GameObject& leaf = Object(std::string(name) + "/Hinge/Leaf");
        auto& door = *Object(std::string(name) + "/Hinge").GetComponent<Door02>();
        const glm::vec3 hinge = mount.transform().position();
        const glm::vec3 shut = leaf.transform().position();
        // The leaf's middle stays half a leaf from the hinge, at its height, all along the swing.
        auto onHinge = [&] {
            const glm::vec3 d = leaf.transform().position() - hinge;
            // The height is left out of the distance and checked on its own, so a leaf that sinks
            // or rises as it turns is not mistaken for one that leaves its hinge.
            EXPECT_NEAR(glm::length(glm::vec2(d.x, d.z)), 0.5f, 0.01f);
            EXPECT_NEAR(d.y, 1.04f, 0.01f);
        };
        door.Interact(player());
        Frames(1);
        EXPECT_LT(glm::distance(leaf.transform().position(), shut), 0.05f)
            << "no jump at the start";
        // Eight steps of 0.15 s follow the leaf for 1.2 s, so its path is checked as well as its
        // two ends.
        for (int i = 0; i < 8; ++i) {
            Seconds(0.15);
            onHinge();
        }
        const glm::vec3 open = leaf.transform().position();
        const glm::vec3 a = glm::normalize(shut - hinge), b = glm::normalize(open - hinge);
        // The angle between the shut and open directions, seen from above. `a` and `b` have length
        // 1 only with their height included: at 0.5 m out and 1.04 m up the flat part is about
        // 0.43 long, so the dot product must be divided by both flat lengths before `acos`. The
        // result has no sign, so it tells how far the leaf swung and not to which side.
        EXPECT_NEAR(glm::degrees(std::acos(
                        glm::dot(glm::vec2(a.x, a.z), glm::vec2(b.x, b.z)) /
                        (glm::length(glm::vec2(a.x, a.z)) * glm::length(glm::vec2(b.x, b.z))))),
                    95.0f, 1.0f)
            << "opened by its clip's 95 degrees";
        auto& sound = *Object(std::string(name) + "/Hinge").GetComponent<engine::AudioSource>();
        while (sound.IsPlaying()) Frames(1);
        door.Interact(player());
        Seconds(1.2);
        onHinge();
        EXPECT_LT(glm::distance(leaf.transform().position(), shut), 0.01f) << "back in its frame";
    }
}

TEST_F(DoorsTest, TheGateOpensOnceAndForGood) {
    auto& gate = *Object("/Gate").GetComponent<FenceDoorOpen>();
    auto& creak = *Object("/Gate").GetComponent<engine::AudioSource>();
    ASSERT_TRUE(gate.CanInteract(player()));
    gate.Interact(player());
    EXPECT_TRUE(gate.open);
    EXPECT_TRUE(Object("/Gate").GetComponent<engine::Animator>()->GetBool("Open"));
    EXPECT_FALSE(gate.CanInteract(player()));
    Seconds(0.2);
    // About 0.2 s into the creak. Had the second use started it over, the position one frame later
    // would be near zero.
    const double heard = creak.time();
    gate.Interact(player());
    Frames(1);
    EXPECT_GT(creak.time(), heard) << "a second use does not creak again";
    Seconds(3);
    // Still fully open 3 s after the second use, so that use did not send the gate back either.
    EXPECT_NEAR(Object("/Gate/Hinge").transform().localEulerAngles().y, 105.0f, 0.5f);
}

}  // namespace
}  // namespace game::test
