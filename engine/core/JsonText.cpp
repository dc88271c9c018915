/*
 * Turns JSON text into a value or into a problem with a line and a message. Both public parse
 * functions go through one helper: it scans the raw text for deep nesting, runs the parser only if
 * that passes, and translates what the parser throws. The line comes from the error's byte
 * position where there is one, otherwise from a counter that advances as the parser takes
 * characters. The number readers work on values already parsed and refuse those that do not fit.
 */
#include "engine/core/JsonText.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <iterator>
#include <limits>

#include <fmt/format.h>

namespace engine {

namespace {

// Hands the parser the text a character at a time and counts the lines it has taken, so that a
// problem the parser reports without a position still has a line.
class LineCountingIterator {
  public:
    using iterator_category = std::input_iterator_tag;
    using value_type = char;
    using difference_type = std::ptrdiff_t;
    using pointer = const char*;
    using reference = const char&;

    LineCountingIterator(const char* at, int* line) : at_(at), line_(line) {}
    reference operator*() const { return *at_; }
    LineCountingIterator& operator++() {
        // Counted when the newline is passed, so the count is the line of the next character.
        if (*at_ == '\n') ++*line_;
        ++at_;
        return *this;
    }
    LineCountingIterator operator++(int) {
        LineCountingIterator before = *this;
        ++*this;
        return before;
    }
    friend bool operator==(const LineCountingIterator& a, const LineCountingIterator& b) {
        return a.at_ == b.at_;
    }

  private:
    const char* at_;
    // A pointer, so that copies of the iterator all advance the same count.
    int* line_;
};

}  // namespace

// One pass without a stack: with maxDepth 2, "[[[" returns 2, the byte of the third bracket.
// Brackets are counted but not matched; that is left to the parser.
std::size_t FindDeepNesting(std::string_view text, int maxDepth, bool comments) {
    int depth = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '"') {
            for (++i; i < text.size() && text[i] != '"'; ++i)
                if (text[i] == '\\') ++i;
        } else if (comments && c == '/' && i + 1 < text.size() && text[i + 1] == '/') {
            // Without the min, a last line with no newline would set i to npos, and the loop's ++i
            // would wrap to 0 and scan the text again.
            i = std::min(text.find('\n', i), text.size());
        } else if (comments && c == '/' && i + 1 < text.size() && text[i + 1] == '*') {
            const std::size_t end = text.find("*/", i + 2);
            i = end == std::string_view::npos ? text.size() : end + 1;
        } else if (c == '{' || c == '[') {
            if (++depth > maxDepth) return i;
        } else if ((c == '}' || c == ']') && depth > 0) {
            --depth;
        }
    }
    return std::string_view::npos;
}

int LineAtByte(std::string_view text, std::size_t byte) {
    const std::size_t end = std::min(byte, text.size());
    return 1 + static_cast<int>(std::count(text.begin(), text.begin() + end, '\n'));
}

std::string DescribeJsonError(const nlohmann::json::exception& error) {
    std::string what = error.what();
    // "[json.exception.parse_error.101] parse error at ...": the bracket is the parser's own.
    if (what.starts_with("[json.exception.")) {
        if (std::size_t close = what.find("] "); close != std::string::npos)
            what.erase(0, close + 2);
    }
    // 406: a number beyond the largest double; the parser names it in quotes.
    if (error.id == 406) {
        const std::size_t open = what.find('\'');
        const std::size_t close = what.rfind('\'');
        const std::string number =
            open < close ? what.substr(open + 1, close - open - 1) : std::string("a number");
        return fmt::format("the number {} is too large (numbers go up to about 1.8e308)", number);
    }
    return what;
}

JsonTextProblem DeepNestingProblem(std::string_view text, std::size_t byte) {
    return {LineAtByte(text, byte),
            fmt::format("objects and lists nest more than {} deep here; nothing the game reads "
                        "nests that deep, so the file is damaged",
                        kMaxJsonDepth)};
}

bool JsonAsFloat(const nlohmann::json& j, float& out) {
    if (!j.is_number()) return false;
    const double value = j.get<double>();
    // Written as a negated "fits" so that NaN, which fails every comparison, is refused too. On
    // refusal out keeps its value.
    if (!(std::abs(value) <= std::numeric_limits<float>::max())) return false;
    out = static_cast<float>(value);
    return true;
}

bool JsonAsInt(const nlohmann::json& j, int& out) {
    // Unsigned values come first because is_number_integer is true for them as well:
    // 18446744073709551615 read as a signed 64-bit number would become -1 and pass the range
    // check.
    if (j.is_number_unsigned()) {
        const auto value = j.get<std::uint64_t>();
        if (value > static_cast<std::uint64_t>(std::numeric_limits<int>::max())) return false;
        out = static_cast<int>(value);
        return true;
    }
    // A number written with a fraction or exponent is refused even when whole, such as 2.0.
    if (!j.is_number_integer()) return false;
    const auto value = j.get<std::int64_t>();
    if (value < std::numeric_limits<int>::min() || value > std::numeric_limits<int>::max())
        return false;
    out = static_cast<int>(value);
    return true;
}

namespace {

template <class Json>
std::optional<JsonTextProblem> Parse(std::string_view text, Json& out, bool comments,
                                     const typename Json::parser_callback_t& callback, int& line) {
    if (std::size_t deep = FindDeepNesting(text, kMaxJsonDepth, comments);
        deep != std::string_view::npos)
        return DeepNestingProblem(text, deep);
    // The caller's own variable, reset before parsing starts, so its callback can read the line
    // while the parser runs.
    line = 1;
    try {
        // The true lets the parser throw, which the handlers below rely on. A throw comes before
        // the assignment, so out then keeps its old value.
        out = Json::parse(LineCountingIterator(text.data(), &line),
                          LineCountingIterator(text.data() + text.size(), &line), callback, true,
                          comments);
    } catch (const nlohmann::json::parse_error& e) {
        // The parser counts bytes from 1 and uses 0 for no position, so byte 1 becomes index 0.
        // This handler must stand before the one for the base class, which would otherwise take
        // these errors too.
        return JsonTextProblem{LineAtByte(text, e.byte > 0 ? e.byte - 1 : 0), DescribeJsonError(e)};
    } catch (const nlohmann::json::exception& e) {
        // Other errors, such as a number out of range, carry no byte, so the line the parser had
        // reached is used.
        return JsonTextProblem{line, DescribeJsonError(e)};
    }
    return std::nullopt;
}

}  // namespace

template <class Json>
std::optional<JsonTextProblem> ParseJsonText(std::string_view text, Json& out, bool comments) {
    // Parse needs somewhere to count; this caller has no use for the result.
    int line = 1;
    return Parse(text, out, comments, nullptr, line);
}

std::optional<JsonTextProblem> ParseJsonText(std::string_view text, nlohmann::json& out,
                                             bool comments,
                                             const nlohmann::json::parser_callback_t& callback,
                                             int& line) {
    return Parse(text, out, comments, callback, line);
}

// The template's body is visible only here, so each JSON type callers use needs an instantiation,
// matched by an extern declaration in the header.
template std::optional<JsonTextProblem> ParseJsonText(std::string_view, nlohmann::json&, bool);
template std::optional<JsonTextProblem> ParseJsonText(std::string_view, nlohmann::ordered_json&,
                                                      bool);

}  // namespace engine
