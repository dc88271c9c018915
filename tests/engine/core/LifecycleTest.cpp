#include <gtest/gtest.h>

#include "Probe.h"
#include "engine/core/World.h"

namespace engine::test {
namespace {

TEST(Lifecycle, ActiveObjectGetsCallsInOrderOfLife) {
    Journal j;
    World world(1);
    GameObject& o = world.CreateObject("o");
    o.AddComponent<Probe>(&j, "p");
    EXPECT_EQ(j.Joined(), "p.create p.enable");
    world.Step(kFrame);
    world.Step(kFrame);
    EXPECT_EQ(j.Joined(), "p.create p.enable p.start p.update p.update");
    world.Destroy(o);
    EXPECT_EQ(j.lines.size(), 5u) << "destruction waits for the end of the frame";
    world.Step(kFrame);
    EXPECT_EQ(j.Joined(),
              "p.create p.enable p.start p.update p.update p.update p.disable p.destroy");
}

TEST(Lifecycle, InactiveObjectAndDisabledComponentWait) {
    Journal j;
    World world(1);
    GameObject& parent = world.CreateObject("parent");
    parent.SetActive(false);
    GameObject& child = world.CreateObject("child", &parent);
    child.AddComponent<Probe>(&j, "a");
    auto* b = child.AddComponent<Probe>(&j, "b");
    b->SetEnabled(false);
    world.Step(kFrame);
    EXPECT_TRUE(j.lines.empty()) << "nothing is created under an inactive parent";

    parent.SetActive(true);
    EXPECT_EQ(j.Joined(), "a.create a.enable b.create")
        << "a switched-off component is still created";
    world.Step(kFrame);
    EXPECT_EQ(j.Joined(), "a.create a.enable b.create a.start a.update");

    j.lines.clear();
    b->SetEnabled(true);
    world.Step(kFrame);
    EXPECT_EQ(j.Joined(), "b.enable b.start a.update b.update");

    j.lines.clear();
    parent.SetActive(false);
    world.Step(kFrame);
    EXPECT_EQ(j.Joined(), "a.disable b.disable");
    parent.SetActive(true);
    world.Step(kFrame);
    EXPECT_EQ(j.Joined(), "a.disable b.disable a.enable b.enable a.update b.update")
        << "created and started only once";
}

TEST(Lifecycle, StartWaitsUntilEnabledIfSwitchedOffBeforeFirstFrame) {
    Journal j;
    World world(1);
    GameObject& o = world.CreateObject("o");
    auto* p = o.AddComponent<Probe>(&j, "p");
    p->SetEnabled(false);
    world.Step(kFrame);
    world.Step(kFrame);
    EXPECT_EQ(j.Joined(), "p.create p.enable p.disable");
    p->SetEnabled(true);
    world.Step(kFrame);
    EXPECT_EQ(j.Joined(), "p.create p.enable p.disable p.enable p.start p.update");
}

TEST(Lifecycle, FindWithTagReturnsFirstActive) {
    World world(1);
    GameObject& a = world.CreateObject("a");
    GameObject& b = world.CreateObject("b");
    GameObject& c = world.CreateObject("c", &b);
    a.SetTag("Player");
    c.SetTag("Player");
    EXPECT_EQ(world.FindWithTag("Player"), &a);
    a.SetActive(false);
    EXPECT_EQ(world.FindWithTag("Player"), &c);
    b.SetActive(false);
    EXPECT_EQ(world.FindWithTag("Player"), nullptr);
    EXPECT_EQ(world.FindPath("/b/c"), &c);
}

TEST(Lifecycle, DestroyingDuringUpdateIsDeferredToTheFlush) {
    World world(1);
    GameObject& a = world.CreateObject("a");
    auto* counter = a.AddComponent<Counter>();
    Ref<Counter> ref = counter;
    world.Step(kFrame);
    world.Destroy(*counter);
    EXPECT_TRUE(ref) << "still there until the end of the frame";
    world.Step(kFrame);
    EXPECT_FALSE(ref);
    EXPECT_TRUE(a.components().empty());
}

TEST(Lifecycle, DestroyAfterUsesGameTime) {
    World world(1);
    Ref<GameObject> o = &world.CreateObject("o");
    world.DestroyAfter(*o, 0.5);
    for (int i = 0; i < 29; ++i) world.Step(kFrame);
    EXPECT_TRUE(o);
    world.SetTimeScale(0);
    for (int i = 0; i < 100; ++i) world.Step(kFrame);
    EXPECT_TRUE(o) << "a paused game does not count";
    world.SetTimeScale(1);
    world.Step(kFrame);
    world.Step(kFrame);
    EXPECT_FALSE(o);
}

}  // namespace
}  // namespace engine::test
