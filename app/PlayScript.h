#pragma once
// A play script: plain text, one command a line, '#' starts a comment. Arguments are separated by
// blanks; an argument with blanks in it is written in double quotes.

#include <string>
#include <vector>

namespace app {

struct ScriptLine {
    int number = 0;
    std::string command;
    std::vector<std::string> args;
    std::string text;
};

struct PlayScript {
    std::string file;
    std::vector<ScriptLine> lines;
};

// Returns false with a message naming the file and line when the script cannot be read or has an
// unclosed quote.
bool ReadPlayScript(const std::string& path, PlayScript& out, std::string& error);
bool ParsePlayScript(const std::string& text, const std::string& file, PlayScript& out,
                     std::string& error);

}  // namespace app
