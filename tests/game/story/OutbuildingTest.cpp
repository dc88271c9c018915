// The outbuilding's triggers on the game's own prefabs: the ghost let loose, frozen behind the
// inner door while the rooms behind it change, the last room moved with the player in it, the way
// out past the gate, and the doors that shut one after another.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <glm/gtc/quaternion.hpp>

#include "GameFixture.h"
#include "engine/anim/Animator.h"
#include "engine/audio/AudioSource.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/player/CharacterController.h"
#include "engine/ui/CanvasGroup.h"
#include "game/interactables/Door02.h"
#include "game/interactables/Doors.h"
#include "game/interactables/FenceDoorOpen.h"
#include "game/pursuer/ScrimAI.h"
#include "game/story/TriggerKolodec.h"
#include "game/story/TriggerMake.h"
#include "game/story/TriggerMakeExit.h"
#include "game/story/TriggerMakeOut.h"
#include "game/story/TriggerMakeOut4.h"
#include "game/story/closeExit.h"

namespace game::test {
namespace {

// The encounter laid out along X, each volume well apart from the others: the ghost behind the
// volume that lets her loose, the inner door with the volume before it, the rooms it changes, the
// last room (switched off, under a mount at the origin) with its door and its volume, the gate,
// the well and the way out past them, and two rows of doors for the doors that shut.
constexpr const char* kScene = R"({"objects": [
    {"name": "Floor", "position": [0, -0.5, 0], "scale": [120, 1, 40], "components": [{"type": "BoxCollider"}]},
    {"prefab": "player", "name": "Player", "position": [-40, 0.05, 0]},
    {"prefab": "hud", "name": "HUD"},
    {"name": "Drone", "components": [{"type": "AudioSource", "clip": "ambient_night_drone_loop", "loop": true}]},
    {"prefab": "ghost_chase", "name": "Vorgatha", "active": false, "position": [-30, 0, -12],
     "set": {".": {"ScrimAI": {"player": "/Player"}, "CapsuleCollider": {"enabled": false}}},
     "children": [{"name": "Kill zone", "components": [
       {"type": "CapsuleCollider", "isTrigger": true, "radius": 0.4, "height": 1.9, "center": [0, 0.95, 0]}]}]},
    {"name": "She is let loose", "position": [-40, 1, 6], "components": [
      {"type": "BoxCollider", "isTrigger": true, "size": [2, 2, 2]},
      {"type": "TriggerMake", "scrimer": "/Vorgatha"}]},
    {"prefab": "door02", "name": "Inner door", "position": [-19.5, 0, 0], "rotation": [0, 180, 0],
     "set": {"Hinge": {"Door02": {"triggerMakeOut": "/Door freezes her"}}}},
    {"name": "Door freezes her", "position": [-20, 1, 1.2], "components": [
      {"type": "BoxCollider", "isTrigger": true, "size": [3, 2, 2]},
      {"type": "TriggerMakeOut", "sources": ["/Vorgatha", "/Drone"], "door02": "/Inner door/Hinge",
       "scrimer": "/Vorgatha", "scrimerTrigger": "/Vorgatha/Kill zone", "room2": "/Room 2",
       "room3": "/Room 3", "room4": "/Room 4 mount/Room 4"}]},
    {"name": "Room 2"},
    {"name": "Room 3", "active": false},
    {"name": "Room 4 mount", "children": [{"name": "Room 4", "active": false, "position": [0, 0, 0], "children": [
      {"prefab": "door02", "name": "Door", "position": [-0.5, 0, 2.0]},
      {"name": "Crying", "components": [{"type": "AudioSource", "clip": "crying_loop", "loop": true}]},
      {"name": "Rearranged", "position": [0, 1, -0.2], "components": [
        {"type": "BoxCollider", "isTrigger": true, "size": [3, 2, 2.6]},
        {"type": "AudioSource", "spatialBlend": 0, "playOnAwake": false},
        {"type": "TriggerMakeOut4", "sources": ["/Drone", "/Room 4 mount/Room 4/Crying"],
         "door": "/Room 4 mount/Room 4/Door/Hinge", "door02": "/Room 4 mount/Room 4/Door/Hinge",
         "scrimer": "/Vorgatha", "room3": "/Room 3", "room4": "/Room 4 mount/Room 4", "boom": "bang",
         "scene": "/World", "canvasBlack": "/Black flash", "trig": "/Way out", "trigGoToCar": "/Car egg",
         "docs5": "/Note 5"}]}]}]},
    {"name": "World", "active": false},
    {"name": "Car egg"},
    {"name": "Note 5"},
    {"prefab": "black_flash", "name": "Black flash"},
    {"prefab": "gate", "name": "Gate", "position": [20, 0, 0]},
    {"prefab": "well_sealed", "name": "Well", "position": [26, 0, -6]},
    {"name": "Hill things"},
    {"name": "Way out", "active": false, "position": [20, 1, -3], "components": [
      {"type": "BoxCollider", "isTrigger": true, "size": [3, 2, 2]},
      {"type": "AudioSource", "spatialBlend": 0, "playOnAwake": false},
      {"type": "TriggerMakeExit", "door": "/Room 4 mount/Room 4/Door/Hinge", "brickF": "/Gate",
       "make": "/Hill things", "clip": "thunder_near", "kolodec": "/Well"}]},
    {"prefab": "door", "name": "Door A", "position": [36, 0, 4]},
    {"prefab": "door", "name": "Door B", "position": [38, 0, 4]},
    {"name": "Doors shut", "position": [37, 1, 0], "components": [
      {"type": "BoxCollider", "isTrigger": true, "size": [3, 2, 2]},
      {"type": "closeExit", "doors": ["/Door A", "/Door B"]}]},
    {"name": "No doors", "position": [45, 1, 0], "components": [
      {"type": "BoxCollider", "isTrigger": true, "size": [3, 2, 2]}, {"type": "closeExit"}]},
    {"name": "Crate", "position": [-40, 0.5, 12], "components": [
      {"type": "Rigidbody", "isKinematic": true}, {"type": "BoxCollider", "size": [0.5, 0.5, 0.5], "navigationStatic": false}]}
]})";

