/*
 * Escapes a line so that it stays one line, then hands it under a single mutex first to standard
 * error, if its level is high enough, and then to the sinks in turn. The level and on/off switch
 * for standard error, the sink list and the ids are shared by callers on different threads, so
 * each access to them takes that mutex. QuietLog uses the same switch to mute standard error for a
 * scope.
 */
#include "engine/core/Log.h"

#include <cstdio>

#include "engine/core/QuotedText.h"

namespace engine {

std::string_view LogLevelName(LogLevel level) {
    switch (level) {
        case LogLevel::Debug:
            return "debug";
        case LogLevel::Info:
            return "info";
        case LogLevel::Warning:
            return "warning";
        case LogLevel::Error:
            return "error";
    }
    return "unknown";
}

Logger& Logger::Get() {
    static Logger logger;
    return logger;
}

Logger::Logger() = default;

Logger::SinkId Logger::AddSink(Sink sink) {
    std::lock_guard lock(mutex_);
    // Ids count up from 1 and are not handed back on removal, so removing the same id twice erases
    // nothing.
    SinkId id = nextId_++;
    sinks_.emplace_back(id, std::move(sink));
    return id;
}

void Logger::RemoveSink(SinkId id) {
    std::lock_guard lock(mutex_);
    std::erase_if(sinks_, [id](const auto& s) { return s.first == id; });
}

void Logger::SetStderrLevel(LogLevel level) {
    std::lock_guard lock(mutex_);
    stderrLevel_ = level;
}

void Logger::SetStderrEnabled(bool enabled) {
    std::lock_guard lock(mutex_);
    stderrEnabled_ = enabled;
}

void Logger::Write(LogLevel level, LogSource source, std::string_view text) {
    // A line is one line in every sink, whole: text from a file or a script may carry a NUL or a
    // line break of its own.
    std::string escaped;
    // `text` now views `escaped`, a local, so a sink that keeps a line beyond its call must copy
    // the text.
    if (HasControls(text)) {
        escaped = EscapeControls(text);
        text = escaped;
    }
    std::lock_guard lock(mutex_);
    if (stderrEnabled_ && level >= stderrLevel_) {
        // A string_view need not end in NUL, hence the explicit lengths.
        std::fprintf(stderr, "vorgatha [%.*s] %.*s\n", static_cast<int>(LogLevelName(level).size()),
                     LogLevelName(level).data(), static_cast<int>(text.size()), text.data());
    }
    LogLine line{level, source, text};
    for (auto& [id, sink] : sinks_) sink(line);
}

// Holds the lock across both steps, so no other change to the switch can fall between saving and
// clearing it.
QuietLog::QuietLog() {
    auto& logger = Logger::Get();
    std::lock_guard lock(logger.mutex_);
    previous_ = logger.stderrEnabled_;
    logger.stderrEnabled_ = false;
}

QuietLog::~QuietLog() {
    Logger::Get().SetStderrEnabled(previous_);
}

}  // namespace engine
