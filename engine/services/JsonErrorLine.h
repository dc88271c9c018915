#pragma once

#include <algorithm>
#include <cstddef>
#include <string_view>

namespace engine::services {

// The line a JSON parse error points at. The parser counts bytes from 1 and points at the
// character it could not use.
inline std::size_t JsonErrorLine(std::string_view text, std::size_t byte) {
    std::size_t end = std::min(byte > 0 ? byte - 1 : 0, text.size());
    return 1 + static_cast<std::size_t>(std::count(text.begin(), text.begin() + end, '\n'));
}

}  // namespace engine::services
