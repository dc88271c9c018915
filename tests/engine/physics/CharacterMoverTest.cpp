/*
 * Drives a capsule mover through the two-room level and checks where its feet end up, whether it
 * stands on ground and what velocity it has left. Walks go through a small harness that moves the
 * mover and then steps the world, once for each fixed time step. The thin-wall test instead builds
 * a bare world and calls the mover directly, without stepping that world. Expected stopping places
 * are worked out from the level's own boxes and ramps and from the default character settings,
 * with the skin width as slack.
 */
#include "engine/physics/backend/CharacterMover.h"

#include "tests/engine/physics/TwoRoomsWorld.h"

#include <gtest/gtest.h>

#include <cmath>

namespace engine::physics {
namespace {

using test::LevelBox;
using test::TwoRoomsLevel;
using test::TwoRoomsWorld;

constexpr UserId kPlayerUser = 31;
constexpr float kStep = 0.02f;
// Read from the default settings, which are also what the movers here are built with, so the
// bounds follow a change of defaults.
constexpr float kSkin = CharacterSettings{}.skinWidth;
constexpr float kRadius = CharacterSettings{}.radius;

// The player in the two-room level, walked one physics step at a time as the game would:
// move first, then step the world so that triggers see where the capsule went.
struct Walk {
    explicit Walk(glm::vec3 feet, bool doorClosed = false)
        : level(doorClosed), mover(level.world, {}, feet, kPlayerUser) {
        // Five steps at rest let the capsule find the floor, so that a test starts from a grounded
        // mover.
        Settle();
    }

    // Holds one velocity for the whole time. The step count is rounded, not cut off, because 0.1f
    // / 0.02f may come out just under 5 and would lose a step.
    void For(glm::vec3 velocity, float seconds) {
        for (int k = 0, n = static_cast<int>(std::lround(seconds / kStep)); k < n; ++k) {
            mover.Move(velocity, kStep);
            level.world.Step();
        }
    }
    void Settle() { For({0, 0, 0}, 0.1f); }

