// The scripted player's own answers: walks refused at once when the mesh has no way there, a
// turn it cannot finish, keys tapped, held and let go as a person would, and position checks.

#include <gtest/gtest.h>

#include "tests/engine/player/PlayerTestWorld.h"

namespace engine::test {
namespace {

// Counts the frames on which a key went down, and on which it was held.
class KeyWatch : public Component {
  public:
    int pressed = 0;
    int held = 0;

  protected:
    // Each query answers true or false and adds 1 or 0, so the two counters separate the frame a
    // key goes down from the frames it stays down.
    void OnUpdate() override {
        const InputSystem* input = world().GetSystem<InputSystem>();
        pressed += input->WasKeyPressed(Key::F3);
        held += input->IsKeyHeld(Key::F3);
    }
};

// A bare object with a name and a place is enough as a target; at the top level its path is the
// name after a slash, as in the expected messages.
GameObject& Marker(World& world, const char* name, glm::vec3 at) {
    GameObject& o = world.CreateObject(name);
    o.transform().SetPosition(at);
    return o;
}

TEST(ScriptedPlayerTest, AWalkWithNoWayOverTheMeshFailsAtOnceSayingWhy) {
    struct Case {
        const char* what;
        glm::vec3 at;
        const char* message;
    };
    const Case cases[] = {
        {"on the platform, too high to climb",
         {8.5f, 1, 2},
         "/Target at (8.50, 1.00, 2.00) cannot be reached over the navigation mesh: the nearest "
         "the way leads is"},
        {"far outside the level",
         {50, 0, 50},
         "no way over the navigation mesh from (-7.00, 0.00, 0.00) to /Target at (50.00, 0.00, "
         "50.00)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A new world for each case, so neither the player's position nor the input carries over.
        PlayerTestWorld w;
        w.AddPlayer(TwoRoomsLevel::RoomACentre());
        GameObject& target = Marker(w.world, "Target", c.at);
        ScriptedPlayer player(w.world);
        // Starts at -1 so that the 0 expected below can only have been written by Run.
        int frames = -1;
        const std::string failure = w.Run(player.GoTo(target, 0.5f), &frames);
        // Finding the message at position 0 tests for a prefix; the first message goes on with a
        // place that is not spelled out here.
        EXPECT_EQ(failure.rfind(c.message, 0), 0u) << failure;
        // Zero frames means the very first poll already gave the failure.
        EXPECT_EQ(frames, 0);
    }

    // This world gets no player, so the command has nobody to move and must say so.
    PlayerTestWorld w;
    GameObject& target = Marker(w.world, "Target", {0, 0, 0});
    ScriptedPlayer player(w.world);
    EXPECT_EQ(w.Run(player.GoTo(target)),
              "there is no player: no active object tagged Player with a CharacterController");
}

TEST(ScriptedPlayerTest, FacingFailsAfterItsTimeWhenTheViewCannotTurnThereOrAtOnceWithNoLook) {
    PlayerTestWorld w;
    w.AddPlayer(TwoRoomsLevel::RoomACentre());
    // Straight overhead, past the 80-degree limit of the head.
    GameObject& above = Marker(w.world, "Above", {-7, 12, 0.1f});
    ScriptedPlayer player(w.world);
    int frames = 0;
    const std::string failure = w.Run(player.Face(above), &frames);
    // The error across is 0.0 because the yaw can be reached; only the height is out of range.
    // From an eye at 1.6 m the marker is 10.4 m up and 0.1 m ahead, over 89 degrees.
    EXPECT_EQ(failure.rfind("could not turn to face /Above: still 0.0 degrees off across", 0), 0u)
        << failure;
    EXPECT_GE(frames, PlayerTestWorld::FramesFor(3));

    w.input->SetLookSensitivity(0);
    EXPECT_EQ(w.Run(player.Face(above)), "the look sensitivity is 0: the view cannot be turned");
}

TEST(ScriptedPlayerTest, KeysAreTappedHeldAndLetGoAsAPersonWould) {
    PlayerTestWorld w;
    w.AddPlayer(TwoRoomsLevel::RoomACentre());
    auto* watch = w.world.CreateObject("Watch").AddComponent<KeyWatch>();
    ScriptedPlayer player(w.world);

    EXPECT_EQ(w.Run(player.Tap(Key::F3)), "");
    // Extra frames after the tap would raise the held count if the key had been left down.
    w.Frames(3);
    EXPECT_EQ(watch->pressed, 1);
    EXPECT_EQ(watch->held, 1);

    EXPECT_EQ(w.Run(player.Hold(Key::F3)), "");
    w.Frames(3);
    EXPECT_EQ(w.Run(player.Release(Key::F3)), "");
    w.Frames(3);
    EXPECT_EQ(watch->pressed, 2);
    // One frame from the tap and three between hold and release; the frames after the release add
    // nothing.
    EXPECT_EQ(watch->held, 4);

    // Checked through the input action instead of a key, and it stays held over the frames until
    // the eyes are opened again.
    EXPECT_EQ(w.Run(player.SetEyesClosed(true)), "");
    w.Frames(2);
    EXPECT_TRUE(w.input->IsHeld(InputAction::Eyes));
    EXPECT_EQ(w.Run(player.SetEyesClosed(false)), "");
    w.Frames(1);
    EXPECT_FALSE(w.input->IsHeld(InputAction::Eyes));
}

TEST(ScriptedPlayerTest, APositionCheckSaysWhereTheObjectIsWhenItIsNotThere) {
    PlayerTestWorld w;
    Marker(w.world, "Lamp", {1, 2, 3});
    // 0.4 m off still passes with the default tolerance; the next check narrows it to 0.25, which
    // 1 m exceeds.
    EXPECT_EQ(ScriptedPlayer::CheckPosition(w.world, "/Lamp", {1, 2, 3.4f}), "");
    EXPECT_EQ(ScriptedPlayer::CheckPosition(w.world, "/Lamp", {1, 2, 4}, 0.25f),
              "/Lamp is at (1.00, 2.00, 3.00), 1.00 m from (1.00, 2.00, 4.00) (tolerance 0.25)");
    EXPECT_EQ(ScriptedPlayer::CheckPosition(w.world, "/Lantern", {0, 0, 0}),
              "there is no object /Lantern");
}

}  // namespace
}  // namespace engine::test
