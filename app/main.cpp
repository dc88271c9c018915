// The game binary: the window, the headless runner, off-screen screenshots and the content check.

#include <unistd.h>

#include <cstdio>
#include <filesystem>

#include "app/CommandLine.h"
#include "app/ContentCheck.h"
#include "app/PlayMenuExpectations.h"
#include "app/PlayRunner.h"
#include "app/Presentation.h"
#include "app/Runtime.h"
#include "engine/core/Log.h"
#include "engine/services/DataFolder.h"
#include "engine/services/ServiceSettings.h"
#include "engine/services/SystemLanguage.h"

namespace {

std::filesystem::path ExecutablePath(const char* argv0) {
    std::error_code ec;
    std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", ec);
    return ec ? std::filesystem::absolute(argv0) : self;
}

int RunCheck(app::Runtime& runtime) {
    engine::QuietLog quiet;
    std::vector<std::string> problems = app::CheckContent(runtime);
    for (const std::string& p : problems) std::printf("%s\n", p.c_str());
    if (problems.empty()) {
        std::printf("content: no problems in %s\n", runtime.config().contentRoot.string().c_str());
        return 0;
    }
    std::printf("content: %zu problem%s\n", problems.size(), problems.size() == 1 ? "" : "s");
    return 1;
}

int RunHeadless(app::Runtime& runtime, const app::Options& options) {
    app::PlayScript script;
    std::string error;
    if (!app::ReadPlayScript(options.playFile, script, error)) {
        std::fprintf(stderr, "vorgatha: %s\n", error.c_str());
        return 2;
    }
    app::PlayRunner runner(runtime, 1.0 / options.fps);
    app::AddMenuExpectations(runner);
    return runner.Run(script);
}

bool HasDisplay() {
    return std::getenv("DISPLAY") || std::getenv("WAYLAND_DISPLAY");
}

}  // namespace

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

    const std::filesystem::path exe = ExecutablePath(argv[0]);
    app::RuntimeConfig config;
    config.contentRoot = app::FindContentRoot(exe, options.contentDir, error);
    if (config.contentRoot.empty()) {
        std::fprintf(stderr, "vorgatha: %s\n", error.c_str());
        return 2;
    }
    config.soundsDir = app::FindSoundsDir(exe);
    config.navmeshDir = app::FindNavmeshDir(exe);
    config.dataDir = engine::services::ResolveDataFolder(options.dataDir);
    if (config.dataDir.empty() || !engine::services::CreateDataFolder(config.dataDir)) {
        std::fprintf(
            stderr,
            "vorgatha: cannot use the data folder %s; give a writable one with --data-dir DIR\n",
            config.dataDir.string().c_str());
        return 2;
    }
    config.headless = options.mode != app::Options::Mode::Window;
    config.seed = options.seed;
    if (!options.systemLanguage.empty()) {
        try {
            config.systemLanguage = engine::services::ParseLanguageName(options.systemLanguage);
        } catch (const std::invalid_argument& e) {
            std::fprintf(stderr, "vorgatha: --system-language: %s\n", e.what());
            return 2;
        }
    }

    std::FILE* events = nullptr;
    if (!options.eventsFile.empty()) {
        events = std::fopen(options.eventsFile.c_str(), "w");
        if (!events) {
            std::fprintf(stderr, "vorgatha: cannot write the event log %s\n",
                         options.eventsFile.c_str());
            return 2;
        }
    } else if (options.mode == app::Options::Mode::Headless) {
        events = stdout;
    }

    int status = 0;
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
            case app::Options::Mode::Help:
                break;
        }
        runtime.world().events().SetOutput(nullptr);
    } catch (const engine::services::SettingsError& e) {
        std::fprintf(stderr, "vorgatha: %s\n", e.what());
        status = 2;
    }
    if (events && events != stdout) std::fclose(events);
    return status;
}
