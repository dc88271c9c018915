// Play scripts: only a file with commands in it is run, and every line is checked before anything
// runs, numbers bounded so that a run always ends.

#include "app/PlayRunner.h"
#include "app/PlayScript.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Log.h"

namespace app {
namespace {

namespace fs = std::filesystem;
using ::testing::ElementsAre;
using ::testing::HasSubstr;

fs::path TestFolder() {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    fs::path folder = fs::path(VORGATHA_TEST_OUTPUT_DIR) / "app" /
                      (std::string(info->test_suite_name()) + "." + info->name());
    fs::remove_all(folder);
    fs::create_directories(folder);
    return folder;
}

TEST(PlayScript, OnlyAFileWithCommandsIsRun) {
    const fs::path folder = TestFolder();
    fs::create_directories(folder / "folder");
    ASSERT_EQ(mkfifo((folder / "pipe").c_str(), 0644), 0);
    std::ofstream(folder / "empty.play") << "";
    std::ofstream(folder / "comments.play") << "# nothing to do\n\n   # still nothing\n";
    std::ofstream(folder / "huge.play") << std::string((4 << 20) + 1, '#');
    struct Case {
        fs::path file;
        const char* error;
    };
    const Case cases[] = {
        // /dev/zero grew without bound; a folder ran nothing and passed.
        {"/dev/zero", "/dev/zero: the play script is a device, not a file"},
        {folder / "folder", "the play script is a folder, not a file"},
        {folder / "pipe", "the play script is a named pipe, not a file"},
        {folder / "absent.play", "the play script is missing"},
        {folder / "empty.play", "the play script has no commands"},
        {folder / "comments.play", "the play script has no commands"},
        {folder / "huge.play", "the play script is larger than the 4 MB a file of the game may be"},
    };
    for (const Case& c : cases) {
        PlayScript script;
        std::string error;
        EXPECT_FALSE(ReadPlayScript(c.file.string(), script, error)) << c.file;
        EXPECT_THAT(error, HasSubstr(c.error));
    }
}

// A runtime on the game's content, for checking lines; nothing is played.
class PlayLines : public ::testing::Test {
  protected:
    void SetUp() override {
        RuntimeConfig config;
        config.contentRoot = VORGATHA_CONTENT_DIR;
        config.dataDir = TestFolder();
        config.seed = 1;
        runtime_ = std::make_unique<Runtime>(config);
        sink_ = engine::Logger::Get().AddSink([this](const engine::LogLine& line) {
            if (line.level == engine::LogLevel::Error) errors_.emplace_back(line.text);
        });
    }
    void TearDown() override { engine::Logger::Get().RemoveSink(sink_); }

    // The exit status of a script of this one line, and its message.
    std::pair<int, std::string> Run(const std::string& line) {
        PlayScript script;
        std::string error;
        if (!ParsePlayScript(line + "\n", "t.play", script, error)) return {-1, error};
        errors_.clear();
        PlayRunner runner(*runtime_, 1.0 / 60);
        const int status = runner.Run(script);
        return {status, errors_.empty() ? "" : errors_.back()};
    }

    engine::QuietLog quiet_;
    std::unique_ptr<Runtime> runtime_;
    std::vector<std::string> errors_;
    engine::Logger::SinkId sink_ = 0;
};

TEST_F(PlayLines, NumbersAreBoundedBeforeAnythingRuns) {
    struct Case {
        const char* line;
        const char* error;
    };
    const Case cases[] = {
        // A billion seconds never ended; 1e300 seconds and 1e19 frames overflowed into nothing.
        {"wait 1e9", R"(SECONDS must be a number from 0 to 3600, not "1e9")"},
        {"wait 1e300", R"(SECONDS must be a number from 0 to 3600, not "1e300")"},
        {"wait -1", R"(SECONDS must be a number from 0 to 3600, not "-1")"},
        {"frames 1e19", R"(N must be a number from 0 to 3600000, not "1e19")"},
        {"expect position /Player 0 0 0 -1", R"(TOL must be a number from 0 to 1000, not "-1")"},
        {"expect position /Player 1e39 0 0",
         R"(X must be a number from -1000000 to 1000000, not "1e39")"},
        {"goto /Player 1e9", R"(RADIUS must be a number from 0 to 1000, not "1e9")"},
        {"slider /Menu/Volume 1e39",
         R"(VALUE must be a number from -1000000 to 1000000, not "1e39")"},
        {"expect timescale 1e9", R"(VALUE must be a number from 0 to 100, not "1e9")"},
        {"scene \"\"", "NAME is a scene's name, not an empty text"},
    };
    for (const Case& c : cases) {
        auto [status, message] = Run(c.line);
        EXPECT_EQ(status, 2) << c.line;
        EXPECT_EQ(message, "t.play:1: " + std::string(c.error)) << c.line;
    }
    // The limit itself is allowed: the line is checked and runs (and this expectation fails).
    EXPECT_EQ(Run("expect timescale 100").first, 1);
}

TEST_F(PlayLines, WhatThePersonWroteIsEchoedWholeButBounded) {
    // A NUL once cut the message short at the line's own text.
    auto [status, message] = Run(std::string("wait 1\0abc", 10));
    EXPECT_EQ(status, 2);
    EXPECT_EQ(message, R"(t.play:1: SECONDS must be a number from 0 to 3600, not "1\x00abc")");

    std::tie(status, message) = Run(std::string(10000, 'x'));
    EXPECT_EQ(status, 2);
    EXPECT_THAT(message, HasSubstr("unknown command \"xxxx"));
    EXPECT_THAT(message, HasSubstr("…\" (10000 bytes); known:"));
    EXPECT_LT(message.size(), 400u);
}

}  // namespace
}  // namespace app
