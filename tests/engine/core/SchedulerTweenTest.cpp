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
    Frames(world, 20);
    EXPECT_EQ(a, 1);
    EXPECT_EQ(b, 0);
    EXPECT_FALSE(world.scheduler().IsPending(ha)) << "a call that ran is no longer pending";
    world.scheduler().Cancel(ha);  // Cancelling after the call is harmless.
}

TEST(Scheduler, RepeatingCallsKeepTheirRhythmAndFollowTheOwner) {
    World world(1);
    GameObject& o = world.CreateObject("o");
    auto* owner = o.AddComponent<Counter>();
    int calls = 0;
    world.scheduler().Repeat(
        0.0, 0.05, [&] { ++calls; }, owner);
    Frames(world, 1);
    EXPECT_EQ(calls, 1) << "a first delay of 0 calls on the first frame";
    Frames(world, 59);
    EXPECT_EQ(calls, 21) << "at 0, 0.05, ... 1.0 s";
    o.SetActive(false);
    Frames(world, 30);
    EXPECT_EQ(calls, 21) << "no calls while the owner is switched off";
    o.SetActive(true);
    world.SetTimeScale(0);
    Frames(world, 30);
    EXPECT_EQ(calls, 21) << "a paused game makes no calls";
    world.SetTimeScale(1);
    world.Destroy(o);
    Frames(world, 30);
    EXPECT_EQ(world.scheduler().PendingCount(), 0u) << "ends with its owner";
}

TEST(Tweens, MoveReachesTargetAndCompletes) {
    World world(1);
    GameObject& o = world.CreateObject("o");
    bool completed = false;
    world.tweens().LocalMove(o, {10, 0, 0}, 1.0).SetEase(Ease::Linear).OnComplete([&] {
        completed = true;
    });
    Frames(world, 30);
    EXPECT_NEAR(o.transform().localPosition().x, 5.0f, 0.2f);
    Frames(world, 31);
    EXPECT_FLOAT_EQ(o.transform().localPosition().x, 10.0f);
    EXPECT_TRUE(completed);
    EXPECT_EQ(world.tweens().ActiveCount(), 0u);
}

TEST(Tweens, DelayAndYoyoReturnToTheStart) {
    World world(1);
    GameObject& o = world.CreateObject("o");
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
    std::function<void()> sweep = [&] {
        ++sweeps;
        world.tweens().Rewind(o);
        world.tweens().LocalMoveX(o, 4.0f, 0.5).Delay(0.25).OnComplete(sweep);
    };
    sweep();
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
    Frames(world, 2);
    EXPECT_EQ(world.tweens().ActiveCount(), 0u);
}

TEST(Random, RangesHonourTheirBounds) {
    Random r(7);
    bool sawMin = false;
    for (int i = 0; i < 20000; ++i) {
        int v = r.Range(75, 105);
        ASSERT_GE(v, 75);
        ASSERT_LT(v, 105);
        float f = r.Range(0.9f, 1.2f);
        ASSERT_GE(f, 0.9f);
        ASSERT_LE(f, 1.2f);
        sawMin |= v == 75;
    }
    EXPECT_TRUE(sawMin);
    EXPECT_EQ(r.Range(3, 3), 3);
    EXPECT_FLOAT_EQ(r.Range(2.0f, 2.0f), 2.0f);
    Random a(42), b(42);
    for (int i = 0; i < 10; ++i) EXPECT_EQ(a.NextU32(), b.NextU32());
}

}  // namespace
}  // namespace engine::test
