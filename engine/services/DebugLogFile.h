#pragma once
// debug.log in the data folder: every debug-log line, for a maintainer reading a player's report.
// The file is appended to across runs and kept bounded: past the limit it moves to debug.log.1
// (replacing the one before) and a fresh debug.log begins.

#include "engine/core/Log.h"

#include <cstddef>
#include <cstdio>
#include <filesystem>
#include <string_view>

namespace engine::services {

class DebugLogFile {
  public:
    static constexpr std::string_view kFileName = "debug.log";
    static constexpr std::size_t kDefaultLimit = 4 * 1024 * 1024;

    // Joins the process logger for as long as it lives. When the file cannot be opened, that is
    // logged and the game runs without it.
    explicit DebugLogFile(const std::filesystem::path& folder,
                          std::size_t limitBytes = kDefaultLimit);
    ~DebugLogFile();
    DebugLogFile(const DebugLogFile&) = delete;
    DebugLogFile& operator=(const DebugLogFile&) = delete;

    const std::filesystem::path& File() const { return path_; }

  private:
    // Runs under the logger's lock, from whatever thread logged.
    void Write(const LogLine& line);
    void Rotate();

    std::filesystem::path path_;
    std::filesystem::path previous_;
    std::size_t limit_;
    std::size_t size_ = 0;
    std::FILE* file_ = nullptr;
    Logger::SinkId sink_ = 0;
};

}  // namespace engine::services
