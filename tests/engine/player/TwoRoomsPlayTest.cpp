// The player in the two-room level, driven as a person would: walking from one room to the other
// through the door when it is open and failing, with its reason, when the door is shut or the
// player is frozen; the corridor's trigger volume hearing the player pass; the ghost catching up.

#include <gtest/gtest.h>

#include "engine/player/EnableGameplayInput.h"
#include "tests/engine/player/PlayerTestWorld.h"

namespace engine::test {
namespace {

using Calls = std::vector<std::string>;

float Across(glm::vec3 a, glm::vec3 b) {
    return glm::length(glm::vec2(a.x - b.x, a.z - b.z));
}

GameObject& Marker(World& world, const char* name, glm::vec3 at) {
    GameObject& o = world.CreateObject(name);
    o.transform().SetPosition(at);
    return o;
}

TEST(TwoRoomsPlayTest, ThePlayerWalksThroughTheOpenDoorAndTheCorridorTriggerHearsItOnce) {
    PlayerTestWorld w;
    w.AddPlayer(TwoRoomsLevel::RoomACentre(), /*yawDegrees=*/180);
    GameObject& roomB = Marker(w.world, "Room B", TwoRoomsLevel::RoomBCentre());
    ScriptedPlayer player(w.world);

    EXPECT_EQ(w.Run(player.GoTo(roomB, 0.5f)), "");
    EXPECT_EQ(ScriptedPlayer::CheckPosition(w.world, "/Player", {7, 0, 0}, 0.5f), "");
    EXPECT_EQ(w.level->probe->calls, (Calls{"enter Player", "exit Player"}));
    EXPECT_GT(w.level->probe->stays, 0);
}

TEST(TwoRoomsPlayTest, AWalkFailsWithItsReasonOnceItComesNoNearerForTheStuckTime) {
    struct Case {
        const char* what;
        bool doorClosed;
        bool frozen;
    };
    for (const Case& c :
         {Case{"a closed door in the way", true, false}, Case{"a frozen player", false, true}}) {
        SCOPED_TRACE(c.what);
        PlayerTestWorld w(c.doorClosed);
        CharacterController& controller = w.AddPlayer(TwoRoomsLevel::RoomACentre());
        if (c.frozen) controller.events().Raise(EnableGameplayInput{false});
        GameObject& roomB = Marker(w.world, "Room B", TwoRoomsLevel::RoomBCentre());
        ScriptedPlayer player(w.world);
        int frames = 0;
        const std::string failure = w.Run(player.GoTo(roomB, 0.5f), &frames);
        EXPECT_NE(failure.find("could not get to /Room B: came no nearer for 3 s, stuck at"),
                  std::string::npos)
            << failure;
        EXPECT_GE(frames, PlayerTestWorld::FramesFor(3));
        const float x = controller.transform().position().x;
        if (c.doorClosed) {
            EXPECT_NEAR(x, 3.95f - 0.3f, 0.05f) << "against the door";
            EXPECT_EQ(w.level->probe->calls, (Calls{"enter Player", "exit Player"}));
        } else {
            EXPECT_EQ(x, -7.0f);
        }
        // Let go of the stick when it gave up.
        w.Frames(10);
        EXPECT_EQ(controller.transform().position().x, x);
    }
}

// Sets its agent's destination to the player every physics step.
class Chaser : public Component {
  protected:
    void OnPhysicsStep() override {
        if (GameObject* player = world().FindWithTag("Player"))
            GetComponent<NavMeshAgent>()->SetDestination(player->transform().position());
    }
};

TEST(TwoRoomsPlayTest, AGhostChasingThePlayerCatchesUpWithThem) {
    PlayerTestWorld w;
    CharacterController& controller = w.AddPlayer(TwoRoomsLevel::RoomACentre());
    NavMeshAgent& ghost = w.AddGhost(TwoRoomsLevel::RoomBCentre());
    ghost.stoppingDistance = 0.6f;
    ghost.gameObject().AddComponent<Chaser>();
    GameObject& corner = Marker(w.world, "Far corner", {-9.4f, 0, -2.4f});
    ScriptedPlayer player(w.world);

    // The player runs for the far corner of room A as the ghost comes down the corridor.
    EXPECT_EQ(w.Run(player.GoTo(corner, 0.3f)), "");
    int frames = 0;
    while (frames < PlayerTestWorld::FramesFor(10) &&
           Across(ghost.transform().position(), controller.transform().position()) > 0.7f) {
        w.Frames(1);
        ++frames;
    }
    EXPECT_LT(frames, PlayerTestWorld::FramesFor(10));
    // And stays with the player, who stands still.
    w.Frames(PlayerTestWorld::FramesFor(1));
    EXPECT_TRUE(ghost.reachedDestination());
    EXPECT_LT(Across(ghost.transform().position(), controller.transform().position()), 0.7f);
}

}  // namespace
}  // namespace engine::test
