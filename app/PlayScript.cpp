/*
 * Splits script text into lines of tokens, the first being the command and the rest its arguments,
 * and skips lines that hold none. ReadPlayScript loads a file of bounded size, hands it to
 * ParsePlayScript and refuses a script without commands, which the parser itself accepts.
 */
#include "app/PlayScript.h"

#include <sstream>

#include "engine/core/QuotedText.h"
#include "engine/core/RegularFile.h"

namespace app {

// `file` is a name for messages and is not opened here. On an unclosed quote `out` keeps the lines
// before it.
bool ParsePlayScript(const std::string& text, const std::string& file, PlayScript& out,
                     std::string& error) {
    out.file = file;
    out.lines.clear();
    std::istringstream in(text);
    std::string raw;
    int number = 0;
    while (std::getline(in, raw)) {
        ++number;
        std::vector<std::string> tokens;
        std::string token;
        // `hasToken` is kept apart from the token's text, so that "" gives an empty argument
        // instead of none.
        bool inQuotes = false, hasToken = false;
        for (std::size_t i = 0; i < raw.size(); ++i) {
            char c = raw[i];
            if (inQuotes) {
                if (c == '"')
                    inQuotes = false;
                else
                    token += c;
                continue;
            }
            // A comment starts only where a token could: `a#b` is one token, while `a #b` ends
            // after `a`.
            if (c == '#' && !hasToken) break;
            if (c == '"') {
                inQuotes = true;
                hasToken = true;
            } else if (c == ' ' || c == '\t' || c == '\r') {
                if (hasToken) tokens.push_back(token);
                token.clear();
                hasToken = false;
            } else {
                token += c;
                hasToken = true;
            }
        }
        if (inQuotes) {
            error = file + ":" + std::to_string(number) + ": a quote is not closed";
            return false;
        }
        // The last token on a line may have no blank after it to end it.
        if (hasToken) tokens.push_back(token);
        if (tokens.empty()) continue;
        ScriptLine line;
        line.number = number;
        line.command = tokens[0];
        line.args.assign(tokens.begin() + 1, tokens.end());
        line.text = raw;
        out.lines.push_back(std::move(line));
    }
    return true;
}

bool ReadPlayScript(const std::string& path, PlayScript& out, std::string& error) {
    // A script is written by hand; one of more than a few megabytes is something else.
    constexpr std::size_t kMaxScriptBytes = 4u << 20;
    engine::FileRead read = engine::ReadRegularFile(path, kMaxScriptBytes);
    if (!read.ok()) {
        error = engine::Shortened(path) + ": the play script " + read.problem;
        return false;
    }
    if (!ParsePlayScript(read.bytes, path, out, error)) return false;
    // Running nothing and passing would tell the one who ran it that the game works.
    if (out.lines.empty()) {
        error = path + ": the play script has no commands (one command a line, # for comments)";
        return false;
    }
    return true;
}

}  // namespace app
