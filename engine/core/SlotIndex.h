#pragma once
// Tables addressed by index and generation (object handles, sequences, scheduled calls) reuse the
// indices of freed slots before they grow.

#include <cstdint>
#include <vector>

namespace engine {

// The index of a slot to fill: the last one freed if there is any, else a new default slot at the
// end.
template <class Slot>
std::uint32_t TakeSlot(std::vector<Slot>& slots, std::vector<std::uint32_t>& freed) {
    if (!freed.empty()) {
        const std::uint32_t index = freed.back();
        freed.pop_back();
        return index;
    }
    slots.emplace_back();
    return static_cast<std::uint32_t>(slots.size() - 1);
}

}  // namespace engine
