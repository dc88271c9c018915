// The navigation components in the two-room level: what the mesh is baked from and when, agents
// that walk to a fixed target, stop, switch off and are moved by the story, and the ghost's probe
// half a metre ahead that finds the door only when it is in front of her.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/nav/LevelGeometry.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/nav/NavModule.h"
#include "engine/nav/NavigationSystem.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsModule.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/scene/AssetLibrary.h"
#include "engine/scene/SceneManager.h"
#include "tests/engine/physics/TwoRoomsScene.h"

namespace engine::test {
namespace {

using Calls = std::vector<std::string>;

constexpr double kFrame = 1.0 / 60;

// A folder of the running test's own under the build's test output, emptied.
std::filesystem::path TestFolder() {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    const auto folder = std::filesystem::path(VORGATHA_TEST_OUTPUT_DIR) / "nav" /
                        (std::string(info->test_suite_name()) + "." + info->name());
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    return folder;
}

struct Stage {
    // With scenes, the scene manager comes first, so that a scene loaded at the start of a frame
    // is baked in that frame.
    explicit Stage(const std::filesystem::path& folder, bool withScenes = false) : folder(folder) {
        RegisterPhysicsTypes();
        RegisterNavTypes();
        if (withScenes) {
            AssetLibrary& assets = world.AddSystem<AssetLibrary>();
            scenes = &world.AddSystem<SceneManager>(world, assets, folder);
        }
        physics = &InstallPhysics(world);
        navigation = &InstallNavigation(world, folder / "navmesh");
    }

    void Frames(int count) {
        for (int i = 0; i < count; ++i) {
            world.Step(kFrame);
            world.EndFrame();
        }
    }
    int FramesFor(double seconds) const { return static_cast<int>(seconds / kFrame + 0.5); }

    NavMeshAgent& AddAgent(const char* name, glm::vec3 at) {
        GameObject& o = world.CreateObject(name);
        o.transform().SetPosition(at);
        return *o.AddComponent<NavMeshAgent>();
    }

