// What one physics step costs in the two-room test level (tests/engine/physics/TwoRoomsLevel.h):
//   BM_StepWithCharacter    the player walking between the rooms, a door leaf swinging, three
//                           trigger volumes, then the world's step
//   BM_StepOnly             the world's step alone, nothing moving
//   BM_RayProbe             one half-metre probe ahead, as the ghost casts for doors
//   BM_PoseBody, BM_ReshapeBody   moving and resizing one kinematic box in the level

#include "engine/physics/backend/CharacterMover.h"
#include "tests/engine/physics/TwoRoomsWorld.h"

#include <benchmark/benchmark.h>

#include <glm/gtc/quaternion.hpp>

#include <cmath>

namespace engine::physics {
namespace {

constexpr float kStep = 0.02f;

// The level with two more trigger volumes, one in each room, and a door leaf in room A.
struct Scene {
    Scene() {
        for (float x : {-7.0f, 7.0f}) {
            BodyDesc room;
            room.kind = BodyKind::Trigger;
            room.shape = BoxShape{{2, 1.5f, 2}};
            room.pose.position = {x, 1.5f, 0};
            level.world.CreateBody(room);
        }
        BodyDesc leaf;
        leaf.kind = BodyKind::Kinematic;
        leaf.shape = BoxShape{{0.45f, 1, 0.03f}};
        leaf.pose.position = {-9, 1, -2};
        door = level.world.CreateBody(leaf);
    }

    test::TwoRoomsWorld level;
    BodyId door;
    CharacterMover player{level.world, {}, test::TwoRoomsLevel::RoomACentre(), 1};
};

void BM_StepWithCharacter(benchmark::State& state) {
    Scene scene;
    int step = 0;
    for (auto _ : state) {
        // Back and forth between the rooms every 8 s, the door swinging open and shut.
        const float t = step++ * kStep;
        const float direction = std::fmod(t, 16.0f) < 8.0f ? 1.0f : -1.0f;
        scene.player.Move({2 * direction, 0, 0}, kStep);
        const float angle = 1.2f * std::sin(t);
        const glm::quat turn = glm::angleAxis(angle, glm::vec3(0, 1, 0));
        scene.level.world.SetPose(scene.door,
                                  {glm::vec3(-9.45f, 1, -2) + turn * glm::vec3(0.45f, 0, 0), turn});
        scene.level.world.Step();
        benchmark::DoNotOptimize(scene.level.world.triggerEvents().data());
    }
}
BENCHMARK(BM_StepWithCharacter);

void BM_StepOnly(benchmark::State& state) {
    Scene scene;
    for (auto _ : state) {
        scene.level.world.Step();
        benchmark::DoNotOptimize(scene.level.world.triggerEvents().data());
    }
}
BENCHMARK(BM_StepOnly);

void BM_RayProbe(benchmark::State& state) {
    test::TwoRoomsWorld level(true);
    for (auto _ : state)
        benchmark::DoNotOptimize(level.world.RayCast({3.6f, 1, 0}, {1, 0, 0}, 0.5f));
}
BENCHMARK(BM_RayProbe);

void BM_PoseBody(benchmark::State& state) {
    Scene scene;
    float x = 0;
    for (auto _ : state) {
        x = x > 1 ? 0 : x + 0.01f;
        scene.level.world.SetPose(scene.door, {{-9 + x, 1, -2}});
    }
}
BENCHMARK(BM_PoseBody);

void BM_ReshapeBody(benchmark::State& state) {
    Scene scene;
    float width = 0.45f;
    for (auto _ : state) {
        width = width > 0.6f ? 0.45f : width + 0.01f;
        scene.level.world.SetShape(scene.door, BoxShape{{width, 1, 0.03f}});
    }
}
BENCHMARK(BM_ReshapeBody);

}  // namespace
}  // namespace engine::physics

BENCHMARK_MAIN();
