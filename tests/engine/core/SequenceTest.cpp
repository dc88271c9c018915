/*
 * Checks how sequences, coroutines run by a component, start, wait, resume and end. Runner's
 * sequences append names to the fixture's shared output vector, so the order of that text shows
 * which sequence ran when, and FramesUntil turns a wait into a count of frames. StartSequence runs
 * a body up to its first wait before it returns; after that Step resumes it, or EndFrame for an
 * end-of-frame wait. The last tests cover the ways a sequence ends early: by handle, from inside,
 * or with its owner.
 */
#include <gtest/gtest.h>

#include "Probe.h"
#include "engine/core/World.h"

namespace engine::test {
namespace {

class Runner : public Component {
  public:
    std::vector<std::string>* out = nullptr;

    // name is taken by value so that the coroutine keeps its own copy across the wait; a reference
    // could dangle by then.
    Sequence Timed(std::string name, WaitAwaiter wait) {
        co_await wait;
        out->push_back(name);
    }
    Sequence Ticker(std::string name, int ticks) {
        for (int i = 0; i < ticks; ++i) {
            out->push_back(name + std::to_string(i));
            co_await NextFrame();
        }
    }
    Sequence StartsAnother(Runner* other) {
        out->push_back("outer-before");
        other->StartSequence(other->Ticker("inner", 2));
        out->push_back("outer-after");
        co_await NextFrame();
        out->push_back("outer-end");
    }
    Sequence StopsItself() {
        // StartSequence hands back the handle only after the body reaches a wait, so this wait
        // gives the caller time to fill in self.
        co_await NextFrame();
        out->push_back("a");
        StopSequence(self);
        out->push_back("b");
        co_await NextFrame();
        out->push_back("never");
    }
    SequenceHandle self;
};

struct Fixture : ::testing::Test {
    World world{1};
    std::vector<std::string> out;
    Runner* Make(const char* name = "r") {
        auto* r = world.CreateObject(name).AddComponent<Runner>();
        r->out = &out;
        return r;
    }
    // Frames until `name` shows up in the output, or -1.
    int FramesUntil(const std::string& name, int limit, double frame = kFrame) {
        // Counted from 1, so the result is the number of frames it took.
        for (int i = 1; i <= limit; ++i) {
            world.Step(frame);
            world.EndFrame();
            if (std::find(out.begin(), out.end(), name) != out.end()) return i;
        }
        return -1;
    }
};

using Sequences = Fixture;

TEST_F(Sequences, WaitCountsScaledGameTime) {
    Runner* r = Make();
    r->StartSequence(r->Timed("done", Wait(1.0)));
    EXPECT_EQ(FramesUntil("done", 200), 60);
}

TEST_F(Sequences, ScaledWaitsStandStillAtTimeScaleZeroWhileUnscaledOnesRun) {
    Runner* r = Make();
    world.SetTimeScale(0);
    r->StartSequence(r->Timed("scaled", Wait(0.5)));
    r->StartSequence(r->Timed("unscaled", WaitUnscaled(0.5)));
    EXPECT_EQ(FramesUntil("unscaled", 100), 30);
    EXPECT_EQ(FramesUntil("scaled", 100), -1);
    // The scaled wait made no progress over 130 paused frames: it still needs its full 0.5 s, or
    // 30 frames.
    world.SetTimeScale(1);
    EXPECT_EQ(FramesUntil("scaled", 100), 30);
}

TEST_F(Sequences, EveryWaitLastsAtLeastOneFrame) {
    struct Case {
        WaitAwaiter wait;
        double frame;
    };
    // The third case has a frame of 0.1 s, ten times the wait, and still takes one full frame.
    for (Case c : {Case{Wait(0.0), kFrame}, Case{Wait(0.001), kFrame}, Case{Wait(0.01), 0.1},
                   Case{WaitUnscaled(0.0), kFrame}, Case{NextFrame(), kFrame}}) {
        // A "done" left from the previous case would be found at once.
        out.clear();
        Runner* r = Make();
        r->StartSequence(r->Timed("done", c.wait));
        EXPECT_TRUE(out.empty()) << "a wait never resumes in the frame it began";
        EXPECT_EQ(FramesUntil("done", 10, c.frame), 1);
    }
}

TEST_F(Sequences, EndOfFrameResumesAfterTheFrameInTheSameFrame) {
    Runner* r = Make();
    r->StartSequence(r->Timed("eof", EndOfFrame()));
    world.Step(kFrame);
    EXPECT_TRUE(out.empty());
    world.EndFrame();
    EXPECT_EQ(out, std::vector<std::string>{"eof"});
}

TEST_F(Sequences, ResumeInStartOrderAndStartRunsAtOnce) {
    Runner* a = Make("a");
    Runner* b = Make("b");
    // b starts first although a was created first, so the output shows that starting decides the
    // order.
    b->StartSequence(b->Ticker("b", 2));
    a->StartSequence(a->Ticker("a", 2));
    world.Step(kFrame);
    EXPECT_EQ(out, (std::vector<std::string>{"b0", "a0", "b1", "a1"}));

    out.clear();
    a->StartSequence(a->StartsAnother(b));
    EXPECT_EQ(out, (std::vector<std::string>{"outer-before", "inner0", "outer-after"}));
    world.Step(kFrame);
    // The inner sequence reached its wait first, yet the outer one resumes first because it was
    // started first.
    EXPECT_EQ(out, (std::vector<std::string>{"outer-before", "inner0", "outer-after", "outer-end",
                                             "inner1"}));
}

TEST_F(Sequences, SwitchingTheObjectOffEndsThemButDisablingTheComponentDoesNot) {
    Runner* r = Make();
    r->StartSequence(r->Ticker("t", 100));
    world.Step(kFrame);
    r->SetEnabled(false);
    world.Step(kFrame);
    // t0 is written at the start and one more in each of the two frames.
    EXPECT_EQ(out.size(), 3u) << "a disabled component's sequences run on";
    r->gameObject().SetActive(false);
    EXPECT_EQ(world.sequences().RunningCount(), 0u);
    r->gameObject().SetActive(true);
    world.Step(kFrame);
    EXPECT_EQ(out.size(), 3u) << "switching back on does not bring an ended sequence back";
    EXPECT_TRUE(r->StartSequence(r->Ticker("x", 1)).IsSet());
}

TEST_F(Sequences, CannotStartOnASwitchedOffObject) {
    Runner* r = Make();
    r->gameObject().SetActive(false);
    QuietLog quiet;
    EXPECT_FALSE(r->StartSequence(r->Ticker("t", 1)).IsSet());
    // The body never ran: calling Ticker just makes the sequence, and StartSequence refused it.
    EXPECT_TRUE(out.empty());
}

TEST_F(Sequences, StopByHandleAndFromInside) {
    Runner* r = Make();
    SequenceHandle h = r->StartSequence(r->Ticker("t", 100));
    EXPECT_TRUE(r->IsRunning(h));
    r->StopSequence(h);
    EXPECT_FALSE(r->IsRunning(h));
    r->StopSequence(h);  // Stopping twice, or after the end, is harmless.
    world.Step(kFrame);
    EXPECT_EQ(out, std::vector<std::string>{"t0"});

    // Stopped from inside, a sequence finishes the step it is in and ends at its next wait.
    out.clear();
    r->self = r->StartSequence(r->StopsItself());
    world.Step(kFrame);
    // A second frame shows that "never" is not written after the wait.
    world.Step(kFrame);
    EXPECT_EQ(out, (std::vector<std::string>{"a", "b"}));
    EXPECT_EQ(world.sequences().RunningCount(), 0u);
}

TEST_F(Sequences, DestroyingTheOwnerEndsThem) {
    Runner* r = Make();
    r->StartSequence(r->Ticker("t", 100));
    world.Destroy(r->gameObject());
    world.Step(kFrame);
    EXPECT_EQ(world.sequences().RunningCount(), 0u);
}

}  // namespace
}  // namespace engine::test