// Tries the outbuilding's triggers one at a time. A test sets up by hand what earlier triggers
// would have left, such as the last room switched on, moves the player into a volume with Place,
// and lets frames run. The effects are read from the scene's objects, from the volumes of the
// sound sources and from the dialog log. SetUp loads the scene anew for each test, so a volume
// that has removed itself or a room that has moved does not reach the next one.
class Outbuilding : public GameFixture {
  protected:
    void SetUp() override {
        GameFixture::SetUp();
        // The prefabs and the scene file have to be in place before Load. The two frames at the
        // end let the objects start before a test touches them.
        UseContentPrefabs({"player", "hud", "ghost", "ghost_chase", "door", "door02", "black_flash",
                           "gate", "well_sealed", "well", "chest"});
        WriteScene("outbuilding", kScene);
        Start("English");
        Load("outbuilding");
        Frames(2);
    }
    engine::GameObject& player() { return Object("/Player"); }
    engine::CharacterController& walker() {
        return *player().GetComponent<engine::CharacterController>();
    }
    // Puts an object into or out of a volume and runs three frames. The entry is taken to happen
    // on the first of them, which is why tests work out its moment as now() - 2 * kFrame. The
    // player's facing is reset too, as Teleport takes a rotation.
    void Place(engine::GameObject& o, glm::vec3 at) {
        if (auto* w = o.GetComponent<engine::CharacterController>())
            w->Teleport(at, glm::quat(1, 0, 0, 0));
        else
            o.transform().SetPosition(at);
        Frames(3);
    }
    engine::AudioSource& sound(const std::string& path) {
        return *Object(path).GetComponent<engine::AudioSource>();
    }
    std::vector<nlohmann::ordered_json> Dialogs(std::size_t from) {
        std::vector<nlohmann::ordered_json> shown;
        for (auto& line : world().events().Find("dialog", from))
            if (!line.contains("hidden")) shown.push_back(line);
        return shown;
    }
    double now() { return world().time().time; }
    Door02& innerDoor() { return *Object("/Inner door/Hinge").GetComponent<Door02>(); }
    TriggerMakeOut& freeze() { return *Object("/Door freezes her").GetComponent<TriggerMakeOut>(); }
    // The settings of a source's volume, one a frame, while `going` holds.
    template <class F>
    std::vector<float> Volumes(const std::string& path, F going) {
        // The condition is asked before each frame, and a volume equal to the last one kept is
        // skipped. The list is therefore the row of settings, however long each one lasted, and
        // full volume held before a fade merges with the fade's first setting. Recording has to
        // begin before the fade does, or its first values are lost. It stops by itself after 600
        // frames.
        std::vector<float> set;
        for (int i = 0; i < 600 && going(); ++i) {
            const float v = sound(path).volume;
            if (set.empty() || v != set.back()) set.push_back(v);
            Frames(1);
        }
        return set;
    }
    // A void function, as ASSERT_EQ requires; on a wrong count it leaves this helper only, and the
    // calling test goes on. A hundred steps of 0.01 down from 1 would end on 0, but float
    // arithmetic leaves a small remainder, so the last setting is expected above 0 and below
    // 0.00001.
    static void ExpectTheHundredAndOneStepFade(const std::vector<float>& set) {
        ASSERT_EQ(set.size(), 101u) << "101 settings";
        EXPECT_EQ(set.front(), 1.0f);
        for (std::size_t i = 1; i < set.size(); ++i) EXPECT_NEAR(set[i - 1] - set[i], 0.01f, 1e-4f);
        EXPECT_GT(set.back(), 0.0f) << "the last setting is just above 0";
        EXPECT_LT(set.back(), 1e-5f);
    }
};

