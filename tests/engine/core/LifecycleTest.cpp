/*
 * Pins down when a component's life calls run and in what order, with Probe writing them to a
 * Journal and Counter counting updates. Creating and enabling show up as soon as AddComponent,
 * SetActive or SetEnabled returns, while start, updates and removal happen inside Step, so the
 * tests compare the journal between those calls. Other tests cover lookup by tag, staging a scene
 * before the world adopts it, steps ended by a missing requirement, and delayed destruction.
 * Journals are declared before their world, so they outlive the probes that write to them.
 */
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
    // An object marked for destruction still gets its update in the frame that removes it; disable
    // and destroy follow that update.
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

    // The components are taken one at a time: a is created and enabled before b is created. b is
    // switched off, so it gets no enable yet.
    parent.SetActive(true);
    EXPECT_EQ(j.Joined(), "a.create a.enable b.create")
        << "a switched-off component is still created";
    world.Step(kFrame);
    EXPECT_EQ(j.Joined(), "a.create a.enable b.create a.start a.update");

    j.lines.clear();
    b->SetEnabled(true);
    // b starts before a updates, so pending starts run ahead of the frame's updates, not just
    // before the component's own first one.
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
    // The first enable came and went without a frame, so the start is still owed and comes after
    // the second enable.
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
    // c is still active itself, but an inactive parent hides it from the tag search. The path
    // lookup below finds it all the same.
    b.SetActive(false);
    EXPECT_EQ(world.FindWithTag("Player"), nullptr);
    EXPECT_EQ(world.FindPath("/b/c"), &c);
}

// Which every-frame calls a class has is read from the class, so one whose call goes on to its
// base's keeps being called.
class CallsItsBase : public Component {
  public:
    int updates = 0, lateUpdates = 0, steps = 0;

  protected:
    void OnUpdate() override {
        ++updates;
        Component::OnUpdate();
    }
    void OnLateUpdate() override {
        ++lateUpdates;
        Component::OnLateUpdate();
    }
    void OnPhysicsStep() override {
        ++steps;
        Component::OnPhysicsStep();
    }
};
// Overrides nothing itself, so a check that looked just at the last class would miss its calls.
class InheritsItsCalls : public CallsItsBase {};

TEST(Lifecycle, AnOverrideThatCallsItsBaseIsCalledEveryFrame) {
    World world(1);
    auto* direct = world.CreateObject("a").AddComponent<CallsItsBase>();
    auto* inherited = world.CreateObject("b").AddComponent<InheritsItsCalls>();
    for (int i = 0; i < 30; ++i) world.Step(kFrame);
    for (const CallsItsBase* c : {direct, static_cast<CallsItsBase*>(inherited)}) {
        EXPECT_EQ(c->updates, 30);
        EXPECT_EQ(c->lateUpdates, 30);
        // Physics steps follow elapsed time rather than frames: 30 / 60 = 0.5 s, and 0.5 / 0.02 =
        // 25.
        EXPECT_EQ(c->steps, 25) << "0.5 s of fixed steps of 0.02 s";
    }
    // Counter overrides OnUpdate alone, so the other two calls read as inherited from Component.
    static_assert(Component::InheritsUpdate<Counter>() == false);
    static_assert(Component::InheritsLateUpdate<Counter>() &&
                  Component::InheritsPhysicsStep<Counter>());
    static_assert(!Component::InheritsUpdate<InheritsItsCalls>());
}

// A scene arrives as a whole: a creation call finds an object that the file lists after its own.
class FindsThePlayer : public Component {
  public:
    GameObject* found = nullptr;

  protected:
    void OnCreate() override { found = &RequireWithTag("Player"); }
};

TEST(Lifecycle, ACreationCallFindsAnObjectListedLaterInTheScene) {
    World world(1);
    std::vector<std::unique_ptr<GameObject>> roots;
    roots.push_back(world.CreateStaged("HUD"));
    auto* hud = static_cast<FindsThePlayer*>(
        world.AddStagedComponent(*roots.back(), MakeComponent<FindsThePlayer>()));
    auto holder = world.CreateStaged("Holder");
    auto player = world.CreateStaged("Player");
    player->SetTag("Player");
    // Kept before the move below leaves the unique_ptr empty.
    GameObject* playerObject = player.get();
    world.AttachStaged(*holder, std::move(player));
    roots.push_back(std::move(holder));
    // The HUD comes first and the player sits under a later root, so the HUD's OnCreate succeeds
    // only if the player is already in place when it runs.
    world.AdoptRoots(std::move(roots));
    EXPECT_EQ(hud->found, playerObject);
}

TEST(Lifecycle, RequiredThingsThatAreMissingEndTheStepWithOneLineNamingThem) {
    World world(1);
    GameLines log;
    auto* finder = world.CreateObject("HUD").AddComponent<FindsThePlayer>();
    // OnCreate ran inside AddComponent and was ended by the failed lookup, so found kept its null
    // while the component still came back.
    EXPECT_EQ(finder->found, nullptr);
    struct Unused : engine::System {};
    struct Asks : Component {
        void Sibling() { Require<Counter>(); }
        void System() { RequireSystem<Unused>(); }
        void Parent() { RequireParent(); }
    };
    auto* asks = world.CreateObject("asks").AddComponent<Asks>();
    // Guard runs the callable as a step with the given name; the name returns at the end of the
    // logged line, as in "Sibling ended".
    world.Guard(asks, "Sibling", [&] { asks->Sibling(); });
    world.Guard(asks, "System", [&] { asks->System(); });
    world.Guard(asks, "Parent", [&] { asks->Parent(); });
    ASSERT_EQ(log.lines.size(), 4u);
    EXPECT_NE(log.lines[0].find("/HUD, no object tagged Player in the scene; OnCreate ended"),
              std::string::npos)
        << log.lines[0];
    EXPECT_NE(log.lines[1].find("/asks, no engine::test::"), std::string::npos) << log.lines[1];
    EXPECT_NE(log.lines[1].find("Counter on /asks; Sibling ended"), std::string::npos)
        << log.lines[1];
    EXPECT_NE(log.lines[2].find("the world has no engine::test::"), std::string::npos)
        << log.lines[2];
    EXPECT_NE(log.lines[3].find("/asks has no parent; Parent ended"), std::string::npos)
        << log.lines[3];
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
    // Destroying a component leaves its object alive with an empty component list.
    EXPECT_TRUE(a.components().empty());
}

TEST(Lifecycle, DestroyAfterUsesGameTime) {
    World world(1);
    Ref<GameObject> o = &world.CreateObject("o");
    world.DestroyAfter(*o, 0.5);
    // 29 frames are 0.483 s, just short of 0.5. The paused frames add nothing, and two more bring
    // the total to 31 frames or 0.517 s.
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
