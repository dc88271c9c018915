// Frames of both episodes as the window draws them, on Mesa's software renderer with two rendering
// threads: the real scenes, with their game logic, seen from each room and from the grounds, in
// play, and in one room with each screen that comes over the scene (the intro, a note, the pause
// menu).
//
//   bench_render_scene                              every view, 1280 x 720
//   bench_render_scene --benchmark_filter=Kitchen   one room
//   bench_render_scene --pictures=DIR               also writes each view, as timed, to DIR
//   bench_render_scene --frames=N                   N frames a view instead of 2 s of them, for a
//                                                   count of the work that load does not skew
//                                                   (perf stat -e instructions:u)
//   bench_render_scene --every-room                 draws what the house's walls hide too
//   bench_render_scene --whole-draws                draws each thing in one go, with every lamp
//                                                   it takes, not tile by tile
//   bench_render_scene --flush-every=N              hands the draws to the driver every N of
//                                                   them (0: once a frame) instead of as the game
//                                                   does
//
// Each frame is what the window does between two presents: one frame of logic, the scene at the
// internal resolution the game picks on this driver, the overlay, and a wait for the drawing to
// finish. Counters: fps, draw_calls and triangles of the last frame, and cpu_ms_all_threads (the
// work of every thread, which other load on the machine inflates less than the wall clock).

#include <benchmark/benchmark.h>
#include <epoxy/gl.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <functional>
#include <memory>
#include <span>
#include <string>

#include <glm/vec3.hpp>

#include "app/Runtime.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/player/CameraController.h"
#include "engine/player/CharacterController.h"
#include "engine/render/gl/Image.h"
#include "engine/render/gl/RenderTarget.h"
#include "engine/services/SystemLanguage.h"
#include "game/interactables/Docs.h"