TEST_F(Outbuilding, TheGhostIsLetLooseAndASecondLaterThePlayerSaysSoOnce) {
    // The crate goes in first, while the ghost is still off; if it set off the volume, she would
    // be out before the player comes.
    Place(Object("/Crate"), {-40, 0.5f, 6});
    EXPECT_FALSE(Object("/Vorgatha").activeSelf()) << "only the player counts";
    const std::size_t from = world().events().Size();
    Place(player(), {-40, 0.05f, 6});
    const double entered = now() - 2 * kFrame;
    EXPECT_TRUE(Object("/Vorgatha").activeSelf());
    // The two moves take six frames, so the player is back inside long before the line is due. The
    // second entry must not bring a line of its own, and the 1.5 s wait is long enough to catch
    // one.
    Place(player(), {-40, 0.05f, 0});
    Place(player(), {-40, 0.05f, 6});  // A second entry within the second.
    Seconds(1.5);
    const auto shown = Dialogs(from);
    ASSERT_EQ(shown.size(), 1u) << "the volume goes with its line";
    EXPECT_EQ(shown[0]["text"], "She is right behind me! Run!");
    EXPECT_EQ(shown[0]["seconds"], 10.0);
    EXPECT_NEAR(shown[0]["t"].get<double>() - entered, 1.0, 2 * kFrame);
    EXPECT_EQ(world().FindPath("/She is let loose"), nullptr);
    EXPECT_TRUE(Object("/Vorgatha").activeSelf()) << "she stays";
}

