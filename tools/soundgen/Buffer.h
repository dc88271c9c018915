#pragma once
// Working audio while a recipe renders: one float signal per channel, at kSampleRate.

#include <cstddef>
#include <vector>

namespace tools::soundgen {

struct Buffer {
    std::vector<std::vector<float>> channels;

    Buffer(int channelCount, std::size_t frames)
        : channels(channelCount, std::vector<float>(frames, 0.0f)) {}

    int ChannelCount() const { return static_cast<int>(channels.size()); }
    std::size_t Frames() const { return channels.empty() ? 0 : channels.front().size(); }
};

}  // namespace tools::soundgen
