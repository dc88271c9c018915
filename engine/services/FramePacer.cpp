/*
 * Holds the frame rate near a target, either by having the buffer swap wait for a number of
 * display refreshes or by sleeping to a deadline. SetTarget picks the method through Plan, and
 * FramePresented, called once per frame, first times the swaps to see that they really wait, then
 * does the sleeping if the limiter is in use. A period_ of zero means no sleeping.
 */
#include "engine/services/FramePacer.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>

#include "engine/core/Log.h"

namespace engine::services {

namespace {

// Displays report whole hertz (59 for a 59.94 Hz one): a paced rate this close to the target, as
// a fraction of it, is the target.
constexpr double kRateTolerance = 0.02;
// Frames timed before deciding whether the swap really waits for the display.
constexpr int kVsyncProbeFrames = 30;

}  // namespace

FramePacer::FramePacer(SwapInterval swapInterval, Clock now, Sleep sleep)
    : setSwapInterval_(std::move(swapInterval)), now_(std::move(now)), sleep_(std::move(sleep)) {}

void FramePacer::SetTarget(int framesPerSecond, int refreshRate) {
    // Repeated calls with the same values must not restart the probe or undo a fallback to the
    // limiter; planned_ lets the first call through whatever its values.
    if (planned_ && framesPerSecond == target_ && refreshRate == refreshRate_) return;
    target_ = framesPerSecond;
    refreshRate_ = refreshRate;
    planned_ = true;
    Plan();
}

void FramePacer::Plan() {
    probing_ = false;
    if (target_ <= 0) {
        swapInterval_ = setSwapInterval_(1) ? 1 : 0;
        period_ = 0.0;
        LogDebug("frame pacing: no target frame rate; {}",
                 swapInterval_ ? "vsync" : "as fast as the driver goes (it refused vsync)");
        return;
    }
    if (refreshRate_ > 0) {
        // A 60 Hz display with target 30 gives interval 2 and exactly 30. At 144 Hz with target
        // 60, 2.4 rounds to 2 and paces 72, outside the tolerance of 1.2, so the limiter takes
        // over.
        const int interval =
            std::max(1, static_cast<int>(std::lround(static_cast<double>(refreshRate_) / target_)));
        const double paced = static_cast<double>(refreshRate_) / interval;
        if (std::abs(paced - target_) <= kRateTolerance * target_ && setSwapInterval_(interval)) {
            swapInterval_ = interval;
            period_ = 0.0;
            probing_ = true;
            probeStart_ = -1.0;
            LogDebug("frame pacing: {} fps by vsync, every {} refresh{} of a {} Hz display",
                     target_, interval, interval == 1 ? "" : "es", refreshRate_);
            return;
        }
    }
    UseLimiter();
}

void FramePacer::UseLimiter() {
    // Vsync goes off so that its wait does not add to the sleep.
    setSwapInterval_(0);
    swapInterval_ = 0;
    period_ = 1.0 / target_;
    // Negative marks a time not yet set, so the clock must not return negative values.
    deadline_ = -1.0;
    LogDebug("frame pacing: {} fps by the frame limiter{}", target_,
             refreshRate_ > 0 ? fmt::format(" (the display runs at {} Hz)", refreshRate_)
                              : std::string(" (the display's refresh rate is unknown)"));
}

void FramePacer::FramePresented() {
    const double now = now_();
    if (probing_) {
        if (probeStart_ < 0) {
            probeStart_ = now;
            probeFrames_ = 0;
            return;
        }
        if (++probeFrames_ < kVsyncProbeFrames) return;
        probing_ = false;
        const double expected = swapInterval_ / static_cast<double>(refreshRate_);
        // At 60 Hz and interval 1 a frame should take about 16.7 ms; an average under 8.3 ms shows
        // the swap is not waiting.
        if ((now - probeStart_) / probeFrames_ < 0.5 * expected) {
            LogInfo(
                "frame pacing: the display took vsync but does not wait for it; limiting to "
                "{} fps instead",
                target_);
            UseLimiter();
        }
        return;
    }
    if (period_ <= 0.0) return;
    if (deadline_ < 0.0 || now - deadline_ > period_) {
        // The first frame, or one that ran late by more than a frame: the cadence starts here.
        deadline_ = now + period_;
        return;
    }
    if (now < deadline_) sleep_(deadline_ - now);
    // Steps from the old deadline, not from now, so small delays do not add up. At 50 fps, a frame
    // at 1.03 s against a deadline of 1.02 s skips the sleep and the next deadline is 1.04 s.
    deadline_ += period_;
}

}  // namespace engine::services
