#include "engine/scene/JsonDocument.h"

#include <streambuf>
#include <vector>

#include "engine/core/JsonText.h"
#include "engine/core/RegularFile.h"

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
    if (std::size_t deep = FindDeepNesting(text, kMaxJsonDepth, true); deep != std::string::npos) {
        JsonTextProblem problem = DeepNestingProblem(text, deep);
        errorLine = problem.line;
        error = std::move(problem.message);
        return false;
    }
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
        error = "not valid JSON: " + DescribeJsonError(e);
        return false;
    } catch (const nlohmann::json::exception& e) {
        errorLine = buffer.line();
        error = "not valid JSON: " + DescribeJsonError(e);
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
