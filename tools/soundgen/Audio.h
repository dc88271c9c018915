#pragma once
// A finished sound: 16-bit samples, interleaved when stereo, at the one rate the game uses.

#include <cstddef>
#include <cstdint>
#include <vector>

namespace tools::soundgen {

inline constexpr int kSampleRate = 44100;

struct Audio {
    int channels = 1;
    std::vector<int16_t> samples;

    std::size_t Frames() const { return channels > 0 ? samples.size() / channels : 0; }
};

}  // namespace tools::soundgen
