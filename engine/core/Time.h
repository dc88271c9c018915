#pragma once
// The world's one clock. The time scale is the game's pause switch: at 0 scaled time stands still
// while unscaled (real) time runs on.

#include <cstdint>

namespace engine {

enum class TimeStream : std::uint8_t { Scaled, Unscaled };

struct Time {
    double timeScale = 1.0;
    // Seconds of the current frame. Inside a physics step, deltaTime reads the fixed step.
    double deltaTime = 0.0;
    double unscaledDeltaTime = 0.0;
    // Scaled seconds since the world started (not since the scene loaded).
    double time = 0.0;
    double unscaledTime = 0.0;
    double fixedDeltaTime = 0.02;
    double fixedTime = 0.0;
    std::uint64_t frameCount = 0;
    bool inFixedStep = false;
};

}  // namespace engine
