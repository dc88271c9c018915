#pragma once
// UTF-8 decoding that never fails: text comes from translation tables and players' saves, and a
// broken byte must show as a replacement mark, not stop the label from drawing.

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace engine::text {

inline constexpr char32_t kReplacementCharacter = 0xFFFD;

struct DecodedCodepoint {
    char32_t value;
    std::uint32_t length;
};

// Decodes the code point that starts at `offset` (which must be inside the text). An ill-formed
// sequence (stray continuation byte, truncated, overlong, surrogate, past U+10FFFF) decodes as
// U+FFFD of length 1, so decoding always moves forward.
DecodedCodepoint DecodeUtf8(std::string_view text, std::size_t offset);

}  // namespace engine::text
