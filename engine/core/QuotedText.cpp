/*
 * Makes text fit for a message by writing control characters as escapes and, for Quoted and
 * Shortened, cutting it to a byte limit. Both of those go through Cut, and all escaping goes
 * through AppendEscaped, where one flag tells quoted from bare text.
 */
#include "engine/core/QuotedText.h"

#include <algorithm>

#include <fmt/format.h>

namespace engine {

namespace {

bool IsControl(char c) {
    // Plain char may be signed; without the cast, UTF-8 bytes from 0x80 up would compare below
    // 0x20 and be escaped.
    const auto byte = static_cast<unsigned char>(c);
    return (byte < 0x20 && c != '\t') || byte == 0x7f;
}

void AppendEscaped(std::string& out, char c, bool quotes) {
    switch (c) {
        case '\n':
            out += "\\n";
            return;
        case '\r':
            out += "\\r";
            return;
        // Quotes and backslashes are escaped only inside quotes. Bare text keeps them, which lets
        // HasControls look for control characters alone.
        case '"':
            out += quotes ? "\\\"" : "\"";
            return;
        case '\\':
            out += quotes ? "\\\\" : "\\";
            return;
        default:
            if (IsControl(c))
                out += fmt::format("\\x{:02x}", static_cast<unsigned char>(c));
            else
                out += c;
    }
}

}  // namespace

bool HasControls(std::string_view text) {
    return std::any_of(text.begin(), text.end(), IsControl);
}

std::string EscapeControls(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (char c : text) AppendEscaped(out, c, false);
    return out;
}

namespace {

std::string Cut(std::string_view text, std::size_t limit, bool quotes) {
    // The limit counts bytes of the source, before escaping. With limit 120 and a two-byte
    // character at 119 and 120, byte 120 is a continuation, so 119 bytes are shown.
    std::size_t shown = std::min(text.size(), limit);
    // Never half a UTF-8 character: continuation bytes are 10xxxxxx.
    while (shown < text.size() && shown > 0 &&
           (static_cast<unsigned char>(text[shown]) & 0xc0) == 0x80)
        --shown;
    const char* quote = quotes ? "\"" : "";
    std::string out = quote;
    for (char c : text.substr(0, shown)) AppendEscaped(out, c, quotes);
    if (shown == text.size()) return out + quote;
    return fmt::format("{}…{} ({} bytes)", out, quote, text.size());
}

}  // namespace

std::string Quoted(std::string_view text, std::size_t limit) {
    return Cut(text, limit, true);
}

std::string Shortened(std::string_view text, std::size_t limit) {
    return Cut(text, limit, false);
}

}  // namespace engine