TEST_F(Outbuilding, OpeningTheInnerDoorFromInsideFreezesHerFadesHerOutAndChangesTheRooms) {
    Object("/Vorgatha").SetActive(true);
    Frames(2);
    // Being in the volume sets a flag on both sides, on the trigger and on the door that names it
    // in triggerMakeOut. Opening the door then starts a wait of one second, and the player must
    // still be inside when it ends.
    Place(player(), {-20, 0.05f, 1.2f});
    EXPECT_TRUE(freeze().InTrigger);
    EXPECT_TRUE(innerDoor().useTriggerMakeOut) << "the door hears of the player's presence";
    innerDoor().Interact(player());
    EXPECT_TRUE(innerDoor().Open) << "it opens at once";
    // Stops one frame short of the second, when nothing but the door may have changed yet.
    Seconds(1.0 - kFrame);
    EXPECT_FALSE(freeze().One);
    EXPECT_TRUE(Object("/Vorgatha").GetComponent<ScrimAI>()->enabled());
    // She is switched off when the fade is done, so her presence tells how long to record. She and
    // the drone are both listed in sources, which is why her volume must end on the same value as
    // the drone's.
    const auto set = Volumes("/Drone", [&] { return Object("/Vorgatha").activeSelf(); });
    EXPECT_TRUE(freeze().One);
    EXPECT_FALSE(innerDoor().enabled());
    EXPECT_FALSE(Object("/Vorgatha").GetComponent<ScrimAI>()->enabled()) << "she stops chasing";
    EXPECT_TRUE(Object("/Vorgatha").GetComponent<engine::NavMeshAgent>()->isStopped);
    EXPECT_FALSE(Object("/Vorgatha/Kill zone").activeSelf()) << "and cannot kill";
    ExpectTheHundredAndOneStepFade(set);
    EXPECT_EQ(sound("/Vorgatha").volume, set.back()) << "her sound faded with the rest";
    // Counted from the frame she goes, with the rooms due to change 3 s later. The inner door is
    // disabled from the freeze until then, so the player cannot use it while the rooms behind it
    // are about to be exchanged.
    const double gone = now();
    while (Object("/Room 2").activeSelf() && now() - gone < 4) Frames(1);
    EXPECT_NEAR(now() - gone, 3.0, 2 * kFrame);
    EXPECT_TRUE(Object("/Room 3").activeSelf());
    EXPECT_TRUE(Object("/Room 4 mount/Room 4").activeSelf());
    EXPECT_TRUE(innerDoor().enabled());
    EXPECT_FALSE(innerDoor().Open) << "the door the player opened swings shut";
    EXPECT_EQ(sound("/Drone").volume, set.back()) << "not restored";
}

TEST_F(Outbuilding, SteppingOutWithinASecondCancelsTheFreezeAndTheNextOpeningFromInsideStartsIt) {
    Object("/Vorgatha").SetActive(true);
    Frames(2);
    Place(player(), {-20, 0.05f, 1.2f});
    innerDoor().Interact(player());
    // The player leaves a few frames after opening the door. The second still runs out, but with
    // the player outside it changes nothing, and the 1.5 s below go well past that moment.
    Place(player(), {-20, 0.05f, 5});
    EXPECT_FALSE(freeze().InTrigger);
    EXPECT_FALSE(innerDoor().useTriggerMakeOut);
    Seconds(1.5);
    EXPECT_FALSE(freeze().One);
    EXPECT_TRUE(innerDoor().Open) << "the door stays open";
    EXPECT_TRUE(Object("/Vorgatha").GetComponent<ScrimAI>()->enabled());
    EXPECT_TRUE(Object("/Room 2").activeSelf());
    // From outside the volume the door is an ordinary one: shut it, then open it from inside.
    Seconds(2);
    innerDoor().Interact(player());
    EXPECT_FALSE(innerDoor().Open);
    // A door that still creaks cannot be swung again, hence the pauses between uses. After this
    // one the player goes back in, which sets the flags again, and the next opening starts a new
    // wait. It is checked one frame past the second, where the test before looked one frame short
    // of it.
    Seconds(2.5);
    Place(player(), {-20, 0.05f, 1.2f});
    innerDoor().Interact(player());
    Seconds(1.0 + kFrame);
    EXPECT_TRUE(freeze().One);
}

