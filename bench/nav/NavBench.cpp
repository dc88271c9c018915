// What navigation costs on a level the size the game bakes (bench/nav/HouseAndGarden.h):
//   BM_BakeTiled            baking the level from its triangles in the game's tiles (25.6 m),
//                           on up to four threads
//   BM_BakeOneTile          the same in one tile over the whole level, as the game once did
//   BM_BakeOnAWideGround    the level standing on a 240 x 240 m ground, gathered from colliders
//                           as a scene's level is: the bake covers the walkable grounds only
//   BM_BakeAllOfAWideGround the same over all of the ground in one tile, as the game once did
//   BM_LoadFromCache        reading the tiled bake back from the on-disk cache
//   BM_Path* pairs          one path query, through NavMesh::FindPath and through plain Detour
//                           (findPath + findStraightPath) on the same mesh and the same pairs,
//                           both from located points and from raw positions
//   BM_PathComponentLayer   one path query through the navigation system of a world whose
//                           level is the same boxes as colliders, against plain Detour on that
//                           system's mesh (BM_PathRawDetourColliderMesh), from raw positions
//   BM_ChaseStep            one physics step of a chase: a new destination, then an update

#include "bench/nav/HouseAndGarden.h"
#include "engine/core/World.h"
#include "engine/nav/NavModule.h"
#include "engine/nav/NavigationSystem.h"
#include "engine/nav/backend/NavAgent.h"
#include "engine/nav/backend/NavMesh.h"
#include "engine/nav/backend/NavMeshCache.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsModule.h"

#include <DetourNavMesh.h>
#include <DetourNavMeshQuery.h>
#include <benchmark/benchmark.h>

#include <glm/gtc/type_ptr.hpp>

#include <filesystem>
#include <memory>
#include <random>
#include <vector>

namespace engine::nav {
namespace {

NavGeometry Level() {
    const test::Triangles t = bench::HouseAndGarden::Build();
    return {t.vertices, t.indices};
}

const NavMesh& Mesh() {
    static const std::unique_ptr<NavMesh> mesh = NavMesh::Bake(Level(), BakeSettings{});
    return *mesh;
}

// The same start and end points for every path benchmark: drawn with a fixed seed over the
// whole level, kept when both lie on the mesh and a complete path joins them.
struct Pairs {
    std::vector<glm::vec3> from, to;
    std::vector<NavPoint> start, goal;
};

Pairs DrawPairs(const NavMesh& mesh) {
    Pairs p;
    std::mt19937 random(20240611);
    std::uniform_real_distribution<float> across(-49, 49);
    std::uniform_int_distribution<int> storey(0, 1);
    std::vector<glm::vec3> corners;
    while (p.from.size() < 256) {
        const glm::vec3 a{across(random), 3.3f * storey(random), across(random)};
        const glm::vec3 b{across(random), 3.3f * storey(random), across(random)};
        const auto sa = mesh.Locate(a);
        const auto sb = mesh.Locate(b);
        if (!sa || !sb || mesh.FindPath(*sa, *sb, corners) != PathStatus::Complete) continue;
        p.from.push_back(a);
        p.to.push_back(b);
        p.start.push_back(*sa);
        p.goal.push_back(*sb);
    }
    return p;
}

const Pairs& PathPairs() {
    static const Pairs pairs = DrawPairs(Mesh());
    return pairs;
}

void Bake(benchmark::State& state, const NavGeometry& level, const BakeSettings& settings) {
    std::unique_ptr<NavMesh> mesh;
    for (auto _ : state) {
        mesh = NavMesh::Bake(level, settings);
        benchmark::DoNotOptimize(mesh.get());
    }
    state.counters["triangles"] = static_cast<double>(level.indices.size() / 3);
    state.counters["polygons"] = mesh->polygonCount();
    state.counters["tiles"] = mesh->tileCount();
    state.counters["bytes"] = static_cast<double>(mesh->Serialize().size());
}

void BM_BakeTiled(benchmark::State& state) {
    Bake(state, Level(), BakeSettings{});
}
BENCHMARK(BM_BakeTiled)->Unit(benchmark::kMillisecond)->Iterations(5)->UseRealTime();

void BM_BakeOneTile(benchmark::State& state) {
    Bake(state, Level(), BakeSettings{.tileSize = 1000});
}
BENCHMARK(BM_BakeOneTile)->Unit(benchmark::kMillisecond)->Iterations(5)->UseRealTime();

void BM_LoadFromCache(benchmark::State& state) {
    const NavGeometry level = Level();
    const auto folder = std::filesystem::temp_directory_path() / "vorgatha-bench-nav";
    const NavMeshCache cache(folder);
    cache.LoadOrBake(level, BakeSettings{});
    for (auto _ : state) {
        auto loaded = cache.LoadOrBake(level, BakeSettings{});
        if (loaded.source != NavMeshCache::Source::Cache)
            state.SkipWithError("the cache did not serve the mesh");
        benchmark::DoNotOptimize(loaded);
    }
    std::filesystem::remove_all(folder);
}
BENCHMARK(BM_LoadFromCache)->Unit(benchmark::kMillisecond);

constexpr int kMaxPolygons = 2048;

// Plain Detour as a caller would write it, with buffers kept between calls.
struct RawDetour {
    const NavMesh& mesh = Mesh();
    std::vector<dtPolyRef> path = std::vector<dtPolyRef>(kMaxPolygons);
    std::vector<float> straight = std::vector<float>(3 * (kMaxPolygons + 2));

