/*
 * Parses JSON text and records the line of its values under their JSON pointers, for error
 * messages to look up later. A callback follows the parser with a stack of the open objects and
 * arrays, from which it builds the pointer of each value as it begins. `line` is handed to
 * ParseJsonText, and the callback reads it at each event.
 */
#include "engine/scene/JsonDocument.h"

#include <vector>

#include "engine/core/JsonText.h"
#include "engine/core/RegularFile.h"

namespace engine {

std::string JsonPointerEscape(const std::string& key) {
    std::string out;
    for (char c : key) {
        // Escaping in one pass keeps the added '~' from being escaped again: "a/b~c" becomes
        // "a~1b~0c".
        if (c == '~')
            out += "~0";
        else if (c == '/')
            out += "~1";
        else
            out += c;
    }
    return out;
}

int JsonDocument::LineOf(const std::string& pointer) const {
    std::string p = pointer;
    while (true) {
        if (auto it = lines.find(p); it != lines.end()) return it->second;
        // Climbs one level at a time, as from "/objects/3/x" to "/objects/3", and gives 0 if not
        // even the root has a line. A pointer that is not empty must start with '/', or cutting at
        // the last one would never shorten it.
        if (p.empty()) return 0;
        p = p.substr(0, p.rfind('/'));
    }
}

bool ParseJsonDocument(const std::string& text, const std::string& file, JsonDocument& out,
                       std::string& error, int& errorLine) {
    errorLine = 0;
    out.file = file;
    out.lines.clear();
    int line = 1;
    struct Level {
        bool array;
        std::string pointer;
        int index = -1;
        std::string key;
    };
    std::vector<Level> stack;
    // The pointer of the value that starts now, given where the parser is.
    auto valuePointer = [&]() -> std::string {
        if (stack.empty()) return "";
        Level& top = stack.back();
        // Advances the index as a side effect, so it must be called exactly once for each array
        // element. Starting at -1 gives the first element 0.
        if (top.array) return top.pointer + "/" + std::to_string(++top.index);
        return top.pointer + "/" + JsonPointerEscape(top.key);
    };

    using Event = nlohmann::json::parse_event_t;
    auto callback = [&](int, Event event, nlohmann::json& parsed) {
        switch (event) {
            case Event::object_start:
            case Event::array_start: {
                std::string p = valuePointer();
                out.lines.emplace(p, line);
                stack.push_back({event == Event::array_start, p, -1, {}});
                break;
            }
            case Event::key:
                stack.back().key = parsed.get<std::string>();
                // The key's line is recorded first, and emplace keeps it even if the value itself
                // begins on a lower line.
                out.lines.emplace(stack.back().pointer + "/" + JsonPointerEscape(stack.back().key),
                                  line);
                break;
            case Event::value:
                // An object's member already has its line from its key; just array elements are
                // recorded here, which also moves the index on.
                if (!stack.empty() && stack.back().array) out.lines.emplace(valuePointer(), line);
                break;
            case Event::object_end:
            case Event::array_end:
                stack.pop_back();
                break;
        }
        return true;
    };

    if (auto problem = ParseJsonText(text, out.root, true, callback, line)) {
        errorLine = problem->line;
        error = "not valid JSON: " + std::move(problem->message);
        return false;
    }
    return true;
}

bool ReadJsonDocument(const std::string& path, JsonDocument& out, std::string& error,
                      int& errorLine) {
    errorLine = 0;
    FileRead read = ReadRegularFile(path);
    if (!read.ok()) {
        error = read.problem;
        return false;
    }
    return ParseJsonDocument(read.bytes, path, out, error, errorLine);
}

}  // namespace engine