TEST_F(Outbuilding, TheLastRoomShutsItsDoorAndIsMovedWithThePlayerUnderABangAndABlackFlash) {
    // Sets by hand what the freeze leaves behind, rooms 3 and 4 switched on. The ghost is switched
    // on as well, so that the move can be seen to switch her off.
    Object("/Room 4 mount/Room 4").SetActive(true);
    Object("/Room 3").SetActive(true);
    Object("/Vorgatha").SetActive(true);
    Frames(2);
    auto& door = *Object("/Room 4 mount/Room 4/Door/Hinge").GetComponent<engine::Animator>();
    auto& door02 = *Object("/Room 4 mount/Room 4/Door/Hinge").GetComponent<Door02>();
    auto& moved = *Object("/Room 4 mount/Room 4/Rearranged").GetComponent<TriggerMakeOut4>();
    // Opened through the animator and not by using Door02, so that the volume finds an open door
    // whose shutting shows in this flag.
    door.SetBool("Open", true);
    Place(player(), {0, 0.05f, -0.2f});
    EXPECT_TRUE(moved.prov);
    EXPECT_FALSE(door.GetBool("Open")) << "the door shuts behind the player at once";
    // About two frames of the second have gone by inside Place. Taking four off leaves the test
    // just short of its end, with the fade not yet begun, so the recording below catches it from
    // the first setting.
    Seconds(1.0 - 4 * kFrame);
    EXPECT_FALSE(moved.one);
    auto& black = *Object("/Black flash").GetComponent<engine::CanvasGroup>();
    // The black flash comes with the move, so its alpha leaving 0 ends the recording. The checks
    // from here to the next Frames call look at that same frame, which is how they show that the
    // move is a single step.
    ExpectTheHundredAndOneStepFade(Volumes("/Drone", [&] { return black.alpha == 0.0f; }));
    EXPECT_TRUE(moved.one);
    EXPECT_FALSE(door02.enabled()) << "no use of the door meanwhile";
    // The move, in one step.
    EXPECT_FALSE(Object("/Room 3").activeSelf());
    EXPECT_FALSE(Object("/Vorgatha").activeSelf());
    EXPECT_TRUE(Object("/World").activeSelf());
    const engine::Transform& room = Object("/Room 4 mount/Room 4").transform();
    EXPECT_EQ(room.localPosition(), glm::vec3(-64.0f, -15.82f, -280.0f));
    const glm::vec3 turned = room.localEulerAngles();
    EXPECT_NEAR(turned.x, 0.0f, 1e-3f);
    EXPECT_NEAR(turned.y, 180.0f, 1e-3f);
    EXPECT_NEAR(turned.z, 0.0f, 1e-3f);
    // The player's new place does not follow from the room's. Carried along from (0, -0.2) in a
    // room turned by 180 degrees, the player would be at x -64 and z -279.8, but is put at -2.485
    // and -131.9.
    const glm::vec3 at = player().transform().position();
    EXPECT_NEAR(at.x, -2.485f, 1e-3f);
    EXPECT_NEAR(at.z, -131.9f, 1e-3f);
    EXPECT_NEAR(at.y, 2.0f, 0.05f) << "put at 2 m, falling since";
    EXPECT_NEAR(walker().yaw(), 0.0f, 1e-3f);
    EXPECT_TRUE(sound("/Room 4 mount/Room 4/Rearranged").IsPlaying()) << "the bang";
    EXPECT_EQ(black.alpha, 1.0f);
    // One frame is let pass before the note and the car's object are looked up, and FindPath gives
    // null for what is gone.
    Frames(1);
    EXPECT_EQ(world().FindPath("/Note 5"), nullptr);
    EXPECT_EQ(world().FindPath("/Car egg"), nullptr);
    // Read a frame after the flash began, which the two frames of slack cover. The 3 s until the
    // door opens are counted from the end of the flash, and the door is seen to be still shut at
    // that point.
    const double flashed = now();
    while (black.alpha == 1.0f && now() - flashed < 1) Frames(1);
    EXPECT_NEAR(now() - flashed, 0.5, 2 * kFrame);
    EXPECT_FALSE(door.GetBool("Open"));
    Seconds(3.0 - 0.5 * kFrame);
    EXPECT_TRUE(door.GetBool("Open")) << "3 s on the door opens onto where the room stands now";
    // The way out is off in the scene until now, so its volume cannot be set off before the room
    // has moved.
    EXPECT_TRUE(Object("/Way out").activeSelf());
    EXPECT_TRUE(door02.enabled());
}

