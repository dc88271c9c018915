// The bake the game falls back on when episode 1 changed since the build, on the level as the
// scene file makes it (colliders gathered by the navigation system):
//   BM_BakeEpisode1           in tiles on up to four threads, over the walkable grounds: what the
//                             game does
//   BM_BakeEpisode1AllGround  in one tile over all of the 240 x 240 m ground, as the game once did
//   BM_ReadEpisode1           reading the bake back, as from the meshes shipped with the build

#include "app/Runtime.h"
#include "engine/core/Log.h"
#include "engine/nav/NavigationSystem.h"
#include "engine/nav/backend/NavMesh.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>

namespace {

using engine::nav::BakeSettings;
using engine::nav::NavGeometry;
using engine::nav::NavMesh;

struct Episode1 {
    Episode1() {
        engine::Logger::Get().SetStderrLevel(engine::LogLevel::Error);
        std::filesystem::create_directories(data);
        app::RuntimeConfig config;
        config.contentRoot = VORGATHA_CONTENT_DIR;
        config.soundsDir = VORGATHA_SOUNDS_DIR;
        config.dataDir = data;
        config.seed = 1;
        app::Runtime runtime(config);
        if (!runtime.scenes().LoadNow("Episode_1")) return;
        const auto& navigation = *runtime.world().GetSystem<engine::NavigationSystem>();
        level = navigation.Geometry();
        settings = navigation.settings();
        std::filesystem::remove_all(data);
    }

    std::filesystem::path data = std::filesystem::temp_directory_path() / "vorgatha-bench-episode";
    NavGeometry level;
    BakeSettings settings;
};

const Episode1& Level() {
    static const Episode1 episode;
    return episode;
}

void Bake(benchmark::State& state, const NavGeometry& level, const BakeSettings& settings) {
    if (level.indices.empty()) {
        state.SkipWithError("episode 1 did not load");
        return;
    }
    std::unique_ptr<NavMesh> mesh;
    for (auto _ : state) {
        mesh = NavMesh::Bake(level, settings);
        benchmark::DoNotOptimize(mesh.get());
    }
    state.counters["polygons"] = mesh->polygonCount();
    state.counters["tiles"] = mesh->tileCount();
    state.counters["bytes"] = static_cast<double>(mesh->Serialize().size());
}

void BM_BakeEpisode1(benchmark::State& state) {
    Bake(state, Level().level, Level().settings);
}
BENCHMARK(BM_BakeEpisode1)->Unit(benchmark::kMillisecond)->Iterations(5)->UseRealTime();

void BM_BakeEpisode1AllGround(benchmark::State& state) {
    NavGeometry level = Level().level;
    level.area.reset();
    BakeSettings oneTile = Level().settings;
    oneTile.tileSize = 1000;
    Bake(state, level, oneTile);
}
BENCHMARK(BM_BakeEpisode1AllGround)->Unit(benchmark::kMillisecond)->Iterations(2)->UseRealTime();

void BM_ReadEpisode1(benchmark::State& state) {
    const auto bytes = NavMesh::Bake(Level().level, Level().settings)->Serialize();
    for (auto _ : state) benchmark::DoNotOptimize(NavMesh::Deserialize(bytes));
}
BENCHMARK(BM_ReadEpisode1)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
