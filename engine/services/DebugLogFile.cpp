#include "engine/services/DebugLogFile.h"

#include <cerrno>
#include <chrono>
#include <cstring>
#include <ctime>
#include <string>
#include <system_error>

namespace engine::services {

namespace {

std::string LocalStamp() {
    auto now = std::chrono::system_clock::now();
    std::time_t seconds = std::chrono::system_clock::to_time_t(now);
    auto millis =
        std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()) % 1000;
    std::tm local{};
    localtime_r(&seconds, &local);
    char text[32];
    std::strftime(text, sizeof text, "%Y-%m-%d %H:%M:%S", &local);
    return fmt::format("{}.{:03}", text, millis.count());
}

}  // namespace

DebugLogFile::DebugLogFile(const std::filesystem::path& folder, std::size_t limitBytes)
    : path_(folder / kFileName),
      previous_(folder / (std::string(kFileName) + ".1")),
      limit_(limitBytes) {
    file_ = std::fopen(path_.c_str(), "ae");
    if (!file_) {
        LogWarning("Cannot open {} ({}); the debug log goes only to standard error this run.",
                   path_.string(), std::strerror(errno));
        return;
    }
    std::error_code error;
    auto size = std::filesystem::file_size(path_, error);
    size_ = error ? 0 : static_cast<std::size_t>(size);
    sink_ = Logger::Get().AddSink([this](const LogLine& line) { Write(line); });
}

DebugLogFile::~DebugLogFile() {
    if (!file_) return;
    Logger::Get().RemoveSink(sink_);
    std::fclose(file_);
}

void DebugLogFile::Write(const LogLine& line) {
    std::string text = fmt::format("{} {}{}: {}\n", LocalStamp(), LogLevelName(line.level),
                                   line.source == LogSource::Game ? " game" : "", line.text);
    if (size_ > 0 && size_ + text.size() > limit_) Rotate();
    if (!file_) return;
    std::fputs(text.c_str(), file_);
    // Each line reaches the file at once: the lines before a crash are the ones that matter.
    std::fflush(file_);
    size_ += text.size();
}

void DebugLogFile::Rotate() {
    std::fclose(file_);
    std::error_code error;
    std::filesystem::rename(path_, previous_, error);
    // When the old file cannot move aside it is started over, so the bound holds either way.
    file_ = std::fopen(path_.c_str(), error ? "we" : "ae");
    size_ = 0;
}

}  // namespace engine::services
