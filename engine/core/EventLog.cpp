/*
 * Builds each event as one line of JSON text, keeps it in memory and, if a file is set, writes it
 * there too. One mutex guards the file, its error, the clock and the lines. The clock is called
 * with that mutex held, so it must not call back into the log.
 */
#include "engine/core/EventLog.h"

#include <fmt/format.h>

#include <cerrno>

namespace engine {

void EventLog::SetOutput(std::FILE* out) {
    std::lock_guard lock(mutex_);
    out_ = out;
    outputError_ = 0;
}

int EventLog::OutputError() const {
    std::lock_guard lock(mutex_);
    return outputError_;
}

void EventLog::SetClock(Clock clock) {
    std::lock_guard lock(mutex_);
    clock_ = std::move(clock);
}

void EventLog::Write(std::string_view kind, const nlohmann::ordered_json& fields) {
    std::lock_guard lock(mutex_);
    // Without a clock, time and frame are both 0. At time 1.5 and frame 90, kind "shot" with a
    // field x of 2 becomes {"t":1.500,"frame":90,"kind":"shot","x":2}.
    Stamp stamp = clock_ ? clock_() : Stamp{};
    // Game time is printed to the millisecond: enough to read a log, and free of the last-digit
    // noise that printing a double in full would carry.
    std::string line = fmt::format(R"({{"t":{:.3f},"frame":{},"kind":{})", stamp.time, stamp.frame,
                                   nlohmann::json(std::string(kind)).dump());
    for (const auto& [key, value] : fields.items()) {
        line += ',';
        line += nlohmann::json(key).dump();
        line += ':';
        // Invalid UTF-8 in a value is replaced here instead of making dump throw.
        line += value.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    }
    line += '}';
    if (out_ && !outputError_) {
        // Flushing every line makes a write error show at the line that met it. EIO stands in when
        // errno is 0, because a stored 0 means no error.
        if (std::fputs(line.c_str(), out_) < 0 || std::fputc('\n', out_) == EOF ||
            std::fflush(out_) != 0)
            outputError_ = errno ? errno : EIO;
    }
    lines_.push_back(std::move(line));
}

std::vector<std::string> EventLog::Lines() const {
    std::lock_guard lock(mutex_);
    return lines_;
}

std::size_t EventLog::Size() const {
    std::lock_guard lock(mutex_);
    return lines_.size();
}

std::vector<nlohmann::ordered_json> EventLog::Find(std::string_view kind, std::size_t from) const {
    std::lock_guard lock(mutex_);
    std::vector<nlohmann::ordered_json> found;
    // Passing a Size() taken before an action finds only what was logged after it; a start past
    // the end finds nothing.
    for (std::size_t i = from; i < lines_.size(); ++i) {
        auto j = nlohmann::ordered_json::parse(lines_[i]);
        if (j.value("kind", "") == kind) found.push_back(std::move(j));
    }
    return found;
}

// Empties memory only: the file and its recorded error stay, and indexes taken earlier no longer
// fit.
void EventLog::Clear() {
    std::lock_guard lock(mutex_);
    lines_.clear();
}

}  // namespace engine
