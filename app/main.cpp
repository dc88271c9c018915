// The game binary: the window, the headless runner, off-screen screenshots and the content check.

#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <optional>
#include <stdexcept>

#include "app/CommandLine.h"
#include "app/ContentCheck.h"
#include "app/PlayMenuExpectations.h"
#include "app/PlayRunner.h"
#include "app/Presentation.h"
#include "app/Runtime.h"
#include "app/StopSignal.h"
#include "engine/core/Log.h"
#include "engine/core/QuotedText.h"
#include "engine/services/DataFolder.h"
#include "engine/services/ServiceSettings.h"
#include "engine/services/SystemLanguage.h"

namespace {

// On Linux the /proc link names the running binary whatever the current folder is. If it cannot be
// read, argv[0] is resolved against the current folder instead. The content, sounds and navmesh
// folders are all looked for relative to this path.
std::filesystem::path ExecutablePath(const char* argv0) {
    std::error_code ec;
    std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", ec);
    return ec ? std::filesystem::absolute(argv0) : self;
}

// Prints each problem on a line of its own, then a summary. The status is 0 for no problems and 1
// for some, which sets bad content apart from the 2 that main returns when it cannot set up the
// run.
int RunCheck(app::Runtime& runtime) {
    std::vector<std::string> problems = app::CheckContent(runtime);
    for (const std::string& p : problems) std::printf("%s\n", p.c_str());
    if (problems.empty()) {
        std::printf("content: no problems in %s\n", runtime.config().contentRoot.string().c_str());
        return 0;
    }
    std::printf("content: %zu problem%s\n", problems.size(), problems.size() == 1 ? "" : "s");
    return 1;
}

// Reads the script before making the runner, so an unreadable one gives status 2 without playing a
// frame. From there the status is the runner's own.
int RunHeadless(app::Runtime& runtime, const app::Options& options) {
    app::PlayScript script;
    std::string error;
    if (!app::ReadPlayScript(options.playFile, script, error)) {
        std::fprintf(stderr, "vorgatha: %s\n", error.c_str());
        return 2;
    }
    // Each frame has a fixed length: at 60 fps the step is 1/60 of a second, however long the
    // frame really takes to compute.
    app::PlayRunner runner(runtime, 1.0 / options.fps);
    // The menu commands must be added before Run, which is given a script that may use them.
    app::AddMenuExpectations(runner);
    return runner.Run(script);
}

// For messages only. An empty file name stands for standard output because a log without a file is
// written only in headless mode, and there it goes to stdout.
std::string EventLogName(const app::Options& options) {
    return options.eventsFile.empty() ? std::string("on standard output")
                                      : engine::Shortened(options.eventsFile);
}

// Looks only for the X11 or Wayland variable and opens no connection, so a display that is named
// but unreachable still passes here.
bool HasDisplay() {
    return std::getenv("DISPLAY") || std::getenv("WAYLAND_DISPLAY");
}

}  // namespace

