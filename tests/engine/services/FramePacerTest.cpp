// The window's frame pacing on a simulated clock: vsync where the display's refresh rate fits the
// target, a limiter otherwise, and the limiter's cadence.

#include "engine/services/FramePacer.h"

#include "ServicesTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace engine::services {
namespace {

// A display and a driver: the swap intervals it takes, and whether a swap really waits.
class FakeDisplay {
  public:
    bool acceptsSwapInterval = true;
    bool swapWaits = true;
    int refreshRate = 60;

    FramePacer MakePacer() {
        return FramePacer(
            [this](int interval) {
                if (!acceptsSwapInterval) return false;
                interval_ = interval;
                return true;
            },
            [this] { return now; }, [this](double s) { now += s; });
    }

    // One frame: `work` seconds of drawing, then the swap, then the pacer; the time the frame
    // began is kept.
    void Frame(FramePacer& pacer, double work) {
        starts.push_back(now);
        now += work;
        if (interval_ > 0 && swapWaits) {
            const double refresh = 1.0 / refreshRate;
            now = std::ceil(now / refresh - 1e-9) * refresh + (interval_ - 1) * refresh;
        }
        pacer.FramePresented();
    }

    double now = 0.0;
    std::vector<double> starts;

  private:
    int interval_ = 0;
};

TEST(FramePacer, VsyncWhereTheDisplayFitsTheTargetAndALimiterElsewhere) {
    struct Case {
        int target;
        int refreshRate;
        bool accepts;
        int swapInterval;
        double limiterFps;  // 0 for none.
    };
    testing::CapturedLog log;
    for (const Case& c : {
             Case{60, 60, true, 1, 0},     // The plain case.
             Case{30, 60, true, 2, 0},     // Every other refresh.
             Case{60, 120, true, 2, 0},    //
             Case{60, 59, true, 1, 0},     // A 59.94 Hz display reports 59.
             Case{60, 144, true, 0, 60},   // 72 or 144 would miss the target.
             Case{60, 75, true, 0, 60},    //
             Case{30, 144, true, 0, 30},   // Every fifth refresh would be 28.8.
             Case{120, 60, true, 0, 120},  // The display cannot give it.
             Case{60, 0, true, 0, 60},     // A display that does not say.
             Case{60, 60, false, 0, 60},   // A driver that refuses vsync.
             Case{0, 144, true, 1, 0},     // No target: the display's own pace.
             Case{-1, 60, false, 0, 0},    // No target, no vsync: as fast as it goes.
         }) {
        FakeDisplay display;
        display.acceptsSwapInterval = c.accepts;
        FramePacer pacer = display.MakePacer();
        pacer.SetTarget(c.target, c.refreshRate);
        SCOPED_TRACE(::testing::Message() << c.target << " fps on " << c.refreshRate << " Hz");
        EXPECT_EQ(pacer.swapInterval(), c.swapInterval);
        EXPECT_DOUBLE_EQ(pacer.limiterPeriod(), c.limiterFps > 0 ? 1.0 / c.limiterFps : 0.0);
    }
}

TEST(FramePacer, TheLimiterKeepsItsCadenceAndALateFrameStartsItAgain) {
    FakeDisplay display;
    display.refreshRate = 144;
    FramePacer pacer = display.MakePacer();
    pacer.SetTarget(60, 144);
    for (int i = 0; i < 120; ++i) display.Frame(pacer, i % 3 ? 0.004 : 0.011);
    // Frames begin on the 60 Hz beat, whatever each one took to draw.
    for (std::size_t i = 2; i < display.starts.size(); ++i)
        ASSERT_NEAR(display.starts[i] - display.starts[i - 1], 1.0 / 60, 1e-9) << i;

    // A frame that takes three frames' time is not followed by a rush to catch up.
    display.Frame(pacer, 0.05);
    display.Frame(pacer, 0.004);
    display.Frame(pacer, 0.004);
    const std::size_t n = display.starts.size();
    EXPECT_NEAR(display.starts[n - 1] - display.starts[n - 2], 1.0 / 60, 1e-9);

    // A new target takes effect at once; the same target again changes nothing.
    pacer.SetTarget(30, 144);
    EXPECT_DOUBLE_EQ(pacer.limiterPeriod(), 1.0 / 30);
    pacer.SetTarget(30, 144);
    for (int i = 0; i < 10; ++i) display.Frame(pacer, 0.004);
    EXPECT_NEAR(display.starts.back() - display.starts[display.starts.size() - 2], 1.0 / 30, 1e-9);
}

TEST(FramePacer, VsyncThatDoesNotWaitGivesWayToTheLimiter) {
    testing::CapturedLog log;
    for (bool waits : {true, false}) {
        FakeDisplay display;
        display.swapWaits = waits;
        FramePacer pacer = display.MakePacer();
        pacer.SetTarget(60, 60);
        ASSERT_EQ(pacer.swapInterval(), 1);
        for (int i = 0; i < 90; ++i) display.Frame(pacer, 0.002);
        SCOPED_TRACE(waits ? "the swap waits" : "the swap returns at once");
        EXPECT_EQ(pacer.swapInterval(), waits ? 1 : 0);
        EXPECT_NEAR(display.starts.back() - display.starts[display.starts.size() - 2], 1.0 / 60,
                    1e-6);
    }
    const std::vector<std::string> lines = log.Lines(LogLevel::Info);
    EXPECT_EQ(std::count_if(lines.begin(), lines.end(),
                            [](const std::string& l) {
                                return l.find("does not wait for it; limiting to 60 fps instead") !=
                                       std::string::npos;
                            }),
              1);
}

}  // namespace
}  // namespace engine::services
