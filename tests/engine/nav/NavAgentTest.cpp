/*
 * Walks agents over the two-room level in small fixed steps and checks how they move, turn, stop
 * and go on. The parameterised tests take their mesh from the fixture, so the same expectations
 * hold for one tile and for many; one plain test compares the two directly. An agent gets its
 * destination first and is then driven by Update, with each test counting its own steps as the
 * clock. Expected values are bounds worked out from the agent's settings, except where two equal
 * runs must match exactly.
 */
#include "engine/nav/backend/NavAgent.h"

#include "engine/core/Log.h"
#include "tests/engine/nav/TwoRoomsNav.h"

#include <gtest/gtest.h>

#include <glm/gtc/constants.hpp>
#include <glm/trigonometric.hpp>
#include <glm/vec2.hpp>

#include <DetourNavMesh.h>

#include <glm/gtc/type_ptr.hpp>

#include <cmath>
#include <set>
#include <utility>
#include <vector>

namespace engine::nav {
namespace {

using test::TwoRoomsLevel;
using test::TwoRoomsNavMesh;
using test::TwoRoomsTiledNavMesh;

// Seconds per Update. Step counts below follow from it: 50 steps are 1 s and 1000 are 20 s.
constexpr float kStep = 0.02f;

// Measures on the floor plane only, so a small difference in height between the mesh and a given
// point does not count as distance.
float Across(glm::vec3 a, glm::vec3 b) {
    return glm::distance(glm::vec2(a.x, a.z), glm::vec2(b.x, b.z));
}

// Steps until the agent has arrived or the time is up; the seconds it took, or the limit.
float RunUntilArrived(NavAgent& agent, float limit) {
    float t = 0;
    // An agent already there gives 0 without a step. One that runs out of time leaves with t at
    // the limit or just past it, which fails the callers' strict less-than.
    while (t < limit && !agent.reachedDestination()) {
        agent.Update(kStep);
        t += kStep;
    }
    return t;
}

// Every walk is tried over one tile and over tiles, whose seams it crosses on the way.
class NavAgentWalks : public ::testing::TestWithParam<test::TwoRoomsBake> {
  protected:
    const NavMesh& Mesh() const { return GetParam().mesh(); }
};
INSTANTIATE_TEST_SUITE_P(TwoRooms, NavAgentWalks, ::testing::ValuesIn(test::TwoRoomsBakes()),
                         test::BakeName);

TEST_P(NavAgentWalks, ReachesItsDestinationWithinTheStoppingDistanceAndComesToRest) {
    const glm::vec3 destination{6, 0, 2};
    for (const float stop : {0.0f, 1.5f}) {
        SCOPED_TRACE(stop);
        NavAgent agent(Mesh(), {.stoppingDistance = stop}, {-8, 0, -2});
        ASSERT_TRUE(agent.SetDestination(destination));
        EXPECT_EQ(agent.pathStatus(), PathStatus::Complete);
        EXPECT_LT(RunUntilArrived(agent, 20), 20);

        // One more second after arrival: the agent must settle, and must not take its arrival
        // back.
        for (int k = 0; k < 50; ++k) agent.Update(kStep);
        EXPECT_TRUE(agent.reachedDestination());
        EXPECT_LE(Across(agent.position(), destination), stop + 0.06f);
        // For a stopping distance of 1.5 this forbids halting closer than 1.44 m; for 0 the bound
        // is negative and only the upper one matters.
        EXPECT_GE(Across(agent.position(), destination), stop - 0.06f);
        EXPECT_LT(glm::length(agent.velocity()), 1e-3f);
    }
}

TEST_P(NavAgentWalks, TurnsAlongThePathAtItsAngularSpeedAndStaysOnTheMesh) {
    const NavMesh& mesh = Mesh();
    const AgentSettings settings{.angularSpeedDegrees = 180};
    NavAgent agent(mesh, settings, {-9, 0, -2.5f});
    ASSERT_EQ(agent.yaw(), 0.0f);
    ASSERT_TRUE(agent.SetDestination({9, 0, 0}));

    // 180 degrees a second is pi radians, so a step of 0.02 s allows about 0.063 rad; the 1e-5
    // absorbs float rounding.
    const float maxTurn = glm::radians(settings.angularSpeedDegrees) * kStep + 1e-5f;
    bool alignedInCorridor = false;
    float previousYaw = agent.yaw();
    for (int k = 0; k < 1000 && !agent.reachedDestination(); ++k) {
        agent.Update(kStep);
        // The remainder brings the difference into -pi to pi, so a yaw that wraps from just under
        // pi to just over -pi counts as the small turn it is.
        const float turned = std::remainder(agent.yaw() - previousYaw, glm::two_pi<float>());
        ASSERT_LE(std::abs(turned), maxTurn) << "step " << k;
        previousYaw = agent.yaw();

        const auto onMesh = mesh.NearestPoint(agent.position());
        ASSERT_TRUE(onMesh);
        ASSERT_LT(Across(*onMesh, agent.position()), 1e-3f) << "step " << k;

        // Halfway down the corridor it faces down the corridor, the way it is going.
        if (std::abs(agent.position().x) < 1.0f) {
            // A forward x of 0.98 allows about 11 degrees off the corridor's axis.
            EXPECT_GT(agent.forward().x, 0.98f);
            alignedInCorridor = true;
        }
    }
    // Without this the facing check could pass by never having run.
    EXPECT_TRUE(alignedInCorridor);
    EXPECT_TRUE(agent.reachedDestination());
}

TEST(NavAgent, WalksAcrossTileSeamsAsItWouldOverOneTile) {
    // The time to walk from room A's far corner to room B's far wall, and the tiles walked in.
    const auto walk = [](const NavMesh& mesh, std::set<std::pair<int, int>>& tiles) {
        NavAgent agent(mesh, {}, {-9, 0, -2.5f});
        EXPECT_TRUE(agent.SetDestination({9, 0, 0}));
        float t = 0;
        while (t < 20 && !agent.reachedDestination()) {
            const glm::vec3 before = agent.position();
            agent.Update(kStep);
            t += kStep;
            int x = 0;
            int z = 0;
            mesh.detourMesh().calcTileLoc(glm::value_ptr(agent.position()), &x, &z);
            tiles.insert({x, z});
            // Under way it never stalls, at a seam or anywhere else.
            if (t > 1 && agent.remainingDistance() > 1) {
                // Asks for half the stride of full speed. The first second and the last metre are
                // left out, since the agent starts from rest and comes to a stop.
                EXPECT_GT(Across(before, agent.position()), 0.5f * agent.settings().speed * kStep)
                    << "at " << t << " s";
            }
        }
        return t;
    };
    std::set<std::pair<int, int>> oneTile;
    std::set<std::pair<int, int>> tiles;
    const float overOne = walk(TwoRoomsNavMesh(), oneTile);
    const float overTiles = walk(TwoRoomsTiledNavMesh(), tiles);
    EXPECT_EQ(oneTile.size(), 1u);
    // Makes sure that the second walk really crossed seams, without which comparing the times
    // would show nothing.
    EXPECT_GE(tiles.size(), 6u);
    EXPECT_LT(overOne, 20);
    EXPECT_NEAR(overTiles, overOne, 0.03f * overOne);
}

// A point walking the mesh's path between two places at a steady pace.
class Runner {
  public:
    Runner(const NavMesh& mesh, glm::vec3 from, glm::vec3 to, float speed) : speed_(speed) {
        // EXPECT, because gtest's ASSERT macros return from the function and cannot be used in a
        // constructor.
        EXPECT_EQ(mesh.FindPath(from, to, corners_), PathStatus::Complete);
    }
    // Spends the distance covered leg by leg. At 2 m/s, 3.5 s is 7 m: with legs of 4 and 5 m, 3 m
    // are left for the second, so the point is 3/5 along it. Past the end it stays at the last
    // corner.
    glm::vec3 At(float seconds) const {
        float left = speed_ * seconds;
        for (std::size_t i = 1; i < corners_.size(); ++i) {
            const float leg = glm::distance(corners_[i - 1], corners_[i]);
            if (left <= leg) return glm::mix(corners_[i - 1], corners_[i], left / leg);
            left -= leg;
        }
        return corners_.back();
    }