    int Path(dtPolyRef startRef, dtPolyRef goalRef, const float* start, const float* goal) {
        int count = 0;
        mesh.detourQuery().findPath(startRef, goalRef, start, goal, &mesh.detourFilter(),
                                    path.data(), &count, kMaxPolygons);
        int corners = 0;
        mesh.detourQuery().findStraightPath(start, goal, path.data(), count, straight.data(),
                                            nullptr, nullptr, &corners, kMaxPolygons + 2);
        return corners;
    }
};

void BM_PathApiLocated(benchmark::State& state) {
    const Pairs& pairs = PathPairs();
    std::vector<glm::vec3> corners;
    std::size_t i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(Mesh().FindPath(pairs.start[i], pairs.goal[i], corners));
        i = (i + 1) % pairs.start.size();
    }
}
BENCHMARK(BM_PathApiLocated);

void BM_PathRawDetourLocated(benchmark::State& state) {
    const Pairs& pairs = PathPairs();
    RawDetour raw;
    std::size_t i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(raw.Path(static_cast<dtPolyRef>(pairs.start[i].polygon),
                                          static_cast<dtPolyRef>(pairs.goal[i].polygon),
                                          glm::value_ptr(pairs.start[i].position),
                                          glm::value_ptr(pairs.goal[i].position)));
        i = (i + 1) % pairs.start.size();
    }
}
BENCHMARK(BM_PathRawDetourLocated);

void BM_PathApiFromPositions(benchmark::State& state) {
    const Pairs& pairs = PathPairs();
    std::vector<glm::vec3> corners;
    std::size_t i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(Mesh().FindPath(pairs.from[i], pairs.to[i], corners));
        i = (i + 1) % pairs.from.size();
    }
}
BENCHMARK(BM_PathApiFromPositions);

// Plain Detour from raw positions, as NavMesh::FindPath is asked: nearest polygons, then the path.
void RawDetourFromPositions(benchmark::State& state, const NavMesh& mesh, const Pairs& pairs) {
    const glm::vec3 extents = mesh.searchExtents();
    RawDetour raw{mesh};
    std::size_t i = 0;
    for (auto _ : state) {
        dtPolyRef startRef = 0;
        dtPolyRef goalRef = 0;
        float start[3];
        float goal[3];
        mesh.detourQuery().findNearestPoly(glm::value_ptr(pairs.from[i]), glm::value_ptr(extents),
                                           &mesh.detourFilter(), &startRef, start);
        mesh.detourQuery().findNearestPoly(glm::value_ptr(pairs.to[i]), glm::value_ptr(extents),
                                           &mesh.detourFilter(), &goalRef, goal);
        benchmark::DoNotOptimize(raw.Path(startRef, goalRef, start, goal));
        i = (i + 1) % pairs.from.size();
    }
}

void BM_PathRawDetourFromPositions(benchmark::State& state) {
    RawDetourFromPositions(state, Mesh(), PathPairs());
}
BENCHMARK(BM_PathRawDetourFromPositions);

