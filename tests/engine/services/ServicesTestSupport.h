#pragma once
// What the services tests share: a fresh folder per test, a record of the debug log, and a child
// process for what must not touch the test's own (limits, kills).

#include "engine/core/Log.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <mutex>
#include <string>
#include <string_view>
#include <system_error>
#include <utility>
#include <vector>

namespace engine::services::testing {

// An empty folder named after the running test, under the build tree's test output.
inline std::filesystem::path TestFolder() {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    std::string name = std::string(info->test_suite_name()) + "." + info->name();
    std::replace(name.begin(), name.end(), '/', '_');
    auto folder = std::filesystem::path(VORGATHA_TEST_OUTPUT_DIR) / "services" / name;
    // A read-only folder left by an earlier run that stopped half way must not block this one.
    std::error_code ignored;
    std::filesystem::permissions(folder, std::filesystem::perms::owner_all,
                                 std::filesystem::perm_options::add, ignored);
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    return folder;
}

inline std::string ReadFile(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

inline void WriteFile(const std::filesystem::path& file, std::string_view bytes) {
    std::ofstream(file, std::ios::binary) << bytes;
}

// Keeps every debug-log line written while it lives, and keeps them off standard error.
class CapturedLog {
  public:
    CapturedLog() {
        sink_ = Logger::Get().AddSink([this](const LogLine& line) {
            std::lock_guard lock(mutex_);
            lines_.push_back({line.level, std::string(line.text)});
        });
    }
    ~CapturedLog() { Logger::Get().RemoveSink(sink_); }
    CapturedLog(const CapturedLog&) = delete;
    CapturedLog& operator=(const CapturedLog&) = delete;

    // The texts of the lines at `level` or above.
    std::vector<std::string> Lines(LogLevel level = LogLevel::Warning) const {
        std::lock_guard lock(mutex_);
        std::vector<std::string> texts;
        for (const auto& [lineLevel, text] : lines_) {
            if (lineLevel >= level) texts.push_back(text);
        }
        return texts;
    }
    std::vector<std::string> AllLines() const { return Lines(LogLevel::Debug); }

  private:
    QuietLog quiet_;
    mutable std::mutex mutex_;
    std::vector<std::pair<LogLevel, std::string>> lines_;
    Logger::SinkId sink_;
};

// Runs `body` in a child process and returns its exit status, or 100 + the signal that ended it.
inline int InChild(const std::function<int()>& body) {
    pid_t child = fork();
    if (child == 0) _exit(body());
    int status = 0;
    waitpid(child, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : 100 + WTERMSIG(status);
}

}  // namespace engine::services::testing