namespace {

namespace fs = std::filesystem;

constexpr double kFrameSeconds = 1.0 / 60.0;
constexpr int kWidth = 1280;
constexpr int kHeight = 720;

// Where the player stands (feet) and looks: yaw clockwise from +Z, pitch positive downwards.
struct View {
    const char* name;
    glm::vec3 feet;
    float yaw;
    float pitch;
};

// The rooms of the house, each looked across from near a wall, and the ways in.
constexpr View kEpisodeOne[] = {
    {"Path", {20.0f, 0.05f, -182.0f}, 0.0f, 5.0f},
    {"Veranda", {21.0f, 0.2f, -168.0f}, -60.0f, -25.0f},
    {"Hall", {10.8f, 0.2f, -169.5f}, -30.0f, 5.0f},
    {"BackRoom", {4.2f, 0.2f, -169.5f}, -35.0f, 5.0f},
    {"Kitchen", {11.0f, 0.2f, -155.0f}, -60.0f, 5.0f},
    {"Pantry", {1.0f, 0.2f, -149.8f}, -90.0f, 10.0f},
    {"StairsBelow", {10.8f, 0.2f, -160.5f}, 180.0f, -25.0f},
    {"Upstairs", {10.8f, 3.6f, -158.0f}, -140.0f, 5.0f},
    {"Yard", {5.0f, 0.05f, -142.0f}, 180.0f, 0.0f},
    // The grounds from where a player looks across them: the most there is to draw at once.
    {"YardEast", {33.0f, 0.0f, -165.0f}, -90.0f, 0.0f},
    {"YardWell", {18.0f, 0.0f, -180.0f}, 70.0f, 0.0f},
    {"Gate", {7.5f, 0.0f, -141.0f}, 0.0f, 0.0f},
    {"YardWest", {-14.0f, 0.0f, -158.0f}, -100.0f, 0.0f},
    {"EdgeSouth", {20.0f, 0.0f, -196.0f}, 180.0f, 0.0f},
    {"Nursery", {10.4f, 3.6f, -164.0f}, 200.0f, 0.0f},
    {"Bedroom", {10.4f, 3.6f, -162.0f}, -30.0f, 0.0f},
};

// The second night: the same house furnished again, and the outbuilding up on the hill.
constexpr View kEpisodeTwo[] = {
    {"Path", {20.0f, 0.05f, -186.0f}, 0.0f, 5.0f},
    {"Hall", {10.8f, 0.2f, -169.5f}, -30.0f, 5.0f},
    {"BackRoom", {4.2f, 0.2f, -169.5f}, -35.0f, 5.0f},
    {"Kitchen", {10.5f, 0.2f, -154.5f}, -60.0f, 5.0f},
    {"Pantry", {1.0f, 0.2f, -149.8f}, -90.0f, 10.0f},
    {"Upstairs", {10.8f, 3.6f, -158.0f}, -140.0f, 5.0f},
    {"Hill", {-2.0f, 17.85f, -84.0f}, 180.0f, 0.0f},
    {"Outbuilding", {0.8f, 17.85f, -104.5f}, -20.0f, 5.0f},
};

struct Episode {
    const char* scene;
    std::span<const View> views;
    // The room also timed under each screen that comes over the scene; null for none.
    const char* screensRoom;
};
constexpr Episode kEpisodes[] = {{"Episode_1", kEpisodeOne, "Hall"},
                                 {"Episode_2", kEpisodeTwo, nullptr}};

enum class Screen { Play, Intro, Note, Pause };

const char* ScreenName(Screen s) {
    switch (s) {
        case Screen::Play:
            return "Play";
        case Screen::Intro:
            return "Intro";
        case Screen::Note:
            return "Note";
        case Screen::Pause:
            return "Pause";
    }
    return "?";
}

double ProcessCpuSeconds() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

// Whether what the house's walls hide is left out, as the game does; --every-room draws it, to
// show what that saves and that the pictures are the same.
bool& RoomCulling() {
    static bool on = true;
    return on;
}

// Whether big surfaces are drawn tile by tile with the lamps each tile needs, as the game does;
// --whole-draws draws them in one go, to show what that saves and that the pictures are the same.
bool& LightTiles() {
    static bool on = true;
    return on;
}

// Draws between flushes; below 0, what the game picks.
int& FlushEvery() {
    static int draws = -1;
    return draws;
}

// Where each view's picture goes, when asked for.
fs::path& PictureFolder() {
    static fs::path folder;
    return folder;
}

fs::path Scratch() {
    static const fs::path folder = [] {
        std::string pattern = (fs::temp_directory_path() / "vorgatha-bench-scene-XXXXXX").string();
        const char* made = mkdtemp(pattern.data());
        return made ? fs::path(made) : fs::path();
    }();
    return folder;
}

// One runtime for every benchmark: the display and the scene are made once.
struct Game {
    std::unique_ptr<app::Runtime> runtime;
    engine::RenderSystem* render = nullptr;
};

Game& SharedGame() {
    static Game game = [] {
        Game g;
        app::RuntimeConfig config;
        config.contentRoot = VORGATHA_CONTENT_DIR;
        config.soundsDir = VORGATHA_SOUNDS_DIR;
        config.navmeshDir = VORGATHA_NAVMESH_DIR;
        config.dataDir = Scratch();
        config.headless = true;
        config.screenSize = {kWidth, kHeight};
        config.seed = 1234;
        config.systemLanguage = engine::services::SystemLanguage::English;
        g.runtime = std::make_unique<app::Runtime>(config);
        engine::gl::DeviceSettings settings;
        settings.offscreen = true;
        settings.width = kWidth;
        settings.height = kHeight;
        g.render = g.runtime->OpenDisplay(settings);
        if (!g.render) std::exit(1);
        g.render->renderer().SetRoomCulling(RoomCulling());
        g.render->renderer().SetLightTiles(LightTiles());
        if (FlushEvery() >= 0) g.render->renderer().SetFlushEvery(FlushEvery());
        return g;
    }();
    return game;
}

engine::GameObject* Find(app::Runtime& runtime, const char* path) {
    engine::GameObject* o = runtime.world().FindPath(path);
    if (!o) std::fprintf(stderr, "bench_render_scene: the scene has no %s\n", path);
    return o;
}

// Loads the episode afresh and brings up the screen wanted, with the player at the view.
// The last second is drawn, as the window would draw it, so that what keeps still has settled
// into its batches before the timing starts.
bool Prepare(app::Runtime& runtime, const char* scene, const View& view, Screen screen,
             const std::function<void()>& draw, std::string& error) {
    if (!runtime.scenes().LoadNow(scene)) {
        error = std::string(scene) + " did not load";
        return false;
    }
    // As the pause menu's Restart does: the last run may have left the game stopped.
    runtime.world().SetTimeScale(1.0);
    // The intro's button shows after 1.5 s.
    for (int i = 0; i < 100; ++i) runtime.Frame(kFrameSeconds);
    if (screen != Screen::Intro) {
        engine::GameObject* close = Find(runtime, "/Intro/Close");
        const std::string why = close ? runtime.ui().Click(*close) : "it is not in the scene";
        if (!why.empty()) {
            error = "the intro could not be closed: " + why;
            return false;
        }
    }
    auto* player = runtime.world().FindFirst<engine::CharacterController>();
    if (!player) {
        error = "the scene has no player";
        return false;
    }
    player->Teleport(view.feet, engine::QuatFromEuler({0.0f, view.yaw, 0.0f}));
    if (auto* head = player->camera()) head->SetPitch(view.pitch);
    // Each screen comes up as in play, stopping the game as it does there.
    if (screen == Screen::Pause) {
        runtime.input().Feed(engine::KeyEvent{engine::Key::Escape, true});
        runtime.input().Feed(engine::KeyEvent{engine::Key::Escape, false});
    } else if (screen == Screen::Note) {
        engine::GameObject* note = Find(runtime, "/Notes/Note 1");
        auto* reader = note ? note->GetComponent<game::Docs>() : nullptr;
        if (!reader) {
            error = "no note to read";
            return false;
        }
        reader->Interact(player->gameObject());
    }
    for (int i = 0; i < 60; ++i) runtime.Frame(kFrameSeconds, draw);
    return true;
}

void SceneFrame(benchmark::State& state, const char* scene, View view, Screen screen) {
    Game& game = SharedGame();
    app::Runtime& runtime = *game.runtime;
    engine::gl::RenderTarget target(kWidth, kHeight);
    const std::function<void()> draw = [&] { game.render->Draw(target); };
    std::string error;
    if (!Prepare(runtime, scene, view, screen, draw, error)) {
        state.SkipWithError(error.c_str());
        return;
    }
    glFinish();
    const double cpuBefore = ProcessCpuSeconds();
    for (auto _ : state) {
        runtime.Frame(kFrameSeconds, draw);
        glFinish();
    }
    if (!PictureFolder().empty()) {
        const std::string name =
            std::string(scene) + "_" + view.name + "_" + ScreenName(screen) + ".png";
        engine::gl::WritePng(target.Read(), (PictureFolder() / name).string());
    }
    const double cpuPerFrame =
        (ProcessCpuSeconds() - cpuBefore) / static_cast<double>(state.iterations());
    const auto& stats = game.render->stats();
    state.counters["cpu_ms_all_threads"] = cpuPerFrame * 1000.0;
    state.counters["fps"] =
        benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
    state.counters["draw_calls"] = stats.drawCalls;
    state.counters["triangles"] = static_cast<double>(stats.triangles);
}

}  // namespace

