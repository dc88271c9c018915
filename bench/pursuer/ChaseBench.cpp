// What the ghost's chase costs a frame in the house the game ships (Episode_1's colliders and
// doors), headless, as the game runs it: the chasing ghost's prefab walks after a quarry that
// goes round the hall, through the open hall door into the back room and back, through the open
// kitchen door and into the pantry behind its pantry door, which she pushes open.
//   BM_HouseFrame            one frame of the house with the ghost standing, her chase switched
//                            off (her probe, her walker): what the rest of the game costs
//   BM_HouseFrameWithChase   the same frame with the chase on; the difference is the chase
//
// build/bench/bench_pursuer --benchmark_repetitions=10 --benchmark_report_aggregates_only=true

#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <vector>

#include <glm/glm.hpp>
#include <nlohmann/json.hpp>

#include "app/Runtime.h"
#include "engine/core/Log.h"
#include "engine/nav/NavMeshAgent.h"
#include "game/interactables/Doors.h"
#include "game/pursuer/ScrimAI.h"

namespace {

namespace fs = std::filesystem;
constexpr double kFrame = 1.0 / 60.0;

// The quarry's round, on the floor of the ground storey.
const std::vector<glm::vec3> kRound = {
    {8.5f, 0.2f, -166.0f}, {8.5f, 0.2f, -162.0f}, {6.1f, 0.2f, -162.0f}, {3.0f, 0.2f, -162.0f},
    {2.5f, 0.2f, -166.0f}, {3.0f, 0.2f, -162.0f}, {8.5f, 0.2f, -162.0f}, {9.0f, 0.2f, -157.2f},
    {9.0f, 0.2f, -154.0f}, {3.0f, 0.2f, -150.0f}, {0.2f, 0.2f, -148.0f}, {3.0f, 0.2f, -150.0f},
    {9.0f, 0.2f, -154.0f}, {9.0f, 0.2f, -157.2f},
};

class House {
  public:
    explicit House(bool chase) {
        engine::Logger::Get().SetStderrEnabled(false);
        const fs::path root = fs::path(VORGATHA_BENCH_DIR);
        fs::remove_all(root);
        fs::create_directories(root / "scenes");
        fs::copy(fs::path(VORGATHA_CONTENT_DIR) / "prefabs", root / "prefabs");
        fs::copy_file(fs::path(VORGATHA_CONTENT_DIR) / "assets.json", root / "assets.json");
        std::ifstream in(fs::path(VORGATHA_CONTENT_DIR) / "scenes/Episode_1.json");
        nlohmann::json scene = nlohmann::json::parse(in, nullptr, true, /*ignore_comments=*/true);
        scene["objects"].push_back({{"name", "Quarry"}, {"position", {8.5, 0.2, -166}}});
        scene["objects"].push_back({{"prefab", "ghost_chase"},
                                    {"name", "Chaser"},
                                    {"position", {8.5, 0.2, -170}},
                                    {"set", {{".", {{"ScrimAI", {{"player", "/Quarry"}}}}}}}});
        std::ofstream(root / "scenes/House.json") << scene.dump(1);

        app::RuntimeConfig config;
        config.contentRoot = VORGATHA_CONTENT_DIR;
        config.sceneRoot = root;
        config.soundsDir = VORGATHA_SOUNDS_DIR;
        config.dataDir = root / "data";
        fs::create_directories(config.dataDir);
        config.headless = true;
        config.seed = 1;
        runtime_ = std::make_unique<app::Runtime>(config);
        if (!runtime_->scenes().LoadNow("House")) std::abort();
        engine::World& world = runtime_->world();
        for (int i = 0; i < 3; ++i) runtime_->Frame(kFrame);
        engine::GameObject& player = *world.FindPath("/Player");
        for (const char* door : {"/Doors/Hall door", "/Doors/Kitchen door"})
            world.FindPath(door)->GetComponent<game::Doors>()->Interact(player);
        chaser_ = world.FindPath("/Chaser");
        quarry_ = world.FindPath("/Quarry");
        if (!chase) {
            chaser_->GetComponent<game::ScrimAI>()->SetEnabled(false);
            chaser_->GetComponent<engine::NavMeshAgent>()->SetEnabled(false);
        }
        // Warmed up: the doors open, the mesh baked, the chase under way.
        for (int i = 0; i < 300; ++i) Frame();
    }
    ~House() { engine::Logger::Get().SetStderrEnabled(true); }

    void Frame() {
        const glm::vec3 to = kRound[next_];
        glm::vec3 at = quarry_->transform().position();
        const glm::vec3 step = to - at;
        const float left = glm::length(step);
        const float stride = 1.8f * static_cast<float>(kFrame);
        if (left <= stride) {
            at = to;
            next_ = (next_ + 1) % kRound.size();
        } else {
            at += step / left * stride;
        }
        quarry_->transform().SetPosition(at);
        const glm::vec3 before = chaser_->transform().position();
        runtime_->Frame(kFrame);
        walked_ += glm::distance(before, chaser_->transform().position());
        ++frames_;
    }
    // How fast she went, in metres a second of game time: the chase was a chase.
    double Pace() const { return frames_ ? walked_ / (frames_ * kFrame) : 0.0; }

  private:
    std::unique_ptr<app::Runtime> runtime_;
    engine::GameObject* chaser_ = nullptr;
    engine::GameObject* quarry_ = nullptr;
    std::size_t next_ = 0;
    double walked_ = 0;
    long frames_ = 0;
};

void RunHouse(benchmark::State& state, bool chase) {
    House house(chase);
    for (auto _ : state) house.Frame();
    state.counters["ghost_m_per_s"] = house.Pace();
}

void BM_HouseFrame(benchmark::State& state) {
    RunHouse(state, false);
}
void BM_HouseFrameWithChase(benchmark::State& state) {
    RunHouse(state, true);
}
BENCHMARK(BM_HouseFrame)->Unit(benchmark::kMicrosecond)->MinTime(2.0);
BENCHMARK(BM_HouseFrameWithChase)->Unit(benchmark::kMicrosecond)->MinTime(2.0);

}  // namespace

BENCHMARK_MAIN();
