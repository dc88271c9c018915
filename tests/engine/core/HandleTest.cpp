/*
 * Checks that a Ref reads empty once its object or component is gone, and that using an empty one
 * ends just the step that used it. The first tests destroy a target, or the whole world around it,
 * and then read the ref by bool, get() and arrow. The later ones drive a component whose field is
 * never filled through frames, a sequence and scheduled calls, and judge by its counters and the
 * log lines kept by GameLines.
 */
#include <gtest/gtest.h>

#include "Probe.h"
#include "engine/core/World.h"

namespace engine::test {
namespace {

TEST(Handles, ReadEmptyOnceTheTargetIsDestroyed) {
    World world(1);
    GameObject& parent = world.CreateObject("parent");
    GameObject& child = world.CreateObject("child", &parent);
    auto* probe = child.AddComponent<Counter>();
    Ref<GameObject> parentRef = &parent;
    Ref<GameObject> childRef = &child;
    Ref<Component> componentRef = probe;
    world.Destroy(parent);
    // Destroying the parent takes effect within this frame and takes the child and its component
    // along, so all three refs empty together.
    world.Step(kFrame);
    EXPECT_FALSE(parentRef);
    EXPECT_FALSE(childRef);
    EXPECT_FALSE(componentRef);
    // A new object reusing the freed slot must not be mistaken for the old one.
    GameObject& other = world.CreateObject("other");
    EXPECT_FALSE(childRef);
    EXPECT_NE(childRef.get(), &other);
    // The arrow throws on an empty ref rather than giving a null pointer, and that exception is
    // what ends a step.
    EXPECT_THROW(childRef->name(), MissingReference);
}

TEST(Handles, ARefKeptPastItsWorldReadsEmptyAlsoOnceALaterWorldFillsTheSameSlots) {
    Ref<GameObject> survivor;
    Ref<Counter> survivingComponent;
    {
        World world(1);
        GameObject& o = world.CreateObject("o");
        survivor = &o;
        survivingComponent = o.AddComponent<Counter>();
    }
    EXPECT_FALSE(survivor);
    EXPECT_FALSE(survivingComponent);
    EXPECT_THROW(survivor->name(), MissingReference);

    World later(2);
    // One object with one component lived in the old world; eight of each make reuse of their
    // slots likely.
    for (int i = 0; i < 8; ++i) later.CreateObject("o").AddComponent<Counter>();
    EXPECT_EQ(survivor.get(), nullptr) << "a later world's objects are not the old world's";
    EXPECT_EQ(survivingComponent.get(), nullptr);
}

TEST(Handles, AssignmentKeepsTheFieldLabel) {
    World world(1);
    Ref<GameObject> field("doorScript");
    // The right-hand ref carries no label, so only its target may be taken over; the label is what
    // the exception reports.
    field = Ref<GameObject>(&world.CreateObject("door"));
    EXPECT_STREQ(field.label(), "doorScript");
    field = nullptr;
    try {
        field->name();
        FAIL();
    } catch (const MissingReference& e) {
        EXPECT_EQ(e.label(), "doorScript");
    }
}

class UsesEmptyRef : public Component {
  public:
    Ref<GameObject> target{"target"};
    int before = 0;
    int after = 0;
    int sequenceSteps = 0;
    int scheduledBefore = 0;
    int scheduledAfter = 0;

    // sequenceSteps reads 1 at the start, 2 after the wait, and 3 only if target is set.
    Sequence Run() {
        ++sequenceSteps;
        co_await Wait(0.1);
        ++sequenceSteps;
        target->SetName("x");
        ++sequenceSteps;
    }

  protected:
    void OnUpdate() override {
        ++before;
        target->SetName("x");
        ++after;
    }
};

TEST(Handles, MissingReferenceEndsOnlyTheStepThatUsesIt) {
    World world(1);
    GameLines log;
    GameObject& a = world.CreateObject("a");
    auto* user = a.AddComponent<UsesEmptyRef>();
    auto* counter = world.CreateObject("b").AddComponent<Counter>();

    world.Step(kFrame);
    world.Step(kFrame);
    EXPECT_EQ(user->before, 2) << "the next frame calls it again";
    EXPECT_EQ(user->after, 0);
    EXPECT_EQ(counter->updates, 2) << "other components are untouched";
    ASSERT_EQ(log.lines.size(), 1u) << "the same fault in the next frame is not logged again";
    EXPECT_NE(log.lines[0].find("field target is empty"), std::string::npos) << log.lines[0];
    EXPECT_NE(log.lines[0].find("/a"), std::string::npos) << log.lines[0];
    EXPECT_NE(log.lines[0].find("OnUpdate"), std::string::npos) << log.lines[0];

    // In a sequence: the sequence ends, the owner goes on.
    log.lines.clear();
    user->StartSequence(user->Run());
    // Ten frames last about 0.167 s, past the 0.1 s wait. OnUpdate fails in these frames too, so
    // the count below picks lines by their ending.
    for (int i = 0; i < 10; ++i) world.Step(kFrame);
    EXPECT_EQ(user->sequenceSteps, 2);
    EXPECT_EQ(world.sequences().RunningCount(), 0u);
    EXPECT_EQ(std::count_if(log.lines.begin(), log.lines.end(),
                            [](const std::string& l) {
                                return l.find("; sequence ended") != std::string::npos;
                            }),
              1);

    // In a scheduled call: that call ends, the next one still runs.
    world.scheduler().After(0.05, [user] {
        ++user->scheduledBefore;
        user->target->SetName("x");
        ++user->scheduledAfter;
    });
    // The first call throws before its own ++scheduledAfter, so the 1 expected below comes from
    // this one.
    world.scheduler().After(0.06, [user] { ++user->scheduledAfter; });
    for (int i = 0; i < 10; ++i) world.Step(kFrame);
    EXPECT_EQ(user->scheduledBefore, 1);
    EXPECT_EQ(user->scheduledAfter, 1);
}

// An emptied field read every frame once wrote a line every frame: thousands in a short run.
TEST(Handles, AMissingReferenceIsLoggedOnceForEachComponentFieldAndStep) {
    World world(1);
    GameLines log;
    GameObject& a = world.CreateObject("a");
    auto* user = a.AddComponent<UsesEmptyRef>();
    const std::string line =
        "missing reference: " + user->typeName() + " on /a, field target is empty; ";
    for (int i = 0; i < 600; ++i) world.Step(kFrame);
    EXPECT_EQ(log.lines, std::vector<std::string>{line + "OnUpdate ended"});

    // Another step of the same component, and a new component where the old one was, are
    // faults of their own.
    user->StartSequence(user->Run());
    for (int i = 0; i < 20; ++i) world.Step(kFrame);
    // Whatever the old component does in the frame that removes it adds no line, since its faults
    // are already logged; the third line comes from its replacement.
    world.Destroy(*user);
    world.Step(kFrame);
    a.AddComponent<UsesEmptyRef>();
    for (int i = 0; i < 20; ++i) world.Step(kFrame);
    EXPECT_EQ(log.lines, (std::vector<std::string>{line + "OnUpdate ended", line + "sequence ended",
                                                   line + "OnUpdate ended"}));
}

}  // namespace
}  // namespace engine::test