// Settles everything that can be refused cheaply before building the Runtime: options, display,
// folders, language and event log. Such refusals return 2, except a missing display, which returns
// 1. A run ended by SIGINT or SIGTERM returns 128 plus the signal's number.
int main(int argc, char** argv) {
    app::Options options;
    std::string error;
    if (!app::ParseCommandLine(argc, argv, options, error)) {
        std::fprintf(stderr, "vorgatha: %s\n", error.c_str());
        return 2;
    }
    if (options.mode == app::Options::Mode::Help) {
        std::fputs(app::HelpText().c_str(), stdout);
        return 0;
    }
    if (options.verbose) engine::Logger::Get().SetStderrLevel(engine::LogLevel::Debug);

    if (options.mode == app::Options::Mode::Window && !HasDisplay()) {
        std::fprintf(stderr,
                     "vorgatha: no display to open a window on; use --headless --play FILE to play "
                     "a script, "
                     "or --screenshot OUT.png to render a frame off-screen\n");
        return 1;
    }

    // The checker lists every problem on standard output, once: what loading the services finds
    // (a broken table) would otherwise also reach standard error.
    std::optional<engine::QuietLog> quiet;
    // The optional lives until main returns, so the log stays quiet through the Runtime's
    // construction and its teardown.
    if (options.mode == app::Options::Mode::CheckContent) quiet.emplace();
    // Every mode that runs frames ends at the next one on SIGINT or SIGTERM.
    if (options.mode != app::Options::Mode::CheckContent) app::CatchStopSignals();

    const std::filesystem::path exe = ExecutablePath(argv[0]);
    app::RuntimeConfig config;
    config.contentRoot = app::FindContentRoot(exe, options.contentDir, error);
    if (config.contentRoot.empty()) {
        std::fprintf(stderr, "vorgatha: %s\n", error.c_str());
        return 2;
    }
    config.soundsDir = app::FindSoundsDir(exe);
    config.navmeshDir = app::FindNavmeshDir(exe);
    try {
        config.dataDir = engine::services::ResolveDataFolder(options.dataDir);
    } catch (const std::runtime_error& e) {
        std::fprintf(stderr, "vorgatha: %s\n", e.what());
        return 2;
    }
    if (!engine::services::CreateDataFolder(config.dataDir)) {
        std::fprintf(
            stderr,
            "vorgatha: cannot use the data folder %s; give a writable one with --data-dir DIR\n",
            engine::Shortened(config.dataDir.string()).c_str());
        return 2;
    }
    // Screenshots and the content check count as headless too, which gives them the null sound
    // output and the configured screen size.
    config.headless = options.mode != app::Options::Mode::Window;
    // May be unset; the Runtime then takes a seed from the clock.
    config.seed = options.seed;
    if (!options.systemLanguage.empty()) {
        try {
            config.systemLanguage = engine::services::ParseLanguageName(options.systemLanguage);
        } catch (const std::invalid_argument& e) {
            std::fprintf(stderr, "vorgatha: --system-language: %s\n", e.what());
            return 2;
        }
    }

    // Stays null for a window, screenshot or check without an events file, and the world then gets
    // no output for its events.
    std::FILE* events = nullptr;
    if (!options.eventsFile.empty()) {
        events = std::fopen(options.eventsFile.c_str(), "w");
        if (!events) {
            std::fprintf(stderr, "vorgatha: cannot write the event log %s (%s)\n",
                         engine::Shortened(options.eventsFile).c_str(), std::strerror(errno));
            return 2;
        }
    } else if (options.mode == app::Options::Mode::Headless) {
        events = stdout;
    }

    int status = 0;
    // The Runtime lives inside this block, so it is destroyed before the event file is closed
    // below, also when SettingsError is thrown.
    try {
        app::Runtime runtime(config);
        runtime.world().events().SetOutput(events);
        switch (options.mode) {
            case app::Options::Mode::CheckContent:
                status = RunCheck(runtime);
                break;
            case app::Options::Mode::Headless:
                status = RunHeadless(runtime, options);
                break;
            case app::Options::Mode::Screenshot:
                status = app::RunScreenshot(runtime, options);
                break;
            case app::Options::Mode::Window:
                status = app::RunWindow(runtime, options);
                break;
            // Help has already returned above; the case is here so that the switch names each
            // mode.
            case app::Options::Mode::Help:
                break;
        }
        // A log that lost lines is not the record of the run it claims to be.
        if (int lost = runtime.world().events().OutputError()) {
            std::fprintf(stderr,
                         "vorgatha: the event log %s could not be written (%s); it is cut short\n",
                         EventLogName(options).c_str(), std::strerror(lost));
            // Only a run that succeeded so far is changed to 2, so an earlier failure keeps its
            // own status.
            if (status == 0) status = 2;
        }
        // Detaches the log before the Runtime is destroyed at the end of this block, so its
        // teardown adds no lines.
        runtime.world().events().SetOutput(nullptr);
    } catch (const engine::services::SettingsError& e) {
        std::fprintf(stderr, "vorgatha: %s\n", e.what());
        status = 2;
    }
    // The order of the tests matters: fclose runs before the status is looked at, so the file is
    // closed even after a failed run. Closing flushes the last buffered lines, so a full disk may
    // show only here. Standard output is not closed.
    if (events && events != stdout && std::fclose(events) != 0 && status == 0) {
        std::fprintf(stderr, "vorgatha: the event log %s could not be written (%s)\n",
                     EventLogName(options).c_str(), std::strerror(errno));
        status = 2;
    }
    // A stop signal overrides the status gathered so far, following the shell's convention: SIGINT
    // (2) gives 130 and SIGTERM (15) gives 143.
    if (int signal = app::StopSignal()) {
        std::fprintf(stderr, "vorgatha: stopped by %s\n", app::StopSignalName(signal));
        return 128 + signal;
    }
    return status;
}
