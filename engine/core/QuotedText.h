#pragma once
// Text from outside (an argument, a line of a play script, a key in a file) as a message shows
// it. Control characters, NUL among them, are written as escapes, so that none cuts a message
// short or moves a terminal's cursor; a long text is cut, so that a 10 KB argument does not bury
// the message about it.

#include <cstddef>
#include <string>
#include <string_view>

namespace engine {

// "text" in double quotes, escaped, cut to its first `limit` bytes (at a character boundary) with
// its whole length given after it: "aaaa…" (10000 bytes).
std::string Quoted(std::string_view text, std::size_t limit = 120);

// The same without the quotes, for a file name or a line of a script that leads a message.
std::string Shortened(std::string_view text, std::size_t limit = 120);

// `text` with every control character but the tab written as an escape (\n, \x00).
std::string EscapeControls(std::string_view text);

// Whether EscapeControls would change `text`.
bool HasControls(std::string_view text);

}  // namespace engine
