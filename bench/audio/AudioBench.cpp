// Cost of one frame of the audio system with many sources playing, each placed in the world and
// moving every frame: on the null backend (headless runs), and on OpenAL Soft through a loopback
// device, with the frame's worth of sound mixed.

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioModule.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/OpenAlBackend.h"
#include "engine/core/World.h"
#include "engine/scene/AssetLibrary.h"

namespace {

constexpr double kFrame = 1.0 / 60.0;
constexpr int kRate = 44100;

// The raw pointers in sources point at components created in world, so they are usable only while
// this Scene's world is alive and keeps those objects.
struct Scene {
    engine::World world{1};
    std::vector<engine::AudioSource*> sources;

    Scene(std::unique_ptr<engine::AudioBackend> backend, int count) {
        auto& assets = world.AddSystem<engine::AssetLibrary>();
        engine::InstallAudio(world, assets, "sounds", std::move(backend));
        world.CreateObject("Ears").AddComponent<engine::AudioListener>();
        // One second of a constant sample value, held once and shared by every source. It lasts 60
        // frames, so the sources loop to keep playing through a longer run.
        auto clip = std::make_shared<engine::AudioClip>("tone", 1, kRate,
                                                        std::vector<std::int16_t>(kRate, 8000));
        for (int i = 0; i < count; ++i) {
            auto* s = world.CreateObject("Source " + std::to_string(i))
                          .AddComponent<engine::AudioSource>();
            s->clip = clip;
            s->loop = true;
            s->spatialBlend = 1.0f;
            s->Play();
            sources.push_back(s);
        }
    }

    void Frame(int frame) {
        for (std::size_t i = 0; i < sources.size(); ++i) {
            // Sources circle the origin at radius 10, one radian apart, turning 0.01 radian a
            // frame: source 0 starts at (10, 0, 0) and by frame 100 reaches the angle where source
            // 1 began.
            const float angle = 0.01f * static_cast<float>(frame) + static_cast<float>(i);
            sources[i]->transform().SetPosition({10 * std::cos(angle), 0, 10 * std::sin(angle)});
        }
        // The moves come first so that this step already runs with the new positions.
        world.Step(kFrame);
        world.EndFrame();
    }
};

void BM_FrameOnNullBackend(benchmark::State& state) {
    Scene scene(engine::OpenAudioOutput(engine::AudioOutput::Null),
                static_cast<int>(state.range(0)));
    int frame = 0;
    for (auto _ : state) scene.Frame(frame++);
}
BENCHMARK(BM_FrameOnNullBackend)->Arg(16)->Arg(64)->Arg(200);

void BM_FrameOnOpenAlLoopback(benchmark::State& state) {
    std::string error;
    auto backend = engine::OpenAlBackend::OpenLoopback(kRate, error);
    if (!backend) {
        state.SkipWithError(error.c_str());
        return;
    }
    // Taken before the move below, which leaves backend null; the loop still needs the device to
    // render.
    engine::OpenAlBackend* device = backend.get();
    Scene scene(std::move(backend), static_cast<int>(state.range(0)));
    // One frame of output at two floats per sample time: 2 * 44100 / 60 = 1470 floats, or 735
    // sample times, matching kFrame. Allocated once, outside the timed loop.
    std::vector<float> out(2 * kRate / 60);
    int frame = 0;
    for (auto _ : state) {
        scene.Frame(frame++);
        device->Render(out);
    }
}
BENCHMARK(BM_FrameOnOpenAlLoopback)->Arg(16)->Arg(64)->Arg(200);

}  // namespace

BENCHMARK_MAIN();