    std::filesystem::path folder;
    World world{1};
    SceneManager* scenes = nullptr;
    PhysicsSystem* physics = nullptr;
    NavigationSystem* navigation = nullptr;
};

nav::PathStatus PathAcross(const NavigationSystem& navigation) {
    std::vector<glm::vec3> corners;
    return navigation.FindPath(TwoRoomsLevel::RoomACentre(), TwoRoomsLevel::RoomBCentre(), corners);
}

TEST(NavComponentsTest, TheMeshIsBakedFromLevelCollidersOnlyAtTheFirstFrame) {
    struct Case {
        const char* what;
        void (*setup)(World&, TwoRoomsScene&);
        nav::PathStatus across;
    };
    const Case cases[] = {
        {"a closed door that stays out of the bake", [](World&, TwoRoomsScene&) {},
         nav::PathStatus::Complete},
        {"a closed door baked into the level",
         [](World&, TwoRoomsScene& s) { s.doorCollider->navigationStatic = true; },
         nav::PathStatus::Partial},
        {"an open door baked into the level",
         [](World&, TwoRoomsScene& s) {
             s.doorCollider->navigationStatic = true;
             s.doorCollider->SetEnabled(false);
         },
         nav::PathStatus::Complete},
        {"a kinematic body in the doorway",
         [](World&, TwoRoomsScene& s) {
             s.doorCollider->navigationStatic = true;
             AddConfigured<Rigidbody>(*s.door, [](Rigidbody& r) { r.SetKinematic(true); });
         },
         nav::PathStatus::Complete},
        {"a trigger volume across the corridor, which is walked through",
         [](World& world, TwoRoomsScene&) {
             TwoRoomsScene::AddBox(world, "Wide trigger", {{0, 1, 0}, {0.5f, 1.5f, 1.1f}}, nullptr,
                                   /*isTrigger=*/true);
         },
         nav::PathStatus::Complete},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Stage stage(TestFolder());
        TwoRoomsScene scene(stage.world, /*doorClosed=*/true);
        c.setup(stage.world, scene);
        EXPECT_EQ(stage.navigation->mesh(), nullptr);
        EXPECT_TRUE(stage.navigation->bakePending());
        stage.Frames(1);
        ASSERT_NE(stage.navigation->mesh(), nullptr);
        EXPECT_EQ(PathAcross(*stage.navigation), c.across);
    }
}

TEST(NavComponentsTest, AGroundRunningOnFarPastTheLevelIsBakedOnlyNearIt) {
    Stage stage(TestFolder());
    TwoRoomsScene scene(stage.world);
    EXPECT_FALSE(stage.navigation->Geometry().area) << "the rooms' floor is all of the level";

    // A plane of 240 x 240 m, its top level with the rooms' floor, as a level stands on.
    TwoRoomsScene::AddBox(stage.world, "Ground", {{0, -0.5f, 0}, {120, 0.5f, 120}}, nullptr);
    const nav::NavGeometry geometry = stage.navigation->Geometry();
    ASSERT_TRUE(geometry.area);
    // The rooms' floor spans 20.4 x 6.4 m; the open ground round it is kept 10 m wide.
    EXPECT_FLOAT_EQ(geometry.area->minX, -10.2f - kOpenGround);
    EXPECT_FLOAT_EQ(geometry.area->maxX, 10.2f + kOpenGround);
    EXPECT_FLOAT_EQ(geometry.area->minZ, -3.2f - kOpenGround);
    EXPECT_FLOAT_EQ(geometry.area->maxZ, 3.2f + kOpenGround);

    stage.Frames(1);
    const NavigationSystem& navigation = *stage.navigation;
    ASSERT_NE(navigation.mesh(), nullptr);
    EXPECT_EQ(PathAcross(navigation), nav::PathStatus::Complete);
    // From outside room A round the outside of the rooms to beyond room B.
    std::vector<glm::vec3> corners;
    EXPECT_EQ(navigation.FindPath({-12, 0, 0}, {12, 0, 8}, corners), nav::PathStatus::Complete);
    EXPECT_TRUE(navigation.NearestPoint({0, 0, 12}));
    // Past the edge of the baked ground there is nothing to find, however close.
    EXPECT_FALSE(navigation.NearestPoint({0, 0, 16}));
    EXPECT_FALSE(navigation.NearestPoint({100, 0, -100}));
}

TEST(NavComponentsTest, EachSceneThatLoadsIsBakedAndALevelBakedBeforeIsReadFromTheCache) {
    const auto folder = TestFolder();
    std::filesystem::create_directories(folder / "scenes");
    const auto write = [&](const char* name, const char* walls) {
        std::ofstream(folder / "scenes" / (std::string(name) + ".json")) << R"({"objects": [
  {"name": "Floor", "position": [0, -0.1, 0],
   "components": [{"type": "BoxCollider", "size": [12, 0.2, 6]}]},
  {"name": "Ghost", "position": [-5, 0, 0], "components": [
    {"type": "NavMeshAgent", "speed": 2, "angularSpeed": 90, "acceleration": 4,
     "stoppingDistance": 0.5, "radius": 0.3, "height": 1.7, "isStopped": true}]}
  )" + std::string(walls) + "]}";
    };
    // A wall from side to side at x = 0 in one; none in the other.
    write("walled", R"(, {"name": "Wall", "position": [0, 1.5, 0],
   "components": [{"type": "BoxCollider", "size": [0.2, 3, 6]}]})");
    write("open", "");

    const auto across = [](const NavigationSystem& navigation) {
        std::vector<glm::vec3> corners;
        return navigation.FindPath({-5, 0, 0}, {5, 0, 0}, corners);
    };
    for (const char* pass : {"baked", "read back"}) {
        SCOPED_TRACE(pass);
        Stage stage(folder, /*withScenes=*/true);
        ASSERT_TRUE(stage.scenes->LoadNow("walled"));
        stage.Frames(1);
        EXPECT_EQ(stage.navigation->meshSource() == nav::NavMeshCache::Source::Cache,
                  std::string(pass) == "read back");
        EXPECT_EQ(across(*stage.navigation), nav::PathStatus::Partial);

        stage.scenes->LoadScene("open");
        stage.Frames(1);
        EXPECT_EQ(across(*stage.navigation), nav::PathStatus::Complete);
        const auto* ghost = stage.world.FindPath("/Ghost")->GetComponent<NavMeshAgent>();
        EXPECT_EQ(ghost->speed, 2.0f);
        EXPECT_EQ(ghost->angularSpeed, 90.0f);
        EXPECT_EQ(ghost->acceleration, 4.0f);
        EXPECT_EQ(ghost->stoppingDistance, 0.5f);
        EXPECT_EQ(ghost->height, 1.7f);
        EXPECT_TRUE(ghost->isStopped);
    }
}

TEST(NavComponentsTest, AnAgentWalksToAFixedTargetAndItsKinematicColliderGoesWithIt) {
    Stage stage(TestFolder());
    TwoRoomsScene scene(stage.world);
    NavMeshAgent& agent = stage.AddAgent("Ghost", TwoRoomsLevel::RoomACentre());
    AddConfigured<SphereCollider>(agent.gameObject(), [](SphereCollider& c) {
        c.SetCenter({0, 1, 0});
        c.SetRadius(0.3f);
    });
    AddConfigured<Rigidbody>(agent.gameObject(), [](Rigidbody& r) { r.SetKinematic(true); });
    // Asked for before the first frame bakes the mesh: taken up once it is.
    EXPECT_TRUE(agent.SetDestination(TwoRoomsLevel::RoomBCentre()));

    stage.Frames(2);
    EXPECT_TRUE(agent.HasPath());
    EXPECT_NEAR(agent.remainingDistance(), 14.0f, 0.5f);
    stage.Frames(stage.FramesFor(6));
    const glm::vec3 at = agent.transform().position();
    EXPECT_NEAR(at.x, 7.0f, 0.05f);
    EXPECT_NEAR(at.z, 0.0f, 0.05f);
    EXPECT_TRUE(agent.reachedDestination());
    // Facing the way she came, along +x: a yaw of 90 degrees.
    EXPECT_NEAR(agent.transform().forward().x, 1.0f, 0.02f);
    EXPECT_EQ(scene.probe->calls, (Calls{"enter Ghost", "exit Ghost"}));
}

