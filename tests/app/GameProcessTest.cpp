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
#include <memory>
#include <string>
#include <string_view>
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
// folder/stdout.txt and folder/stderr.txt; with `environment`, that instead of this process's.
pid_t StartGame(const fs::path& folder, std::vector<std::string> args,
                std::vector<std::string> environment = {}) {
    args.insert(args.begin(), VORGATHA_GAME);
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    std::vector<char*> envp;
    for (std::string& e : environment) envp.push_back(e.data());
    envp.push_back(nullptr);
    const std::string out = (folder / "stdout.txt").string();
    const std::string err = (folder / "stderr.txt").string();
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_addopen(&actions, 2, err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_addchdir_np(&actions, folder.c_str());
    pid_t pid = -1;
    if (posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(),
                    environment.empty() ? environ : envp.data()) != 0)
        pid = -1;
    posix_spawn_file_actions_destroy(&actions);
    return pid;
}

// A virtual X display of its own for the window, when Xvfb is installed.
class VirtualDisplay {
  public:
    VirtualDisplay() {
        if (access("/usr/bin/Xvfb", X_OK) != 0) return;
        int number = 90 + getpid() % 400;
        while (fs::exists("/tmp/.X11-unix/X" + std::to_string(number)) ||
               fs::exists("/tmp/.X" + std::to_string(number) + "-lock"))
            ++number;
        std::string display = ":" + std::to_string(number);
        const char* argv[] = {"/usr/bin/Xvfb", display.c_str(), "-screen", "0",
                              "1280x720x24",   "-nolisten",     "tcp",     nullptr};
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
        posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
        if (posix_spawn(&pid_, argv[0], &actions, nullptr, const_cast<char**>(argv), environ) != 0)
            pid_ = -1;
        posix_spawn_file_actions_destroy(&actions);
        const std::string socket = "/tmp/.X11-unix/X" + std::to_string(number);
        for (int i = 0; pid_ > 0 && i < 1000 && !fs::exists(socket); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        if (fs::exists(socket)) name_ = display;
    }
    ~VirtualDisplay() {
        if (pid_ <= 0) return;
        kill(pid_, SIGTERM);
        waitpid(pid_, nullptr, 0);
    }
    VirtualDisplay(const VirtualDisplay&) = delete;
    VirtualDisplay& operator=(const VirtualDisplay&) = delete;

    // ":93", or empty when there is none.
    const std::string& name() const { return name_; }

  private:
    pid_t pid_ = -1;
    std::string name_;
};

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
    enum Kind { Headless, Screenshot, Window };
    const char* name;
    Kind kind;
    // The headless run's play script.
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
    std::vector<std::string> environment;
    std::unique_ptr<VirtualDisplay> display;
    switch (mode.kind) {
        case Mode::Headless:
            std::ofstream(folder / "long.play") << mode.script;
            args = {"--headless", "--play", "long.play"};
            break;
        case Mode::Screenshot:
            args = {"--screenshot", "shot.png", "--scene", "menu", "--after", "3600"};
            break;
        case Mode::Window:
            display = std::make_unique<VirtualDisplay>();
            if (display->name().empty()) GTEST_SKIP() << "no Xvfb to open a window on";
            // The window opens on the virtual display, not off-screen.
            for (char** e = environ; *e; ++e)
                if (!std::string_view(*e).starts_with("SDL_VIDEODRIVER="))
                    environment.emplace_back(*e);
            environment.push_back("DISPLAY=" + display->name());
            // The desktop's message bus, which SDL opens for a window and this SDL never closes,
            // keeps a buffer past the end; the leak checker of a sanitizer build is told so.
            std::ofstream(folder / "leaks.supp") << "leak:libdbus-1.so\n";
            environment.push_back("LSAN_OPTIONS=suppressions=" + (folder / "leaks.supp").string());
            break;
    }
    for (const char* a : {"--events", "events.jsonl", "--data-dir", "data", "--seed", "3"})
        args.emplace_back(a);
    const pid_t game = StartGame(folder, args, environment);
    ASSERT_GT(game, 0);
    const bool running = WaitFor(game, [&] {
        const bool loaded =
            ReadText(folder / "events.jsonl").find(R"("kind":"scene")") != std::string::npos;
        return loaded && (!*mode.displayOpen || fs::exists(folder / mode.displayOpen));
    });
    if (!running) {
        kill(game, SIGKILL);
        waitpid(game, nullptr, 0);
    }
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

constexpr Mode kHeadless{"Headless", Mode::Headless, "scene menu\nwait 3600\n", ""};
constexpr Mode kHeadlessDrawing{"HeadlessWithAScreenshot", Mode::Headless,
                                "scene menu\nscreenshot shot.png\nwait 3600\n", "shot.png"};
constexpr Mode kScreenshot{"Screenshot", Mode::Screenshot, "", ""};
constexpr Mode kWindow{"Window", Mode::Window, "", ""};

INSTANTIATE_TEST_SUITE_P(
    Modes, StopSignals,
    ::testing::Values(StopCase{kHeadless, SIGTERM}, StopCase{kHeadless, SIGINT},
                      StopCase{kHeadlessDrawing, SIGTERM}, StopCase{kHeadlessDrawing, SIGINT},
                      StopCase{kScreenshot, SIGTERM}, StopCase{kScreenshot, SIGINT},
                      StopCase{kWindow, SIGTERM}, StopCase{kWindow, SIGINT}),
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