int main(int argc, char** argv) {
    // Mesa reads these when the context is made; a caller's own settings win.
    setenv("LP_NUM_THREADS", "2", 0);
    setenv("LIBGL_ALWAYS_SOFTWARE", "1", 0);
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    setenv("ALSOFT_DRIVERS", "null", 0);
    std::printf("llvmpipe rendering threads: %s\n", std::getenv("LP_NUM_THREADS"));
    long frames = 0;
    for (int i = 1; i < argc;) {
        const std::string arg = argv[i];
        if (arg.rfind("--pictures=", 0) == 0) {
            PictureFolder() = arg.substr(11);
            fs::create_directories(PictureFolder());
        } else if (arg == "--every-room") {
            RoomCulling() = false;
        } else if (arg == "--whole-draws") {
            LightTiles() = false;
        } else if (arg.rfind("--flush-every=", 0) == 0) {
            FlushEvery() = std::max(0, std::atoi(arg.c_str() + 14));
        } else if (arg.rfind("--frames=", 0) == 0) {
            frames = std::max(1L, std::atol(arg.c_str() + 9));
        } else {
            ++i;
            continue;
        }
        for (int j = i; j + 1 < argc; ++j) argv[j] = argv[j + 1];
        --argc;
    }
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    if (Scratch().empty()) {
        std::fprintf(stderr, "bench_render_scene: cannot make a temporary folder in %s\n",
                     fs::temp_directory_path().c_str());
        return 1;
    }
    for (const Episode& episode : kEpisodes)
        for (const View& view : episode.views)
            for (Screen screen : {Screen::Play, Screen::Intro, Screen::Note, Screen::Pause}) {
                // The screens cover the whole picture, so one room shows what they cost.
                if (screen != Screen::Play &&
                    (!episode.screensRoom || std::string(view.name) != episode.screensRoom))
                    continue;
                const std::string name =
                    std::string(episode.scene) + "/" + view.name + "/" + ScreenName(screen);
                auto* b = benchmark::RegisterBenchmark(name.c_str(), SceneFrame, episode.scene,
                                                       view, screen)
                              ->Unit(benchmark::kMillisecond)
                              ->UseRealTime();
                if (frames > 0)
                    b->Iterations(frames);
                else
                    b->MinTime(2.0);
            }
    // The scene's own lines (a scene loaded, a door opened) would bury the results.
    engine::Logger::Get().SetStderrLevel(engine::LogLevel::Error);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    fs::remove_all(Scratch());
    return 0;
}