  private:
    float speed_;
    std::vector<glm::vec3> corners_;
};

TEST_P(NavAgentWalks, ChaserWhoseDestinationIsResetEveryStepCatchesAMovingTarget) {
    const NavMesh& mesh = Mesh();
    const Runner target(mesh, {-6, 0, -0.5f}, {8, 0, -0.5f}, 2.0f);
    NavAgent chaser(mesh, {.speed = 3.5f, .stoppingDistance = 0.5f}, {-9, 0, -2.5f});

    // Negative until the chaser has first come within 0.8 m.
    float caughtAt = -1;
    for (int k = 0; k < 300; ++k) {
        const float t = k * kStep;
        ASSERT_TRUE(chaser.SetDestination(target.At(t)));
        chaser.Update(kStep);
        const float gap = Across(chaser.position(), target.At(t));
        // The start gap is about 3.6 m and closes at up to 1.5 m/s, so roughly 2 s would do on a
        // straight chase. Once caught, the target may draw away to 1 m but no further.
        if (caughtAt < 0 && gap < 0.8f) caughtAt = t;
        if (caughtAt >= 0) {
            EXPECT_LT(gap, 1.0f) << "fell behind at " << t << " s";
        }
    }
    // The target keeps walking for 7 s; the chaser is on its heels well before.
    ASSERT_GE(caughtAt, 0.0f);
    EXPECT_LT(caughtAt, 5.0f);
}

TEST_P(NavAgentWalks, StoppedOrDisabledAgentStaysPutAndGoesOnAfterwards) {
    for (const bool disable : {false, true}) {
        SCOPED_TRACE(disable ? "disabled" : "stopped");
        NavAgent agent(Mesh(), {}, {-8, 0, -2});
        const glm::vec3 destination{6, 0, 2};
        ASSERT_TRUE(agent.SetDestination(destination));
        for (int k = 0; k < 50; ++k) agent.Update(kStep);

        if (disable)
            agent.SetEnabled(false);
        else
            agent.SetStopped(true);
        const glm::vec3 held = agent.position();
        for (int k = 0; k < 100; ++k) agent.Update(kStep);
        // Compared exactly: the position was taken before the first held step, so even a little
        // coasting would fail.
        EXPECT_EQ(agent.position(), held);
        EXPECT_EQ(agent.velocity(), glm::vec3(0.0f));
        // The destination outlives the pause, which is why the agent can finish the walk below
        // without being given it again.
        EXPECT_TRUE(agent.HasDestination());
        EXPECT_EQ(agent.destination(), destination);

        if (disable)
            agent.SetEnabled(true);
        else
            agent.SetStopped(false);
        EXPECT_LT(RunUntilArrived(agent, 20), 20);
    }
}

TEST_P(NavAgentWalks, UnreachableOrOffMeshDestinations) {
    QuietLog quiet;
    NavAgent agent(Mesh(), {}, {-8, 0, -2});
    const glm::vec3 platformTop{8.5f, 1.0f, 2};
    ASSERT_TRUE(agent.SetDestination(platformTop));
    // The destination is accepted although no path leads all the way, so callers must look at the
    // status and not just at the returned bool.
    EXPECT_EQ(agent.pathStatus(), PathStatus::Partial);
    for (int k = 0; k < 1000; ++k) agent.Update(kStep);
    EXPECT_FALSE(agent.reachedDestination());
    // It waits at the foot of the platform, as close as it can get.
    EXPECT_LT(Across(agent.position(), platformTop), 1.6f);
    EXPECT_LT(glm::length(agent.velocity()), 1e-3f);

    EXPECT_FALSE(agent.SetDestination({40, 0, 40}));
    // A refused destination leaves the earlier one in place.
    EXPECT_EQ(agent.destination(), platformTop);

    NavAgent lost(Mesh(), {}, {40, 0, 40});
    EXPECT_FALSE(lost.onMesh());
    // An agent created away from the mesh refuses even a good destination until Warp has put it on
    // the mesh.
    EXPECT_FALSE(lost.SetDestination({-8, 0, -2}));
    ASSERT_TRUE(lost.Warp({-7, 0, 0}));
    EXPECT_TRUE(lost.SetDestination({6, 0, 2}));
}

TEST_P(NavAgentWalks, SameCallsGiveTheSameWalk) {
    const auto run = [this] {
        NavAgent agent(Mesh(), {.stoppingDistance = 0.3f}, {-9, 0, -2.5f});
        std::vector<glm::vec3> track;
        for (int k = 0; k < 400; ++k) {
            // The goal moves 0.035 m a step, or 1.75 m/s, and weaves half a metre to either side,
            // so the path is asked for anew on each step.
            agent.SetDestination({-6 + 0.035f * k, 0, 0.5f * std::sin(0.05f * k)});
            agent.Update(kStep);
            track.push_back(agent.position());
        }
        return track;
    };
    // Each run builds its own agent, and the tracks must agree to the last bit, with no tolerance.
    EXPECT_EQ(run(), run());
}

}  // namespace
}  // namespace engine::nav
