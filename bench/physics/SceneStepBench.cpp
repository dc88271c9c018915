// What one physics step of the two-room test scene costs through the components
// (tests/engine/physics/TwoRoomsScene.h): box colliders for the level, the door leaf swinging on
// its hinge as a static collider that follows its object, the corridor trigger, the player walking
// back and forth between the rooms on the move action, and the ghost chasing the player with a
// kinematic kill-zone trigger, its destination set every step.
//   BM_SceneFrame           one frame of 0.02 s, so one physics step, of the whole world
//   BM_PhysicsSystemStep    the physics system's share of it: bodies brought up to date with
//                           their objects, the backend's step, the trigger calls
// And in the house and garden of bench/nav, built of box colliders:
//   BM_HouseRay             one ray cast through the components, as the interaction ability
//                           casts from the head
//   BM_HouseSyncBodies      bringing every body up to date with its object, which the physics
//                           step does and a ray does not

#include <benchmark/benchmark.h>

#include <cmath>
#include <filesystem>
#include <memory>

#include <glm/gtc/quaternion.hpp>

#include "bench/nav/HouseAndGarden.h"
#include "engine/core/World.h"
#include "engine/input/InputModule.h"
#include "engine/input/InputSystem.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/nav/NavModule.h"
#include "engine/nav/NavigationSystem.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsModule.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/player/CameraController.h"
#include "engine/player/CharacterController.h"
#include "engine/player/PlayerModule.h"
#include "tests/engine/physics/TwoRoomsScene.h"

namespace engine {
namespace {

constexpr double kStep = 0.02;

// A door leaf in room A at `t` seconds, swung about a hinge at its -x end.
void Swing(Transform& leaf, float t) {
    const glm::quat turn = glm::angleAxis(1.2f * std::sin(t), glm::vec3(0, 1, 0));
    leaf.SetRotation(turn);
    leaf.SetPosition(glm::vec3(-9.45f, 1, -2) + turn * glm::vec3(0.45f, 0, 0));
}

class SwingingLeaf : public Component {
  protected:
    void OnPhysicsStep() override {
        Swing(transform(), static_cast<float>(world().time().fixedTime));
    }
};

class Chaser : public Component {
  public:
    Ref<GameObject> target;

  protected:
    void OnPhysicsStep() override {
        GetComponent<NavMeshAgent>()->SetDestination(target->transform().position());
    }
};

struct Scene {
    Scene() {
        RegisterPhysicsTypes();
        RegisterNavTypes();
        RegisterInputTypes();
        RegisterPlayerTypes();
        GameObject& leaf = world.CreateObject("Leaf");
        test::AddConfigured<BoxCollider>(leaf, [](BoxCollider& c) {
            c.SetSize({0.9f, 2, 0.06f});
            c.navigationStatic = false;
        });
        leaf.AddComponent<SwingingLeaf>();

        GameObject& player = world.CreateObject("Player");
        player.SetTag("Player");
        player.SetLayer(31);
        player.transform().SetPosition(test::TwoRoomsLevel::RoomACentre());
        player.transform().SetEulerAngles({0, 90, 0});
        world.CreateObject("Camera", &player).AddComponent<CameraController>();
        player.AddComponent<CharacterController>();

        GameObject& ghost = world.CreateObject("Ghost");
        ghost.transform().SetPosition(test::TwoRoomsLevel::RoomBCentre());
        ghost.AddComponent<NavMeshAgent>()->stoppingDistance = 0.5f;
        ghost.AddComponent<Chaser>()->target = &player;
        test::AddConfigured<SphereCollider>(ghost, [](SphereCollider& c) {
            c.SetCenter({0, 1, 0});
            c.SetTrigger(true);
        });
        test::AddConfigured<Rigidbody>(ghost, [](Rigidbody& r) { r.SetKinematic(true); });
        Frame();
        std::filesystem::remove_all(folder);
    }

    // Walks forward, turning round every 6 s, so the player goes back and forth between rooms.
    void Frame() {
        const bool back = std::fmod(world.time().time, 12.0) >= 6.0;
        if (back != turnedBack) {
            input.Feed(MouseMotionEvent{{0, 0}, {1800, 0}});
            turnedBack = back;
        }
        input.Feed(GamepadAxisEvent{GamepadAxis::LeftY, 1});
        world.Step(kStep);
        world.EndFrame();
    }

    std::filesystem::path folder =
        std::filesystem::temp_directory_path() / "vorgatha-bench-physics-scene";
    World world{1};
    InputSystem& input = InstallInput(world);
    PhysicsSystem& physics = InstallPhysics(world);
    NavigationSystem& navigation = InstallNavigation(world, folder);
    test::TwoRoomsScene level{world};
    bool turnedBack = false;
};

void BM_SceneFrame(benchmark::State& state) {
    Scene scene;
    for (auto _ : state) scene.Frame();
    state.counters["enters"] = static_cast<double>(scene.level.probe->calls.size());
}
BENCHMARK(BM_SceneFrame);

void BM_PhysicsSystemStep(benchmark::State& state) {
    Scene scene;
    for (int i = 0; i < 100; ++i) scene.Frame();
    // The leaf keeps swinging, so one static body is brought up to date every step.
    Transform& leaf = scene.world.FindPath("/Leaf")->transform();
    int step = 0;
    for (auto _ : state) {
        Swing(leaf, static_cast<float>(++step * kStep));
        scene.physics.OnFixedStep(scene.world);
    }
    state.counters["colliders"] = static_cast<double>(scene.physics.colliders().size());
}
BENCHMARK(BM_PhysicsSystemStep);

struct House {
    House() {
        RegisterPhysicsTypes();
        for (const test::LevelBox& box : bench::HouseAndGarden::Boxes()) {
            GameObject& o = world.CreateObject("Box");
            o.transform().SetPosition(box.centre);
            test::AddConfigured<BoxCollider>(o,
                                             [&](BoxCollider& c) { c.SetSize(2.0f * box.half); });
        }
    }

    World world{1};
    PhysicsSystem& physics = InstallPhysics(world);
};

void BM_HouseRay(benchmark::State& state) {
    House house;
    // Two metres ahead at eye height, along the ground floor's middle wall.
    for (auto _ : state)
        benchmark::DoNotOptimize(Raycast(house.world, {-12, 1.9f, 0.5f}, {1, 0, 0}, 2.0f));
    state.counters["colliders"] = static_cast<double>(house.physics.colliders().size());
}
BENCHMARK(BM_HouseRay);

void BM_HouseSyncBodies(benchmark::State& state) {
    House house;
    for (auto _ : state) house.physics.SyncBodies();
}
BENCHMARK(BM_HouseSyncBodies);

}  // namespace
}  // namespace engine

BENCHMARK_MAIN();
