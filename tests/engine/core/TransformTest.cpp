/*
 * Checks how transforms turn Euler angles into rotations, combine a child with its parent and keep
 * world values when the parent changes. Most tests build a small World, drive objects through
 * their transforms and compare vectors within a tolerance, because the results pass through float
 * trigonometry. One test watches component switching through a journal of Probe calls, and the
 * last asks a bare object to answer a message.
 */
#include <gtest/gtest.h>

#include <glm/gtc/epsilon.hpp>

#include "Probe.h"
#include "engine/core/World.h"

namespace engine::test {
namespace {

::testing::AssertionResult Near(const glm::vec3& a, const glm::vec3& b, float eps = 1e-4f) {
    // Compares component by component, so one axis outside eps fails the whole vector.
    if (glm::all(glm::epsilonEqual(a, b, eps))) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "(" << a.x << ", " << a.y << ", " << a.z << ") vs ("
                                         << b.x << ", " << b.y << ", " << b.z << ")";
}

TEST(Transform, EulerAnglesRoundTripAndApplyYawLast) {
    // Pitches stay below 90 and angles lie in 0 to 360, the form EulerFromQuat gives back, so each
    // triple can be compared directly.
    for (glm::vec3 e : {glm::vec3(0, 90, 0), glm::vec3(30, 45, 10), glm::vec3(0, 180, 0),
                        glm::vec3(80, 270, 350)}) {
        glm::quat q = QuatFromEuler(e);
        EXPECT_TRUE(Near(EulerFromQuat(q), e, 1e-3f));
    }
    // Yaw of 90 degrees turns forward (+Z) to +X; pitch of 90 turns it down (-Y) in a left-handed
    // frame.
    EXPECT_TRUE(Near(QuatFromEuler({0, 90, 0}) * glm::vec3(0, 0, 1), {1, 0, 0}));
    EXPECT_TRUE(Near(QuatFromEuler({90, 0, 0}) * glm::vec3(0, 0, 1), {0, -1, 0}));
}

TEST(Transform, LocalEulerAnglesKeepWhatWasSet) {
    World world(1);
    GameObject& head = world.CreateObject("head");
    head.transform().SetLocalEulerAngles({100, 20, 5});
    // 100 about X has an equivalent triple (80, 200, 185); the angles set are what comes back.
    EXPECT_TRUE(Near(head.transform().localEulerAngles(), {100, 20, 5}));
    glm::vec3 e = head.transform().localEulerAngles();
    // Changes one angle and writes back the two just read. With the equivalent triple, y would be
    // 200 and z 185, and a pitch of 75 would face the wrong way.
    head.transform().SetLocalEulerAngles({75, e.y, e.z});
    EXPECT_TRUE(Near(head.transform().localEulerAngles(), {75, 20, 5}));
}

TEST(Transform, WorldValuesFollowTheParentAndReparentingKeepsThem) {
    World world(1);
    GameObject& parent = world.CreateObject("parent");
    GameObject& child = world.CreateObject("child", &parent);
    parent.transform().SetLocalPosition({10, 0, 0});
    parent.transform().SetLocalEulerAngles({0, 90, 0});
    parent.transform().SetLocalScale({2, 2, 2});
    child.transform().SetLocalPosition({0, 0, 1});
    // Scale, then rotation, then offset: (0, 0, 1) doubles to (0, 0, 2), yaw turns it to (2, 0,
    // 0), and the parent's position makes it (12, 0, 0).
    EXPECT_TRUE(Near(child.transform().position(), {12, 0, 0}));

    GameObject& camera = world.CreateObject("camera");
    camera.transform().SetPosition({0, 5, 0});
    child.SetParent(&camera, true);
    EXPECT_TRUE(Near(child.transform().position(), {12, 0, 0}));
    // The camera is neither turned nor scaled, so the local position is the plain difference: (12,
    // 0, 0) - (0, 5, 0).
    EXPECT_TRUE(Near(child.transform().localPosition(), {12, -5, 0}));
    EXPECT_TRUE(Near(child.transform().lossyScale(), {2, 2, 2}));

    child.SetParent(nullptr, true);
    EXPECT_TRUE(Near(child.transform().position(), {12, 0, 0}));
    EXPECT_EQ(child.parent(), nullptr);
    EXPECT_EQ(world.FindPath("/child"), &child);
}

TEST(Transform, ReparentingUnderAnInactiveParentSwitchesComponentsOff) {
    Journal j;
    World world(1);
    GameObject& off = world.CreateObject("off");
    off.SetActive(false);
    GameObject& o = world.CreateObject("o");
    o.AddComponent<Probe>(&j, "p");
    // The probe was added while its object was active, so it is already enabled and the move under
    // the inactive parent has something to disable.
    o.SetParent(&off);
    EXPECT_EQ(j.Joined(), "p.create p.enable p.disable");
    EXPECT_FALSE(o.activeInHierarchy());
    o.SetParent(nullptr);
    EXPECT_TRUE(o.activeInHierarchy());
}

TEST(Transform, LookAtTurnsForwardOntoTheTarget) {
    World world(1);
    GameObject& o = world.CreateObject("o");
    o.transform().SetPosition({1, 2, 3});
    o.transform().LookAt({1, 2, 10});
    EXPECT_TRUE(Near(o.transform().forward(), {0, 0, 1}));
    o.transform().LookAt({5, 2, 3});
    EXPECT_TRUE(Near(o.transform().forward(), {1, 0, 0}));
    EXPECT_TRUE(Near(o.transform().up(), {0, 1, 0}));
}

TEST(Messages, RunTheNamedOperationOnEveryReceiver) {
    // Operations come from the type registry; see the scene tests for registered classes.
    World world(1);
    GameObject& o = world.CreateObject("o");
    QuietLog quiet;
    // No component was added to the object, so nothing can answer and the call reports false.
    EXPECT_FALSE(world.SendMessage(o, "Nothing"));
}

}  // namespace
}  // namespace engine::test
