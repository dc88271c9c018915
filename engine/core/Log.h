#pragma once
// The debug log: one place for every line the game and the engine write for maintainers.
// Nothing here is ever shown to the player. Sinks decide where a line goes (standard error,
// debug.log in the data folder, the event log of a headless run).

#include <fmt/format.h>

#include <functional>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class LogLevel { Debug = 0, Info = 1, Warning = 2, Error = 3 };

std::string_view LogLevelName(LogLevel level);

// Where a line comes from. Game lines are the game's own debug lines (the stopwatch, the
// advertising identifier, a missing reference in a component); engine lines are everything else.
enum class LogSource { Engine, Game };

struct LogLine {
    LogLevel level;
    LogSource source;
    std::string_view text;
};

class Logger {
  public:
    using Sink = std::function<void(const LogLine&)>;
    using SinkId = int;

    // The process logger. It is the one piece of process-wide state besides the world: a line
    // can come from anywhere, including worker threads and code that has no world at hand.
    static Logger& Get();

    SinkId AddSink(Sink sink);
    void RemoveSink(SinkId id);

    // Standard error shows lines from this level up: warnings by default, so a player's terminal
    // stays quiet in normal play; info and debug lines (the graphics driver, frame pacing) go only
    // to the other sinks, such as debug.log, unless a maintainer asks for them with --verbose.
    void SetStderrLevel(LogLevel level);

    // Standard error is a sink like the others; tests that provoke errors on purpose silence it.
    void SetStderrEnabled(bool enabled);

    // Sinks run under the logger's lock, in the order they were added: a sink must not log.
    void Write(LogLevel level, LogSource source, std::string_view text);

  private:
    friend class QuietLog;
    Logger();

    mutable std::mutex mutex_;
    std::vector<std::pair<SinkId, Sink>> sinks_;
    SinkId nextId_ = 1;
    LogLevel stderrLevel_ = LogLevel::Warning;
    bool stderrEnabled_ = true;
};

template <class... Args>
void LogDebug(fmt::format_string<Args...> f, Args&&... args) {
    Logger::Get().Write(LogLevel::Debug, LogSource::Engine,
                        fmt::format(f, std::forward<Args>(args)...));
}
template <class... Args>
void LogInfo(fmt::format_string<Args...> f, Args&&... args) {
    Logger::Get().Write(LogLevel::Info, LogSource::Engine,
                        fmt::format(f, std::forward<Args>(args)...));
}
template <class... Args>
void LogWarning(fmt::format_string<Args...> f, Args&&... args) {
    Logger::Get().Write(LogLevel::Warning, LogSource::Engine,
                        fmt::format(f, std::forward<Args>(args)...));
}
template <class... Args>
void LogError(fmt::format_string<Args...> f, Args&&... args) {
    Logger::Get().Write(LogLevel::Error, LogSource::Engine,
                        fmt::format(f, std::forward<Args>(args)...));
}
// A debug line of the game's own (see LogSource).
template <class... Args>
void LogGame(fmt::format_string<Args...> f, Args&&... args) {
    Logger::Get().Write(LogLevel::Debug, LogSource::Game,
                        fmt::format(f, std::forward<Args>(args)...));
}

// Silences standard error for the lifetime of the guard; for tests that provoke errors.
class QuietLog {
  public:
    QuietLog();
    ~QuietLog();
    QuietLog(const QuietLog&) = delete;
    QuietLog& operator=(const QuietLog&) = delete;

  private:
    bool previous_;
};

}  // namespace engine
