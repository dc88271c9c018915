#pragma once
// Parsing JSON that a person may have written or damaged. Whatever the parser can raise comes back
// as a problem with its line, never as an exception: broken syntax, a number too large for a
// double (1e400), and nesting deeper than kMaxJsonDepth. Nesting is refused by a scan before the
// parser goes deep, because values nested thousands deep overflow the stack of everything that
// walks them afterwards, and cost space with the square of the depth when written back indented.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace engine {

// Far deeper than any scene, prefab, table or store nests (about a dozen levels).
inline constexpr int kMaxJsonDepth = 64;

struct JsonTextProblem {
    int line = 0;  // From 1; 0 when the problem has no place.
    std::string message;
};

// The byte at which objects and arrays first nest deeper than `maxDepth`, or npos. Strings and,
// with `comments`, comments are passed over as the parser passes over them.
std::size_t FindDeepNesting(std::string_view text, int maxDepth, bool comments);

// The line of `byte` in `text`, from 1.
int LineAtByte(std::string_view text, std::size_t byte);

// What went wrong, in words, without the parser's internal prefix.
std::string DescribeJsonError(const nlohmann::json::exception& error);

// The problem of nesting beyond kMaxJsonDepth at `byte`.
JsonTextProblem DeepNestingProblem(std::string_view text, std::size_t byte);

// A number of a file as the game holds it: false when `j` is no number, or when the number does
// not fit (1e39 as a float, 3000000000 as an int) and would otherwise turn into a wrong value.
bool JsonAsFloat(const nlohmann::json& j, float& out);
bool JsonAsInt(const nlohmann::json& j, int& out);

// Parses `text` (with // and /* */ comments when `comments`); nullopt when `out` holds it.
template <class Json>
std::optional<JsonTextProblem> ParseJsonText(std::string_view text, Json& out,
                                             bool comments = false);

// The same through the parser's callback, with `line` kept at the line the parser has reached,
// for the callback to read.
std::optional<JsonTextProblem> ParseJsonText(std::string_view text, nlohmann::json& out,
                                             bool comments,
                                             const nlohmann::json::parser_callback_t& callback,
                                             int& line);

extern template std::optional<JsonTextProblem> ParseJsonText(std::string_view, nlohmann::json&,
                                                             bool);
extern template std::optional<JsonTextProblem> ParseJsonText(std::string_view,
                                                             nlohmann::ordered_json&, bool);

}  // namespace engine
