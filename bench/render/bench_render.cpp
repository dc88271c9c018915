// Frame time of the lit test room under Mesa's software renderer (llvmpipe) with two rendering
// threads, the slowest machine the game must hold 60 frames a second on; and, when glmark2 is
// installed, its build scene in the same conditions for comparison.
//
//   bench_render                        the room at 1280 x 720, plus variants
//   LP_NUM_THREADS=4 bench_render       other conditions (set before the run, not overridden)

#include "TestRoom.h"

#include "engine/core/Log.h"
#include "engine/render/gl/GraphicsDevice.h"
#include "engine/render/gl/RenderTarget.h"
#include "engine/render/gl/Renderer.h"

#include <benchmark/benchmark.h>
#include <epoxy/gl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <memory>
#include <string>

extern char** environ;

namespace {

using namespace engine::gl;

struct Gpu {
    std::unique_ptr<GraphicsDevice> device;
    std::unique_ptr<Renderer> renderer;
};

Gpu& SharedGpu() {
    static Gpu gpu = [] {
        Gpu g;
        DeviceSettings settings;
        settings.offscreen = true;
        std::string error;
        g.device = GraphicsDevice::Create(settings, error);
        if (!g.device) {
            std::fprintf(stderr, "bench_render: %s\n", error.c_str());
            std::exit(1);
        }
        g.renderer = std::make_unique<Renderer>(*g.device);
        return g;
    }();
    return gpu;
}

double ProcessCpuSeconds() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

// kNothing keeps the room's camera and drops everything it sees: the frame's fixed costs (the
// clear and, below 100 %, the scale-up to the output), which no change to the world can save.
enum Variant { kRoom, kRoomWithEffects, kRoomWithoutParticles, kNothing };

void RoomFrame(benchmark::State& state) {
    Gpu& gpu = SharedGpu();
    testing::TestRoom room(*gpu.renderer);
    RenderFrame frame;
    room.Fill(frame);
    const auto variant = static_cast<Variant>(state.range(2));
    if (variant == kRoomWithEffects) {
        frame.effects.blur.enabled = true;
        frame.effects.film.enabled = true;
    } else if (variant == kRoomWithoutParticles) {
        frame.particles.clear();
    } else if (variant == kNothing) {
        frame.items.clear();
        frame.particles.clear();
    }
    gpu.renderer->SetResolutionScale(static_cast<float>(state.range(3)) / 100.0f);
    RenderTarget target(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
    // The first frames build the driver's shader variants; they are not what a player sees.
    for (int i = 0; i < 3; ++i) gpu.renderer->Render(frame, target);
    glFinish();
    const double cpuBefore = ProcessCpuSeconds();
    // The renderer keeps a world it has just drawn; the camera steps a hundredth of a millimetre
    // to and fro, so each frame draws the room again, as play does.
    const glm::vec3 eye = frame.cameras.front().position;
    int step = 0;
    for (auto _ : state) {
        frame.cameras.front().position = eye + glm::vec3(1e-5f * static_cast<float>(++step % 2));
        gpu.renderer->Render(frame, target);
        glFinish();
        frame.effects.film.time += 1.0f / 60.0f;
    }
    const double cpuPerFrame =
        (ProcessCpuSeconds() - cpuBefore) / static_cast<double>(state.iterations());
    const RenderStats& stats = gpu.renderer->stats();
    // The work of every thread (the GL thread and llvmpipe's), which other load on the machine
    // does not inflate the way it does the wall-clock frame time.
    state.counters["cpu_ms_all_threads"] = cpuPerFrame * 1000.0;
    state.counters["fps"] =
        benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
    state.counters["draw_calls"] = stats.drawCalls;
    state.counters["triangles"] = static_cast<double>(stats.triangles);
}

BENCHMARK(RoomFrame)
    ->ArgNames({"width", "height", "variant", "scale_percent"})
    ->Args({1280, 720, kRoom, 100})
    ->Args({1280, 720, kRoomWithEffects, 100})
    ->Args({1280, 720, kRoomWithoutParticles, 100})
    ->Args({1280, 720, kRoom, 75})
    ->Args({1280, 720, kRoom, 60})
    ->Args({1280, 720, kRoom, 50})
    ->Args({1280, 720, kRoomWithEffects, 50})
    ->Args({1280, 720, kRoomWithoutParticles, 50})
    ->Args({640, 360, kRoomWithoutParticles, 100})
    ->Args({1280, 720, kNothing, 100})
    ->Args({1280, 720, kNothing, 50})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->MinTime(2.0);

// Runs glmark2's build scene off-screen at the same size, if glmark2 is on the PATH, and prints
// its frame rate.
void CompareWithGlmark2() {
    int out[2];
    if (pipe(out) != 0) return;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, out[0]);
    char program[] = "glmark2";
    char offscreen[] = "--off-screen";
    char sizeFlag[] = "-s";
    char size[] = "1280x720";
    char benchFlag[] = "-b";
    char scene[] = "build";
    char* argv[] = {program, offscreen, sizeFlag, size, benchFlag, scene, nullptr};
    pid_t pid = 0;
    const int spawned = posix_spawnp(&pid, program, &actions, nullptr, argv, environ);
    posix_spawn_file_actions_destroy(&actions);
    close(out[1]);
    if (spawned != 0) {
        close(out[0]);
        std::printf("glmark2 is not installed; its build scene was skipped\n");
        return;
    }
    std::string text;
    char buffer[4096];
    for (ssize_t n; (n = read(out[0], buffer, sizeof buffer)) > 0;) text.append(buffer, n);
    close(out[0]);
    int status = 0;
    waitpid(pid, &status, 0);
    const std::size_t at = text.find("FPS:");
    if (at == std::string::npos) {
        std::printf("glmark2 ran but printed no frame rate:\n%s\n", text.c_str());
        return;
    }
    std::printf("glmark2 build scene, 1280x720: %s\n",
                text.substr(at, text.find('\n', at) - at).c_str());
}

}  // namespace

int main(int argc, char** argv) {
    // Mesa reads these when the context is made; a caller's own settings win.
    setenv("LP_NUM_THREADS", "2", 0);
    setenv("LIBGL_ALWAYS_SOFTWARE", "1", 0);
    std::printf("llvmpipe rendering threads: %s\n", std::getenv("LP_NUM_THREADS"));
    engine::Logger::Get().SetStderrLevel(engine::LogLevel::Warning);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    CompareWithGlmark2();
    return 0;
}
