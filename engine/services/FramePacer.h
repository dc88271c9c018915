#pragma once
// Paces a window's frames to the application's target frame rate.
//
// Where the display refreshes at the target, or at a whole multiple of it, the swap waits for the
// display: vsync every n-th refresh, which is smooth and costs nothing. Otherwise (a 144 Hz
// display asked for 60, a refresh rate the display does not report, a driver that refuses the
// swap interval) vsync is off and a limiter sleeps out what is left of each frame's share of
// time. A driver can also take the swap interval and then not wait (some virtual displays and
// compositors do): when frames come at less than half the time vsync would give them, the pacer
// turns to the limiter. A target of 0 or less leaves the pace to the display: vsync when the
// driver takes it, no limiter.
//
// The limiter keeps to a cadence of deadlines, so the frame rate does not drift below the target
// by the time each sleep oversleeps; a frame that ran late starts the cadence again from now
// rather than rushing the next frames to catch up.
//
// The clock and the sleep are given, so tests drive it without the wall clock.

#include <functional>

namespace engine::services {

class FramePacer {
  public:
    // Seconds on a monotonic clock.
    using Clock = std::function<double()>;
    using Sleep = std::function<void(double seconds)>;
    // Asks the display for a swap interval (0: no vsync); false when the driver refuses it.
    using SwapInterval = std::function<bool(int interval)>;

    FramePacer(SwapInterval swapInterval, Clock now, Sleep sleep);

    // The application's target frames per second and the display's refresh rate in hertz (0
    // when unknown). Cheap when neither has changed: call it every frame.
    void SetTarget(int framesPerSecond, int refreshRate);

    // Call right after presenting a frame; sleeps when the limiter says so.
    void FramePresented();

    // What the pacer does now: the swap interval it set and the limiter's frame time (0: none).
    int swapInterval() const { return swapInterval_; }
    double limiterPeriod() const { return period_; }

  private:
    void Plan();
    void UseLimiter();

    SwapInterval setSwapInterval_;
    Clock now_;
    Sleep sleep_;
    int target_ = 0;
    int refreshRate_ = 0;
    bool planned_ = false;
    int swapInterval_ = 0;
    double period_ = 0.0;
    // The limiter's next deadline; negative until the first frame.
    double deadline_ = -1.0;
    // Timing the first frames under vsync, to see whether the swap waits.
    bool probing_ = false;
    double probeStart_ = -1.0;
    int probeFrames_ = 0;
};

}  // namespace engine::services
