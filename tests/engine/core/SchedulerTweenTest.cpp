/*
 * Exercises work that a world carries out over time, namely scheduled calls and tweens, and
 * separately the ranges of the random numbers. Frames moves a world on by whole frames, and the
 * tests pick delays and frame counts so that an event falls inside or just past the frames run.
 * Calls and tweens follow scaled game time unless a tween is Unscaled, and they end with the
 * component or object they belong to. The last tween test forces a missing reference at each point
 * where a tween runs code given to it.
 */
#include <gtest/gtest.h>

#include "Probe.h"
#include "engine/core/World.h"

namespace engine::test {
namespace {

void Frames(World& w, int n, double frame = kFrame) {
    for (int i = 0; i < n; ++i) {
        w.Step(frame);
        w.EndFrame();
    }
}

TEST(Scheduler, CallsAfterDelayAndCanBeCancelledWhilePending) {
    World world(1);
    int a = 0, b = 0;
    ScheduleHandle ha = world.scheduler().After(0.5, [&] { ++a; });
    ScheduleHandle hb = world.scheduler().After(0.5, [&] { ++b; });
    EXPECT_TRUE(world.scheduler().IsPending(ha));
    Frames(world, 10);
    world.scheduler().Cancel(hb);
    EXPECT_FALSE(world.scheduler().IsPending(hb));
    // 10 + 20 frames reach 0.5 s, the moment both calls were due, so b stays 0 because of the
    // cancel.
    Frames(world, 20);
    EXPECT_EQ(a, 1);
    EXPECT_EQ(b, 0);
    EXPECT_FALSE(world.scheduler().IsPending(ha)) << "a call that ran is no longer pending";
    world.scheduler().Cancel(ha);  // Cancelling after the call is harmless.
}

class Ticker : public Component {
  public:
    int ticks = 0;
    void Tick() { ++ticks; }
};

TEST(Scheduler, RepeatingCallsKeepTheirRhythmAndStopWhileTheGameIsPaused) {
    World world(1);
    auto* owner = world.CreateObject("o").AddComponent<Ticker>();
    ScheduleHandle h = owner->Repeat(0.0, 0.05, &Ticker::Tick);
    Frames(world, 1);
    EXPECT_EQ(owner->ticks, 1) << "a first delay of 0 calls on the first frame";
    // 60 frames cover 1 s, and a call each 0.05 s falls on every third frame: 60 / 3 = 20, plus
    // the one at 0.
    Frames(world, 59);
    EXPECT_EQ(owner->ticks, 21) << "at 0, 0.05, ... 1.0 s";
    world.SetTimeScale(0);
    Frames(world, 30);
    EXPECT_EQ(owner->ticks, 21) << "a paused game makes no calls";
    EXPECT_TRUE(owner->IsPending(h));
}

// An owner switched off or destroyed takes its calls with it, as it takes its sequences.
TEST(Scheduler, AnOwnersCallsEndWhenItsObjectIsSwitchedOffOrItIsDestroyed) {
    struct Case {
        const char* name;
        void (*end)(World&, GameObject&, Component&);
        bool switchedOff;
    };
    const Case cases[] = {
        {"object switched off", [](World&, GameObject& o, Component&) { o.SetActive(false); },
         true},
        {"parent switched off",
         [](World&, GameObject& o, Component&) { o.parent()->SetActive(false); }, true},
        {"object destroyed", [](World& w, GameObject& o, Component&) { w.Destroy(o); }, false},
        {"component destroyed", [](World& w, GameObject&, Component& c) { w.Destroy(c); }, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        World world(1);
        GameObject& parent = world.CreateObject("parent");
        GameObject& o = world.CreateObject("o", &parent);
        auto* owner = o.AddComponent<Ticker>();
        int calls = 0;
        ScheduleHandle once = owner->After(0.5, &Ticker::Tick);
        ScheduleHandle again = owner->Repeat(0.5, 0.5, [&] { ++calls; });
        ScheduleHandle unowned = world.scheduler().After(0.5, [&] { ++calls; });
        c.end(world, o, *owner);
        // Destruction waits for the frame to run, so the handles are read after one frame in all
        // four cases.
        Frames(world, 1);
        EXPECT_FALSE(world.scheduler().IsPending(once));
        EXPECT_FALSE(world.scheduler().IsPending(again));
        EXPECT_TRUE(world.scheduler().IsPending(unowned)) << "a call of no one's is not touched";
        // In the destroyed cases owner, and in one of them o, no longer exists and must not be
        // touched.
        if (!c.switchedOff) continue;
        o.SetActive(true);
        parent.SetActive(true);
        Frames(world, 60);
        EXPECT_EQ(owner->ticks, 0) << "switching back on does not bring the calls back";
        // The 1 is the unowned call. A surviving repeat would have added calls at 0.5 and 1.0 s,
        // as 61 frames last about 1.017 s.
        EXPECT_EQ(calls, 1);
    }
}

TEST(Scheduler, ASwitchedOffOwnerCannotSchedule) {
    World world(1);
    GameObject& o = world.CreateObject("o");
    auto* owner = o.AddComponent<Ticker>();
    o.SetActive(false);
    QuietLog quiet;
    EXPECT_FALSE(owner->After(0.1, &Ticker::Tick).IsSet());
    o.SetActive(true);
    Frames(world, 10);
    EXPECT_EQ(owner->ticks, 0);
}

TEST(Tweens, MoveReachesTargetAndCompletes) {
    World world(1);
    GameObject& o = world.CreateObject("o");
    bool completed = false;
    world.tweens().LocalMove(o, {10, 0, 0}, 1.0).SetEase(Ease::Linear).OnComplete([&] {
        completed = true;
    });
    Frames(world, 30);
    // Halfway, linear easing gives 5 of 10. One frame moves the object 10 / 60 = 0.167, so the
    // tolerance allows for a frame either way.
    EXPECT_NEAR(o.transform().localPosition().x, 5.0f, 0.2f);
    Frames(world, 31);
    EXPECT_FLOAT_EQ(o.transform().localPosition().x, 10.0f);
    EXPECT_TRUE(completed);
    EXPECT_EQ(world.tweens().ActiveCount(), 0u);
}

TEST(Tweens, DelayAndYoyoReturnToTheStart) {
    World world(1);
    GameObject& o = world.CreateObject("o");
    // Two loops with Yoyo mean one run out and one back: 1 s of delay, 0.5 s up to 2 and 0.5 s
    // down. That is 120 frames, and the test runs 121.
    world.tweens().Scale(o, 2.0f, 0.5).SetEase(Ease::Linear).Delay(1.0).Loops(2, LoopType::Yoyo);
    Frames(world, 60);
    EXPECT_FLOAT_EQ(o.transform().localScale().x, 1.0f) << "nothing moves during the delay";
    Frames(world, 30);
    EXPECT_NEAR(o.transform().localScale().x, 2.0f, 0.05f);
    Frames(world, 31);
    EXPECT_FLOAT_EQ(o.transform().localScale().x, 1.0f);
}

TEST(Tweens, RewindPutsTheValueBackIncludingFromInsideItsOwnCompletion) {
    World world(1);
    GameObject& o = world.CreateObject("o");
    world.tweens().LocalMoveX(o, 4.0f, 1.0);
    Frames(world, 30);
    EXPECT_GT(o.transform().localPosition().x, 1.0f);
    world.tweens().Rewind(o);
    EXPECT_FLOAT_EQ(o.transform().localPosition().x, 0.0f);
    EXPECT_FALSE(world.tweens().IsTweening(o));

    // A sweep that restarts itself: the rewind in the callback puts the object back first.
    int sweeps = 0;
    // A std::function, captured by reference, because the lambda has to name itself to start the
    // next sweep.
    std::function<void()> sweep = [&] {
        ++sweeps;
        world.tweens().Rewind(o);
        world.tweens().LocalMoveX(o, 4.0f, 0.5).Delay(0.25).OnComplete(sweep);
    };
    sweep();
    // Delay and move take 0.25 + 0.5 = 0.75 s or 45 frames. After 46 the second sweep is still in
    // its delay, so x rests at 0.
    Frames(world, 46);
    EXPECT_EQ(sweeps, 2);
    EXPECT_FLOAT_EQ(o.transform().localPosition().x, 0.0f)
        << "back at the start for the next sweep";
}

TEST(Tweens, UnscaledRunsWhilePausedAndTweensEndWithTheirTarget) {
    World world(1);
    GameObject& a = world.CreateObject("a");
    GameObject& b = world.CreateObject("b");
    world.SetTimeScale(0);
    world.tweens().LocalMoveX(a, 1.0f, 0.5).Unscaled();
    world.tweens().LocalMoveX(b, 1.0f, 0.5);
    Frames(world, 31);
    EXPECT_FLOAT_EQ(a.transform().localPosition().x, 1.0f);
    EXPECT_FLOAT_EQ(b.transform().localPosition().x, 0.0f);
    world.Destroy(b);
    world.SetTimeScale(1);
    // Two frames are far short of b's 0.5 s, so its tween is gone because b is, not because it
    // finished.
    Frames(world, 2);
    EXPECT_EQ(world.tweens().ActiveCount(), 0u);
}

// A tween's getter runs when it starts, its setter on every step, its callback at the end; an empty
// reference in any of them ends that tween, not the frame, and says so once.
TEST(Tweens, AnEmptyReferenceInAGetterSetterOrCallbackEndsOnlyThatTween) {
    enum class Where { Getter, Setter, Completion, Rewind };
    for (Where where : {Where::Getter, Where::Setter, Where::Completion, Where::Rewind}) {
        SCOPED_TRACE(static_cast<int>(where));
        World world(1);
        GameLines log;
        GameObject& o = world.CreateObject("o");
        GameObject& other = world.CreateObject("other");
        Ref<GameObject> gone("gone");
        float value = 0.0f;
        TweenHandle h =
            world.tweens()
                .Float(
                    o,
                    [&] {
                        if (where == Where::Getter) gone->name();
                        return value;
                    },
                    [&](float v) {
                        // Rewinding writes the start value, which is the 0 that value holds at
                        // first; that is how this case fails in the rewind itself.
                        if (where == Where::Setter || (where == Where::Rewind && v == 0.0f))
                            gone->name();
                        value = v;
                    },
                    1.0f, 0.5)
                .Delay(0.1)
                .OnComplete([&] {
                    if (where == Where::Completion) gone->name();
                });
        world.tweens().LocalMoveX(other, 2.0f, 0.5);
        if (where == Where::Rewind) {
            // 12 frames are 0.2 s, past the 0.1 s delay, so the tween has started and has a start
            // value to go back to.
            Frames(world, 12);
            EXPECT_NO_THROW(world.tweens().Rewind(o));
        }
        EXPECT_NO_THROW(Frames(world, 60));
        EXPECT_FALSE(world.tweens().IsActive(h));
        EXPECT_FLOAT_EQ(other.transform().localPosition().x, 2.0f) << "other tweens go on";
        // One line even for the setter, which would run on each step: the first fault ends the
        // tween.
        ASSERT_EQ(log.lines.size(), 1u);
        EXPECT_EQ(log.lines[0], "missing reference: /o, field gone is empty; tween ended");
    }
}

TEST(Random, RangesHonourTheirBounds) {
    Random r(7);
    bool sawMin = false;
    // The seed is fixed, so the outcome repeats. 20000 evenly spread draws over 30 whole numbers
    // make it near certain that the lower bound turns up.
    for (int i = 0; i < 20000; ++i) {
        int v = r.Range(75, 105);
        ASSERT_GE(v, 75);
        // The upper bound is left out for integers but allowed for floats.
        ASSERT_LT(v, 105);
        float f = r.Range(0.9f, 1.2f);
        ASSERT_GE(f, 0.9f);
        ASSERT_LE(f, 1.2f);
        sawMin |= v == 75;
    }
    EXPECT_TRUE(sawMin);
    // An empty range gives back its lower bound.
    EXPECT_EQ(r.Range(3, 3), 3);
    EXPECT_FLOAT_EQ(r.Range(2.0f, 2.0f), 2.0f);
    Random a(42), b(42);
    for (int i = 0; i < 10; ++i) EXPECT_EQ(a.NextU32(), b.NextU32());
}

}  // namespace
}  // namespace engine::test
