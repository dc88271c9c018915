#include "engine/services/DebugLogFile.h"

#include "engine/core/RegularFile.h"

#include <unistd.h>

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
    std::string problem;
    file_ = OpenRegularFileToAppend(path_, problem);
    if (!file_) {
        LogWarning("{} {}; the debug log goes only to standard error this run.", path_.string(),
                   problem);
        return;
    }
    std::error_code error;
    auto size = std::filesystem::file_size(path_, error);
    size_ = error ? 0 : static_cast<std::size_t>(size);
    sink_ = Logger::Get().AddSink([this](const LogLine& line) { Write(line); });
}

DebugLogFile::~DebugLogFile() {
    // The file may have been given up after a failed write; the sink was joined all the same.
    if (sink_) Logger::Get().RemoveSink(sink_);
    if (file_) std::fclose(file_);
}

void DebugLogFile::Write(const LogLine& line) {
    std::string text = fmt::format("{} {}{}: {}\n", LocalStamp(), LogLevelName(line.level),
                                   line.source == LogSource::Game ? " game" : "", line.text);
    if (!file_) return;
    if (size_ > 0 && size_ + text.size() > limit_) Rotate();
    if (!file_) return;
    // Each line reaches the file at once: the lines before a crash are the ones that matter.
    if (std::fputs(text.c_str(), file_) < 0 || std::fflush(file_) != 0) {
        // This runs inside the logger, which a sink must not call: standard error is told
        // directly, once, and the file is given up.
        std::fprintf(stderr,
                     "vorgatha [warning] Cannot write %s (%s); the debug log goes only to "
                     "standard error from now on.\n",
                     path_.c_str(), std::strerror(errno));
        std::fclose(file_);
        file_ = nullptr;
        return;
    }
    size_ += text.size();
}

void DebugLogFile::Rotate() {
    std::fclose(file_);
    std::error_code error;
    std::filesystem::rename(path_, previous_, error);
    std::string problem;
    file_ = OpenRegularFileToAppend(path_, problem);
    // When the old file cannot move aside it is started over, so the bound holds either way.
    if (file_ && error && ::ftruncate(fileno(file_), 0) != 0) {
        std::fclose(file_);
        file_ = nullptr;
    }
    size_ = 0;
}

}  // namespace engine::services
