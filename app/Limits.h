#pragma once
// The largest amounts a person can type on the command line or in a play script. Each is far
// beyond what a run needs, and small enough that a run given it still ends: an hour of play at
// the highest --fps is 3.6 million frames.

namespace app {

// --after and wait, in seconds.
inline constexpr double kMaxSeconds = 3600;
// frames.
inline constexpr double kMaxFrames = 3'600'000;
// Coordinates of expect position and slider values, either way from 0; floats hold them exactly
// enough, and no level reaches that far.
inline constexpr double kMaxCoordinate = 1'000'000;
// goto's radius and expect position's tolerance, in metres.
inline constexpr double kMaxRadius = 1000;
// expect timescale.
inline constexpr double kMaxTimeScale = 100;

}  // namespace app