TEST_F(Outbuilding, TheLastRoomCarriesOnWhenTheNoteOrTheCarAreGoneAndMovesOnlyOnce) {
    // The move destroys both of these itself, so it has to get through its later steps when they
    // are already gone.
    world().Destroy(Object("/Note 5"));
    world().Destroy(Object("/Car egg"));
    Object("/Room 4 mount/Room 4").SetActive(true);
    Frames(2);
    auto& moved = *Object("/Room 4 mount/Room 4/Rearranged").GetComponent<TriggerMakeOut4>();
    auto& door = *Object("/Room 4 mount/Room 4/Door/Hinge").GetComponent<engine::Animator>();
    // Stepping out within the second leaves the door shut and nothing else.
    Place(player(), {0, 0.05f, -0.2f});
    Place(player(), {0, 0.05f, 6});
    EXPECT_FALSE(moved.prov);
    Seconds(1.5);
    EXPECT_FALSE(moved.one);
    EXPECT_FALSE(door.GetBool("Open"));
    EXPECT_EQ(Object("/Room 4 mount/Room 4").transform().localPosition(), glm::vec3(0.0f));
    // In, out and in again within the second: two checks, one move.
    Place(player(), {0, 0.05f, -0.2f});
    Place(player(), {0, 0.05f, 6});
    Place(player(), {0, 0.05f, -0.2f});
    auto& bang = sound("/Room 4 mount/Room 4/Rearranged");
    int bangs = 0;
    bool was = false;
    // Counts starts of the bang, meaning a frame where it plays after one where it did not. The
    // 480 frames take in the wait, the fade, the flash and the 3 s until the door opens, so the
    // open door can be checked after them.
    for (int i = 0; i < 8 * 60; ++i) {
        Frames(1);
        if (bang.IsPlaying() && !was) ++bangs;
        was = bang.IsPlaying();
    }
    EXPECT_TRUE(moved.one);
    EXPECT_EQ(bangs, 1);
    EXPECT_EQ(Object("/Room 4 mount/Room 4").transform().localPosition(),
              glm::vec3(-64.0f, -15.82f, -280.0f));
    EXPECT_TRUE(door.GetBool("Open"));
}

