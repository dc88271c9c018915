#include "engine/scene/JsonDocument.h"

#include <fstream>
#include <sstream>
#include <streambuf>
#include <vector>

namespace engine {

namespace {

// Hands the parser one character at a time (no get area), counting lines as they are consumed,
// so the parser callback knows which line it is on.
class LineCountingBuffer : public std::streambuf {
  public:
    LineCountingBuffer(const char* begin, const char* end) : p_(begin), end_(end) {}
    int line() const { return line_; }

  protected:
    int_type underflow() override {
        return p_ < end_ ? traits_type::to_int_type(*p_) : traits_type::eof();
    }
    int_type uflow() override {
        if (p_ >= end_) return traits_type::eof();
        char c = *p_++;
        if (c == '\n') ++line_;
        return traits_type::to_int_type(c);
    }

  private:
    const char* p_;
    const char* end_;
    int line_ = 1;
};

int LineAtByte(const std::string& text, std::size_t byte) {
    int line = 1;
    for (std::size_t i = 0; i < byte && i < text.size(); ++i)
        if (text[i] == '\n') ++line;
    return line;
}

}  // namespace

std::string JsonPointerEscape(const std::string& key) {
    std::string out;
    for (char c : key) {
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
        if (p.empty()) return 0;
        p = p.substr(0, p.rfind('/'));
    }
}

bool ParseJsonDocument(const std::string& text, const std::string& file, JsonDocument& out,
                       std::string& error, int& errorLine) {
    errorLine = 0;
    out.file = file;
    out.lines.clear();
    LineCountingBuffer buffer(text.data(), text.data() + text.size());
    std::istream stream(&buffer);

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
        if (top.array) return top.pointer + "/" + std::to_string(++top.index);
        return top.pointer + "/" + JsonPointerEscape(top.key);
    };

    using Event = nlohmann::json::parse_event_t;
    auto callback = [&](int, Event event, nlohmann::json& parsed) {
        switch (event) {
            case Event::object_start:
            case Event::array_start: {
                std::string p = valuePointer();
                out.lines.emplace(p, buffer.line());
                stack.push_back({event == Event::array_start, p, -1, {}});
                break;
            }
            case Event::key:
                stack.back().key = parsed.get<std::string>();
                out.lines.emplace(stack.back().pointer + "/" + JsonPointerEscape(stack.back().key),
                                  buffer.line());
                break;
            case Event::value:
                if (!stack.empty() && stack.back().array)
                    out.lines.emplace(valuePointer(), buffer.line());
                break;
            case Event::object_end:
            case Event::array_end:
                stack.pop_back();
                break;
        }
        return true;
    };

    try {
        out.root = nlohmann::json::parse(stream, callback, true, true);
    } catch (const nlohmann::json::parse_error& e) {
        errorLine = LineAtByte(text, e.byte ? e.byte - 1 : 0);
        error = std::string("not valid JSON: ") + e.what();
        return false;
    }
    return true;
}

bool ReadJsonDocument(const std::string& path, JsonDocument& out, std::string& error,
                      int& errorLine) {
    errorLine = 0;
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        error = "cannot be read (missing, or no permission)";
        return false;
    }
    std::stringstream ss;
    ss << in.rdbuf();
    return ParseJsonDocument(ss.str(), path, out, error, errorLine);
}

}  // namespace engine
