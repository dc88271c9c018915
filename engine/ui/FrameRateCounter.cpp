/*
 * Counts frames against unscaled time and writes the rounded rate into the label; the count
 * restarts when an interval fills or the component is enabled.
 */
#include "engine/ui/FrameRateCounter.h"

#include <cmath>

#include <fmt/format.h>

#include "engine/core/World.h"
#include "engine/ui/Text.h"

namespace engine {

void FrameRateCounter::OnEnable() {
    // Hidden frames say nothing about the frames to come.
    elapsed_ = 0.0;
    frames_ = 0;
    measured_ = false;
}

void FrameRateCounter::OnUpdate() {
    elapsed_ += world().time().unscaledDeltaTime;
    ++frames_;
    const bool full = elapsed_ >= interval;
    // Before the first interval fills, the figure is recomputed as frames arrive: 3 frames in 0.05
    // s show 60.
    if ((full || !measured_) && elapsed_ > 0.0)
        shown_ = static_cast<int>(std::lround(frames_ / elapsed_));
    if (full) {
        measured_ = true;
        elapsed_ = 0.0;
        frames_ = 0;
    }
    if (Text* label = GetComponent<Text>()) label->SetText(fmt::format("{} FPS", shown_));
}

}  // namespace engine