    // Must stay above the mover, which is built from this level's world and has to be destroyed
    // before it.
    TwoRoomsWorld level;
    CharacterMover mover;
};

TEST(CharacterMover, WalksFromRoomToRoomThroughTheOpenDoorway) {
    Walk walk(TwoRoomsLevel::RoomACentre());
    ASSERT_TRUE(walk.mover.grounded());
    walk.For({2, 0, 0}, 8);
    const glm::vec3 end = walk.mover.position();
    EXPECT_GT(end.x, 8.0f);
    EXPECT_NEAR(end.z, 0.0f, 1e-3f);
    EXPECT_NEAR(end.y, 0.0f, kSkin + 1e-3f);
    EXPECT_TRUE(walk.mover.grounded());
}

TEST(CharacterMover, ClosedDoorStopsIt) {
    Walk walk(TwoRoomsLevel::RoomACentre(), true);
    walk.For({2, 0, 0}, 7);
    // The face on the side the walker comes from, lower in x than the door's centre.
    const float doorFace = TwoRoomsLevel::Door().centre.x - TwoRoomsLevel::Door().half.x;
    EXPECT_LT(walk.mover.position().x, doorFace - kRadius);
    // The lower bound shows that the walk reached the door and was not held up earlier.
    EXPECT_GT(walk.mover.position().x, doorFace - kRadius - 2 * kSkin);
    // velocity() gives what is left after blocking, not the 2 m/s asked for.
    EXPECT_NEAR(walk.mover.velocity().x, 0.0f, 1e-3f);
}

TEST(CharacterMover, SlidesAlongAWallItWalksIntoAtAnAngle) {
    Walk walk({-8, 0, 0});
    walk.For({-1.5f, 0, -1.5f}, 1.5f);
    // The west wall's face is at x = -10; the walk keeps its pace along the wall.
    EXPECT_NEAR(walk.mover.position().x, -10 + kRadius + kSkin, 0.01f);
    // Unhindered, 1.5 s at 1.5 m/s covers 2.25 m on each axis. In x that would end at -10.25,
    // beyond the wall; in z it still has to get nearly all of it.
    EXPECT_LT(walk.mover.position().z, -2.0f);
    EXPECT_NEAR(walk.mover.velocity().z, -1.5f, 0.01f);
}

TEST(CharacterMover, ClimbsAStepButNotAnythingTaller) {
    struct Case {
        const char* what;
        LevelBox obstacle;
        // Sign of the walk along z: from z = 0 the step lies towards -z and the platform towards
        // +z.
        float towardZ;
        bool climbs;
    };
    const Case cases[] = {
        {"0.25 m step", TwoRoomsLevel::Step(), -1, true},
        {"1 m platform", TwoRoomsLevel::Platform(), +1, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Walk walk({8.5f, 0, 0});
        walk.For({0, 0, 1.5f * c.towardZ}, 2);
        const float top = c.obstacle.centre.y + c.obstacle.half.y;
        const glm::vec3 end = walk.mover.position();
        EXPECT_TRUE(walk.mover.grounded());
        if (c.climbs) {
            EXPECT_NEAR(end.y, top, kSkin + 1e-3f);
            EXPECT_LT(end.z, -2.0f);
        } else {
            EXPECT_NEAR(end.y, 0.0f, kSkin + 1e-3f);
            // The platform is approached from lower z, so the near face is the centre minus the
            // half size.
            const float face = c.obstacle.centre.z - c.obstacle.half.z;
            EXPECT_LT(end.z, face - kRadius);
        }
    }
}

TEST(CharacterMover, WalksUpGentleRampsButNotSteepOnes) {
    struct Case {
        test::LevelRamp ramp;
        bool climbs;
    };
    for (const Case& c :
         {Case{TwoRoomsLevel::GentleRamp(), true}, Case{TwoRoomsLevel::SteepRamp(), false}}) {
        SCOPED_TRACE(c.ramp.degrees);
        // Starts midway across the ramp's width, so that the capsule meets the slope and not a
        // side edge.
        Walk walk({0.5f * (c.ramp.x0 + c.ramp.x1), 0, -1});
        walk.For({0, 0, 1.5f}, 3);
        const glm::vec3 end = walk.mover.position();
        if (c.climbs) {
            EXPECT_GT(end.y, 0.6f);
            EXPECT_TRUE(walk.mover.grounded());
        } else {
            EXPECT_LT(end.y, 0.05f);
            // On the steep ramp the feet must not even get past its z0 edge, although 3 s would
            // carry them 4.5 m from z = -1.
            EXPECT_LT(end.z, c.ramp.z0);
        }
    }
}

TEST(CharacterMover, FallsUnderGravityAndLands) {
    Walk walk(TwoRoomsLevel::RoomACentre());
    // Teleporting takes effect without a step: the position is exact and the ground is forgotten
    // at once.
    walk.mover.Teleport({-7, 3, -2});
    EXPECT_EQ(walk.mover.position(), glm::vec3(-7, 3, -2));
    EXPECT_FALSE(walk.mover.grounded());

    // Speed grows by g dt each step and the step moves by the new speed.
    const int n = 25;
    walk.For({0, 0, 0}, n * kStep);
    // The sum of g dt² k for k = 1 to 25: 9.81 * 0.0004 * 325 = 1.275 m. The smooth formula g t² /
    // 2 gives 1.226 m, which the 1 mm tolerance would reject.
    const float fallen = 9.81f * kStep * kStep * n * (n + 1) / 2;
    EXPECT_NEAR(walk.mover.position().y, 3 - fallen, 1e-3f);
    EXPECT_FALSE(walk.mover.grounded());

    walk.For({0, 0, 0}, 1);
    EXPECT_TRUE(walk.mover.grounded());
    EXPECT_NEAR(walk.mover.position().y, 0.0f, kSkin + 1e-3f);
    EXPECT_NEAR(walk.mover.velocity().y, 0.0f, 1e-3f);
}

TEST(CharacterMover, NeverPassesThroughAThinWall) {
    struct Case {
        const char* what;
        bool mesh;
        float speed;
    };
    const Case cases[] = {
        {"2 cm box, walking", false, 1.5f},   {"2 cm box, running", false, 6},
        {"2 cm box, flung", false, 40},       {"one-sided plane, walking", true, 1.5f},
        {"one-sided plane, flung", true, 40},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        PhysicsWorld world;
        BodyDesc floor;
        // Sizes are half extents, so with its centre at y = -0.1 the floor's top is at y = 0.
        floor.shape = BoxShape{{20, 0.1f, 20}};
        floor.pose.position = {0, -0.1f, 0};
        world.CreateBody(floor);
        BodyDesc wall;
        if (c.mesh) {
            // A single quad facing away from the walker: its back is the side walked into.
            wall.shape =
                MeshShape{{{2, 0, -20}, {2, 3, -20}, {2, 3, 20}, {2, 0, 20}}, {0, 1, 2, 0, 2, 3}};
        } else {
            // Puts the near face at x = 2, the plane of the quad, so that one bound serves both
            // walls.
            wall.shape = BoxShape{{0.01f, 1.5f, 20}};
            wall.pose.position = {2.01f, 1.5f, 0};
        }
        world.CreateBody(wall);

        CharacterMover mover(world, {}, {0, 0, 0}, kPlayerUser);
        for (int k = 0; k < 100; ++k) {
            // At 40 m/s a step covers 0.8 m, forty times the box's thickness, so checking only the
            // end of a step would miss the wall. The sideways tenth adds sliding, at most 8 m in
            // 100 steps, which stays within the wall's 20 m.
            mover.Move({c.speed, 0, 0.1f * c.speed}, kStep);
            ASSERT_LT(mover.position().x, 2 - kRadius + 1e-3f) << "step " << k;
        }
    }
}

TEST(CharacterMover, StepsOutOfAKinematicBodyThatMovedIntoIt) {
    Walk walk({-7, 0, -2});
    BodyDesc leaf;
    leaf.kind = BodyKind::Kinematic;
    leaf.shape = BoxShape{{0.5f, 1, 0.5f}};
    leaf.pose.position = {-7 + 0.6f, 1, -2};  // 0.2 m into the capsule.
    walk.level.world.CreateBody(leaf);

    // One step with no velocity, so that any movement comes from resolving the overlap.
    walk.For({0, 0, 0}, kStep);
    EXPECT_LT(walk.mover.position().x, -7 + 0.1f - kRadius);
    std::vector<Contact> contacts;
    // position() is at the feet while the query wants the capsule's centre, half a height up. The
    // mover's own body is ignored, as it would otherwise be found in the same place.
    const float centre = CharacterSettings{}.height / 2;
    walk.level.world.FindContacts(CapsuleShape{kRadius, CharacterSettings{}.height},
                                  {walk.mover.position() + glm::vec3(0, centre, 0)},
                                  {.ignore = walk.mover.body()}, contacts);
    EXPECT_TRUE(contacts.empty());
}

TEST(CharacterMover, TriggersSeeItsCapsule) {
    Walk walk({-3, 0, 0});
    int enters = 0;
    int stays = 0;
    int exits = 0;
    for (int k = 0; k < 150; ++k) {
        // One step at a time, so that the events of each step are read before the next one.
        walk.For({2, 0, 0}, kStep);
        for (const TriggerEvent& e : walk.level.world.triggerEvents()) {
            EXPECT_EQ(e.other, walk.mover.body());
            EXPECT_EQ(e.otherUserId, kPlayerUser);
            enters += e.phase == TriggerPhase::Enter;
            stays += e.phase == TriggerPhase::Stay;
            exits += e.phase == TriggerPhase::Exit;
        }
    }
    EXPECT_EQ(enters, 1);
    EXPECT_EQ(exits, 1);
    // 1.6 m of overlap at 4 cm a step.
    EXPECT_NEAR(stays, 40, 2);
}

}  // namespace
}  // namespace engine::physics
