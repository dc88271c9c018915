#pragma once

#include <cstdint>

namespace engine::gl {

// What the last frame cost, for tests and the frame-rate display.
struct RenderStats {
    int drawCalls = 0;
    std::int64_t triangles = 0;
    // Draw items skipped because their mesh or material handle was empty or stale.
    int rejectedItems = 0;
};

}  // namespace engine::gl