TEST_F(Outbuilding, TheWayOutShutsTheGateForGoodAndMakesTheWellUsable) {
    // Both are off in the scene. The way out shuts the last room's door, so that room is switched
    // on too, and the door is opened by hand below so that its shutting can be seen.
    Object("/Room 4 mount/Room 4").SetActive(true);
    Object("/Way out").SetActive(true);
    Frames(2);
    auto& door = *Object("/Room 4 mount/Room 4/Door/Hinge").GetComponent<engine::Animator>();
    auto& gate = *Object("/Gate").GetComponent<FenceDoorOpen>();
    auto& well = *Object("/Well").GetComponent<TriggerKolodec>();
    door.SetBool("Open", true);
    ASSERT_FALSE(well.CanInteract(player()));
    const std::size_t from = world().events().Size();
    Place(player(), {20, 0.05f, -3});
    const double entered = now() - 2 * kFrame;
    EXPECT_TRUE(well.enabled());
    EXPECT_FALSE(door.GetBool("Open"));
    EXPECT_FALSE(Object("/Gate").GetComponent<engine::Animator>()->GetBool("Open"))
        << "shut although the player never opened it";
    // Once disabled, the gate refuses use, and that is what keeps it shut. The well is enabled on
    // the same entry, so the way on opens as the way back closes.
    EXPECT_FALSE(gate.enabled());
    EXPECT_FALSE(gate.CanInteract(player()));
    Seconds(1.0);
    auto shown = Dialogs(from);
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0]["text"],
              "The gate has slammed shut behind me. Back to the well, and quickly.");
    EXPECT_EQ(shown[0]["seconds"], 10.0);
    EXPECT_NEAR(shown[0]["t"].get<double>() - entered, 1.0, 2 * kFrame);
    // About 1.5 s after the entry the animator of the shut door is off, which holds the door in
    // the pose it has reached. The hill things are still on at this look and off at the next, half
    // a second later, so the two looks enclose the moment they go.
    Seconds(0.5);
    EXPECT_FALSE(door.enabled()) << "the door stays where it has swung to";
    EXPECT_TRUE(Object("/Hill things").activeSelf());
    Seconds(0.5);
    EXPECT_TRUE(sound("/Way out").IsPlaying());
    EXPECT_FALSE(Object("/Hill things").activeSelf());
    // Unlike the volume that lets the ghost loose, this one is still there afterwards, so it has
    // to remember that it has done its work. The log is read from the same mark as before, and one
    // line in all shows that it does.
    Place(player(), {20, 0.05f, 6});
    Place(player(), {20, 0.05f, -3});
    Seconds(1.5);
    EXPECT_EQ(Dialogs(from).size(), 1u) << "once";
}

TEST_F(Outbuilding, DoorsShutAndLockOneASecondAfterThePlayerWalksIn) {
    auto& a = *Object("/Door A").GetComponent<Doors>();
    auto& b = *Object("/Door B").GetComponent<Doors>();
    // The doors are opened by use and given 1.2 s, so that the shutting starts from doors known to
    // be open.
    a.Interact(player());
    b.Interact(player());
    Seconds(1.2);
    ASSERT_TRUE(a.open && b.open);
    Place(player(), {37, 0.05f, 0});
    const double entered = now() - 2 * kFrame;
    // Waits for one door and gives the time since the entry, not since the last call. The doors
    // must therefore be asked in the order they shut: 1 s for the first, 2 s for the second.
    // Giving up at 3 s turns a door that stays open into a wrong figure.
    auto shutAt = [&](Doors& d) {
        while (d.open && now() - entered < 3) Frames(1);
        return now() - entered;
    };
    EXPECT_NEAR(shutAt(a), 1.0, 2 * kFrame);
    // A door is locked as it shuts, not together with the other at the end: on the frame the first
    // is found shut it is locked and the second is not.
    EXPECT_TRUE(a.locked);
    EXPECT_FALSE(b.locked);
    EXPECT_NEAR(shutAt(b), 2.0, 2 * kFrame);
    EXPECT_TRUE(b.locked);
    // A second pass over doors already shut: locked again, and nothing to hear.
    Seconds(2);
    // The locks are taken off by hand while the doors stay shut, so the second pass has only the
    // locks to put back. The 2.5 s below cover the turns of both doors.
    a.locked = b.locked = false;
    Place(player(), {37, 0.05f, 8});
    Place(player(), {37, 0.05f, 0});
    Seconds(2.5);
    EXPECT_TRUE(a.locked && b.locked);
    EXPECT_FALSE(a.open || b.open);
    EXPECT_FALSE(sound("/Door A").IsPlaying() || sound("/Door B").IsPlaying());
    // With no doors at all, walking in does nothing.
    Place(player(), {45, 0.05f, 0});
    Seconds(1.5);
}

}  // namespace
}  // namespace game::test