TEST(NavComponentsTest, AnAgentStoppedSwitchedOffOrPlacedByTheStoryDoesAsItIsTold) {
    Stage stage(TestFolder());
    TwoRoomsScene scene(stage.world);
    NavMeshAgent& agent = stage.AddAgent("Ghost", TwoRoomsLevel::RoomACentre());
    stage.Frames(1);
    ASSERT_TRUE(agent.SetDestination(TwoRoomsLevel::RoomBCentre()));
    stage.Frames(stage.FramesFor(1));
    const float walked = agent.transform().position().x;
    EXPECT_GT(walked, -6.5f);

    agent.isStopped = true;
    stage.Frames(stage.FramesFor(1));
    EXPECT_EQ(agent.transform().position().x, walked);
    EXPECT_TRUE(agent.HasPath());
    agent.isStopped = false;
    stage.Frames(stage.FramesFor(0.5));
    EXPECT_GT(agent.transform().position().x, walked);

    // Switched off, it stays where it is and forgets where it was going.
    agent.SetEnabled(false);
    EXPECT_FALSE(agent.HasPath());
    EXPECT_FALSE(agent.SetDestination(TwoRoomsLevel::RoomBCentre()));
    const glm::vec3 parked = agent.transform().position();
    stage.Frames(stage.FramesFor(1));
    EXPECT_EQ(agent.transform().position(), parked);
    agent.SetEnabled(true);
    stage.Frames(stage.FramesFor(1));
    EXPECT_EQ(agent.transform().position(), parked);

    // Put in room B by the story, it walks on from there.
    agent.transform().SetPosition({8, 0, 0});
    ASSERT_TRUE(agent.SetDestination({8, 0, -2.5f}));
    stage.Frames(stage.FramesFor(2));
    EXPECT_TRUE(agent.reachedDestination());
    EXPECT_NEAR(agent.transform().position().z, -2.5f, 0.05f);
    EXPECT_GT(agent.transform().position().y, 0.2f) << "on top of room B's step";

    EXPECT_TRUE(agent.Warp(TwoRoomsLevel::RoomACentre()));
    EXPECT_NEAR(agent.transform().position().x, -7.0f, 0.05f);
    EXPECT_FALSE(agent.Warp({50, 0, 50}));
}

TEST(NavComponentsTest, AnAgentInASceneWithNothingToWalkOnTakesNoDestination) {
    Stage stage(TestFolder());
    NavMeshAgent& agent = stage.AddAgent("Ghost", {0, 0, 0});
    stage.Frames(1);
    EXPECT_EQ(stage.navigation->mesh(), nullptr);
    EXPECT_FALSE(agent.SetDestination({1, 0, 0}));
    EXPECT_FALSE(agent.HasPath());
}

// The ghost's look for doors: half a metre ahead of her chest, every physics step.
class DoorProbe : public Component {
  public:
    std::vector<float> hitsAt;  // Her x at each step the door was found.

  protected:
    void OnPhysicsStep() override {
        const glm::vec3 chest = transform().position() + glm::vec3(0, 1, 0);
        if (auto hit = Raycast(world(), chest, transform().forward(), 0.5f))
            if (hit->gameObject->name() == "Door") hitsAt.push_back(transform().position().x);
    }
};

TEST(NavComponentsTest, AProbeHalfAMetreAheadOfAnAgentFindsTheDoorOnlyWhenItIsInFront) {
    for (bool closed : {true, false}) {
        SCOPED_TRACE(closed ? "door closed" : "door open");
        Stage stage(TestFolder());
        TwoRoomsScene scene(stage.world, closed);
        NavMeshAgent& agent = stage.AddAgent("Ghost", TwoRoomsLevel::RoomACentre());
        auto* probe = agent.gameObject().AddComponent<DoorProbe>();
        agent.SetDestination(TwoRoomsLevel::RoomBCentre());
        stage.Frames(stage.FramesFor(6));
        ASSERT_TRUE(agent.reachedDestination());
        if (!closed) {
            EXPECT_TRUE(probe->hitsAt.empty());
            continue;
        }
        // The mesh runs through the doorway, so she walks into the leaf: it is found from half a
        // metre short of its face, x = 3.95, and no longer once she is inside it.
        ASSERT_FALSE(probe->hitsAt.empty());
        for (float x : probe->hitsAt) {
            EXPECT_GE(x, 3.45f - 0.01f);
            EXPECT_LT(x, 3.95f);
        }
    }
}

}  // namespace
}  // namespace engine::test
