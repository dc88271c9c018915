// The play scripts of episode 1 (tests/e2e/episode1/) played headless in-process, as
// `vorgatha --headless --play SCRIPT` plays them, one benchmark per script:
//   BM_Play/<script>   one whole run on a fresh runtime and a fresh data folder
// The counter game_s_per_wall_s is seconds of play (frames of 1/60 s) per second of wall time
// over all the timed runs; play_s is how long one run plays.
//
// The screenshot lines are left out: drawing changes nothing the game does, and a frame read
// back from an off-screen display costs more than a minute of play. The runtime is made, and the
// navigation mesh of every scene is baked into the data folder's cache, outside the timed region,
// so what is timed is the play itself. Everything is written to a temporary folder, never into
// the source tree.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "app/PlayRunner.h"
#include "app/PlayScript.h"
#include "app/Runtime.h"
#include "engine/core/Log.h"
#include "engine/services/SystemLanguage.h"

namespace {

namespace fs = std::filesystem;

constexpr double kFrameSeconds = 1.0 / 60.0;

fs::path Scratch() {
    static const fs::path folder = [] {
        std::string pattern = (fs::temp_directory_path() / "vorgatha-bench-play-XXXXXX").string();
        const char* made = mkdtemp(pattern.data());
        return made ? fs::path(made) : fs::path();
    }();
    return folder;
}

app::RuntimeConfig Config(const fs::path& dataDir) {
    app::RuntimeConfig config;
    config.contentRoot = VORGATHA_CONTENT_DIR;
    config.soundsDir = VORGATHA_SOUNDS_DIR;
    config.dataDir = dataDir;
    config.headless = true;
    config.seed = 1234;
    config.systemLanguage = engine::services::SystemLanguage::English;
    return config;
}

// A data folder whose navigation cache already holds every scene the script loads.
fs::path BakedNavigation(const app::PlayScript& script) {
    const fs::path folder = Scratch() / ("baked-" + fs::path(script.file).stem().string());
    if (fs::exists(folder / "navigation-cache")) return folder;
    fs::create_directories(folder);
    app::Runtime runtime(Config(folder));
    app::PlayRunner runner(runtime, kFrameSeconds);
    app::PlayScript scenes{script.file, {}};
    for (const app::ScriptLine& line : script.lines) {
        if (line.command != "scene") continue;
        scenes.lines.push_back(line);
        scenes.lines.push_back({line.number, "frames", {"1"}, "frames 1"});
    }
    runner.Run(scenes);
    return folder;
}

void BM_Play(benchmark::State& state, const app::PlayScript& script) {
    const fs::path baked = BakedNavigation(script);
    const fs::path dataDir = Scratch() / "data";
    double playSeconds = 0.0;
    double wallSeconds = 0.0;
    for (auto _ : state) {
        state.PauseTiming();
        fs::remove_all(dataDir);
        fs::create_directories(dataDir);
        fs::copy(baked / "navigation-cache", dataDir / "navigation-cache",
                 fs::copy_options::recursive);
        {
            app::Runtime runtime(Config(dataDir));
            app::PlayRunner runner(runtime, kFrameSeconds);
            const double startTime = runtime.world().time().unscaledTime;
            state.ResumeTiming();
            const auto start = std::chrono::steady_clock::now();
            const int status = runner.Run(script);
            const auto end = std::chrono::steady_clock::now();
            state.PauseTiming();
            if (status != 0) {
                state.ResumeTiming();
                state.SkipWithError(("the script failed (exit code " + std::to_string(status) +
                                     "); its message is above")
                                        .c_str());
                break;
            }
            wallSeconds += std::chrono::duration<double>(end - start).count();
            playSeconds += runtime.world().time().unscaledTime - startTime;
        }
        state.ResumeTiming();
    }
    if (wallSeconds > 0.0) {
        state.counters["game_s_per_wall_s"] = playSeconds / wallSeconds;
        state.counters["play_s"] = playSeconds / static_cast<double>(state.iterations());
    }
}

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (Scratch().empty()) {
        std::fprintf(stderr, "bench_play: cannot make a temporary folder in %s\n",
                     fs::temp_directory_path().c_str());
        return 1;
    }
    std::vector<fs::path> files;
    for (const auto& entry : fs::directory_iterator(VORGATHA_PLAY_DIR))
        if (entry.path().extension() == ".play") files.push_back(entry.path());
    std::sort(files.begin(), files.end());
    std::vector<app::PlayScript> scripts(files.size());
    for (std::size_t i = 0; i < files.size(); ++i) {
        std::string error;
        if (!app::ReadPlayScript(files[i].string(), scripts[i], error)) {
            std::fprintf(stderr, "bench_play: %s\n", error.c_str());
            return 1;
        }
        std::erase_if(scripts[i].lines,
                      [](const app::ScriptLine& l) { return l.command == "screenshot"; });
        benchmark::RegisterBenchmark(("BM_Play/" + files[i].stem().string()).c_str(), BM_Play,
                                     scripts[i])
            ->Unit(benchmark::kMillisecond);
    }
    // The runs' own lines (a scene loaded, a door opened) would bury the results.
    engine::Logger::Get().SetStderrLevel(engine::LogLevel::Error);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    fs::remove_all(Scratch());
    return 0;
}
