// The game binary as a person runs it: signals end every mode cleanly, and a log that cannot be
// written is reported instead of passing as whole.

#include <fcntl.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

#include <nlohmann/json.hpp>

extern char** environ;

namespace app {
namespace {

namespace fs = std::filesystem;
using ::testing::HasSubstr;

fs::path TestFolder() {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    std::string name = std::string(info->test_suite_name()) + "." + info->name();
    std::replace(name.begin(), name.end(), '/', '_');
    fs::path folder = fs::path(VORGATHA_TEST_OUTPUT_DIR) / "app" / name;
    fs::remove_all(folder);
    fs::create_directories(folder);
    return folder;
}

std::string ReadText(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The game, started with `args` in `folder`, its standard output and error kept in
// folder/stdout.txt and folder/stderr.txt.
pid_t StartGame(const fs::path& folder, std::vector<std::string> args) {
    args.insert(args.begin(), VORGATHA_GAME);
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    const std::string out = (folder / "stdout.txt").string();
    const std::string err = (folder / "stderr.txt").string();
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_addopen(&actions, 2, err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_addchdir_np(&actions, folder.c_str());
    pid_t pid = -1;
    if (posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ) != 0) pid = -1;
    posix_spawn_file_actions_destroy(&actions);
    return pid;
}

// Polls until `ready` holds or the game has ended; a game that does neither within a minute is
// taken as hung, so a fault fails the test rather than holding it for good.
bool WaitFor(pid_t pid, const std::function<bool()>& ready) {
    for (int i = 0; i < 6000; ++i) {
        if (ready()) return true;
        if (waitpid(pid, nullptr, WNOHANG) == pid) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return false;
}

// The exit status of the game, or 100 + the signal that killed it; -1 when it had to be killed
// as hung.
int WaitForExit(pid_t pid) {
    int status = 0;
    for (int i = 0; i < 6000; ++i) {
        if (waitpid(pid, &status, WNOHANG) == pid)
            return WIFEXITED(status) ? WEXITSTATUS(status) : 100 + WTERMSIG(status);
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    kill(pid, SIGKILL);
    waitpid(pid, &status, 0);
    return -1;
}

struct Mode {
    const char* name;
    // Play-script text, or empty for a screenshot run.
    const char* script;
    // A file whose appearance says the display is open, or empty.
    const char* displayOpen;
};

struct StopCase {
    Mode mode;
    int signal;
};

void PrintTo(const StopCase& c, std::ostream* out) {
    *out << c.mode.name << "/" << strsignal(c.signal);
}

class StopSignals : public ::testing::TestWithParam<StopCase> {};

// Once a display was open, SIGTERM and SIGINT were ignored for good.
TEST_P(StopSignals, EndTheRunAtTheNextFrameWithTheLogsWhole) {
    const fs::path folder = TestFolder();
    const Mode& mode = GetParam().mode;
    std::vector<std::string> args;
    if (*mode.script) {
        std::ofstream(folder / "long.play") << mode.script;
        args = {"--headless", "--play", "long.play"};
    } else {
        args = {"--screenshot", "shot.png", "--scene", "menu", "--after", "3600"};
    }
    for (const char* a : {"--events", "events.jsonl", "--data-dir", "data", "--seed", "3"})
        args.emplace_back(a);
    const pid_t game = StartGame(folder, args);
    ASSERT_GT(game, 0);
    const bool running = WaitFor(game, [&] {
        const bool loaded =
            ReadText(folder / "events.jsonl").find(R"("kind":"scene")") != std::string::npos;
        return loaded && (!*mode.displayOpen || fs::exists(folder / mode.displayOpen));
    });
    ASSERT_TRUE(running) << ReadText(folder / "stderr.txt");

    kill(game, GetParam().signal);
    EXPECT_EQ(WaitForExit(game), 128 + GetParam().signal) << ReadText(folder / "stderr.txt");
    EXPECT_THAT(ReadText(folder / "stderr.txt"),
                HasSubstr(std::string("vorgatha: stopped by ") +
                          (GetParam().signal == SIGTERM ? "SIGTERM" : "SIGINT")));
    std::ifstream events(folder / "events.jsonl");
    int lines = 0;
    for (std::string line; std::getline(events, line); ++lines)
        EXPECT_TRUE(nlohmann::json::accept(line)) << "a line cut short: " << line;
    EXPECT_GT(lines, 0);
}

constexpr Mode kHeadless{"Headless", "scene menu\nwait 3600\n", ""};
constexpr Mode kHeadlessDrawing{"HeadlessWithAScreenshot",
                                "scene menu\nscreenshot shot.png\nwait 3600\n", "shot.png"};
constexpr Mode kScreenshot{"Screenshot", "", ""};

INSTANTIATE_TEST_SUITE_P(
    Modes, StopSignals,
    ::testing::Values(StopCase{kHeadless, SIGTERM}, StopCase{kHeadless, SIGINT},
                      StopCase{kHeadlessDrawing, SIGTERM}, StopCase{kHeadlessDrawing, SIGINT},
                      StopCase{kScreenshot, SIGTERM}, StopCase{kScreenshot, SIGINT}),
    [](const auto& info) {
        return std::string(info.param.mode.name) +
               (info.param.signal == SIGTERM ? "Sigterm" : "Sigint");
    });

TEST(GameProcess, AnEventLogThatCannotBeWrittenFailsTheRun) {
    const fs::path folder = TestFolder();
    std::ofstream(folder / "short.play") << "scene menu\nwait 0.1\n";
    const pid_t game = StartGame(folder, {"--headless", "--play", "short.play", "--events",
                                          "/dev/full", "--data-dir", "data"});
    ASSERT_GT(game, 0);
    EXPECT_EQ(WaitForExit(game), 2);
    EXPECT_THAT(ReadText(folder / "stderr.txt"),
                HasSubstr("vorgatha: the event log /dev/full could not be written (No space left "
                          "on device); it is cut short"));
}

// A table's problem was listed by the checker and, again, on standard error by the services it
// starts with.
TEST(GameProcess, TheCheckerListsEachProblemOnce) {
    const fs::path folder = TestFolder();
    fs::copy(VORGATHA_CONTENT_DIR, folder / "content", fs::copy_options::recursive);
    std::string english = ReadText(folder / "content/translations/en.json");
    english.insert(english.find('{') + 1, "\n  \"bad\": 5,");
    std::ofstream(folder / "content/translations/en.json") << english;

    const pid_t game =
        StartGame(folder, {"--check-content", "--content", "content", "--data-dir", "data"});
    ASSERT_GT(game, 0);
    EXPECT_EQ(WaitForExit(game), 1);
    const std::string problem = "content/translations/en.json: term 'bad' has number";
    const std::string out = ReadText(folder / "stdout.txt");
    EXPECT_NE(out.find(problem), std::string::npos) << out;
    EXPECT_EQ(out.find(problem), out.rfind(problem)) << out;
    EXPECT_EQ(ReadText(folder / "stderr.txt").find(problem), std::string::npos)
        << ReadText(folder / "stderr.txt");
}

}  // namespace
}  // namespace app