// The same level built of box colliders in a world, its mesh baked by the navigation system as a
// scene's is; with a ground, on a 240 x 240 m plane level with the garden, as episode 1 stands.
struct ColliderHouse {
    explicit ColliderHouse(bool onAWideGround = false) {
        RegisterPhysicsTypes();
        std::vector<test::LevelBox> boxes = bench::HouseAndGarden::Boxes();
        if (onAWideGround) boxes.push_back({{0, -0.5f, 0}, {120, 0.5f, 120}});
        for (const test::LevelBox& box : boxes) {
            GameObject& o = world.CreateObject("Box");
            o.transform().SetPosition(box.centre);
            auto collider = std::make_unique<BoxCollider>();
            collider->SetSize(2.0f * box.half);
            o.AddComponent(std::move(collider));
        }
        if (!onAWideGround) navigation.Bake();
        std::filesystem::remove_all(folder);
    }

    std::filesystem::path folder =
        std::filesystem::temp_directory_path() / "vorgatha-bench-nav-colliders";
    World world{1};
    PhysicsSystem& physics = InstallPhysics(world);
    NavigationSystem& navigation = InstallNavigation(world, folder);
};

ColliderHouse& House() {
    static ColliderHouse house;
    return house;
}

const Pairs& ColliderPathPairs() {
    static const Pairs pairs = DrawPairs(*House().navigation.mesh());
    return pairs;
}

void BM_BakeOnAWideGround(benchmark::State& state) {
    const ColliderHouse house(/*onAWideGround=*/true);
    const NavGeometry level = house.navigation.Geometry();
    Bake(state, level, house.navigation.settings());
    state.counters["area_m2"] =
        (level.area->maxX - level.area->minX) * (level.area->maxZ - level.area->minZ);
}
BENCHMARK(BM_BakeOnAWideGround)->Unit(benchmark::kMillisecond)->Iterations(5)->UseRealTime();

void BM_BakeAllOfAWideGround(benchmark::State& state) {
    const ColliderHouse house(/*onAWideGround=*/true);
    NavGeometry level = house.navigation.Geometry();
    level.area.reset();
    BakeSettings oneTile = house.navigation.settings();
    oneTile.tileSize = 1000;
    Bake(state, level, oneTile);
}
BENCHMARK(BM_BakeAllOfAWideGround)->Unit(benchmark::kMillisecond)->Iterations(2)->UseRealTime();

void BM_PathComponentLayer(benchmark::State& state) {
    const NavigationSystem& navigation = House().navigation;
    const Pairs& pairs = ColliderPathPairs();
    std::vector<glm::vec3> corners;
    std::size_t i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(navigation.FindPath(pairs.from[i], pairs.to[i], corners));
        i = (i + 1) % pairs.from.size();
    }
    state.counters["polygons"] = navigation.mesh()->polygonCount();
}
BENCHMARK(BM_PathComponentLayer);

void BM_PathRawDetourColliderMesh(benchmark::State& state) {
    RawDetourFromPositions(state, *House().navigation.mesh(), ColliderPathPairs());
}
BENCHMARK(BM_PathRawDetourColliderMesh);

void BM_ChaseStep(benchmark::State& state) {
    const NavMesh& mesh = Mesh();
    // The player runs laps round the ground floor's rooms; the ghost follows from the garden.
    const std::vector<glm::vec3> lap = {{-15, 0.3f, -7.5f}, {-5, 0.3f, -7.5f}, {5, 0.3f, -7.5f},
                                        {15, 0.3f, -7.5f},  {15, 0.3f, 7.5f},  {5, 0.3f, 7.5f},
                                        {-5, 0.3f, 7.5f},   {-15, 0.3f, 7.5f}};
    std::vector<glm::vec3> route;
    std::vector<glm::vec3> leg;
    for (std::size_t i = 0; i < lap.size(); ++i) {
        mesh.FindPath(lap[i], lap[(i + 1) % lap.size()], leg);
        route.insert(route.end(), leg.begin(), leg.end() - 1);
    }
    NavAgent ghost(mesh, {.speed = 3.0f, .stoppingDistance = 0.5f}, {0, 0, -40});
    // The player's position along the route at 2.5 m/s, one 0.02 s step at a time.
    std::size_t next = 1;
    glm::vec3 player = route[0];
    for (auto _ : state) {
        float left = 2.5f * 0.02f;
        while (left > 0) {
            const glm::vec3 target = route[next];
            const float d = glm::distance(player, target);
            if (d > left) {
                player += (target - player) * (left / d);
                break;
            }
            player = target;
            left -= d;
            next = (next + 1) % route.size();
        }
        ghost.SetDestination(player);
        ghost.Update(0.02f);
        benchmark::DoNotOptimize(ghost.position());
    }
}
BENCHMARK(BM_ChaseStep);

}  // namespace
}  // namespace engine::nav

BENCHMARK_MAIN();
