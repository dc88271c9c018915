#pragma once
// A JSON file read with nlohmann-json, remembering the line on which every value starts, so that
// content errors can say where to look.

#include <string>
#include <unordered_map>

#include <nlohmann/json.hpp>

namespace engine {

struct JsonDocument {
    std::string file;
    nlohmann::json root;
    // JSON pointer ("/objects/3/components/0") to the line its value starts on (first line is 1).
    std::unordered_map<std::string, int> lines;

    // The line of the value at `pointer`, or of the nearest enclosing value that has one.
    int LineOf(const std::string& pointer) const;
};

// Reads and parses; on failure returns false with `error` saying what is wrong and `errorLine`
// where (0 when the file could not be read at all).
bool ReadJsonDocument(const std::string& path, JsonDocument& out, std::string& error,
                      int& errorLine);
bool ParseJsonDocument(const std::string& text, const std::string& file, JsonDocument& out,
                       std::string& error, int& errorLine);

std::string JsonPointerEscape(const std::string& key);

}  // namespace engine
