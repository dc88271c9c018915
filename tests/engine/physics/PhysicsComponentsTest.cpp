// The physics components in the two-room level: trigger calls for a moving body, how leaving a
// volume by being switched off or destroyed is reported, colliders that follow their objects,
// ray casts and their layers, falling bodies, and colliders read from a scene file.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsModule.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/scene/AssetLibrary.h"
#include "engine/scene/SceneManager.h"
#include "tests/engine/physics/TwoRoomsScene.h"

namespace engine::test {
namespace {

using Calls = std::vector<std::string>;

constexpr double kStep = 0.02;  // One physics step a frame.

// A fresh world for each test, holding the physics system and the two-room scene.
struct Stage {
    Stage() { RegisterPhysicsTypes(); }

    // Each frame is a physics step followed by the end of the frame, when destroyed objects and
    // components go. A destruction is therefore seen by physics in the step after that.
    void Steps(int count) {
        for (int i = 0; i < count; ++i) {
            world.Step(kStep);
            world.EndFrame();
        }
    }

    // A kinematic ball standing for the player, tagged and layered as the game's player is. The
    // Rigidbody comes after the collider, so the collider is made again as a moving body.
    GameObject& AddWalker(glm::vec3 at) {
        GameObject& o = world.CreateObject("Player");
        o.SetTag("Player");
        o.SetLayer(31);
        o.transform().SetPosition(at);
        AddConfigured<SphereCollider>(o, [](SphereCollider& c) { c.SetRadius(0.3f); });
        AddConfigured<Rigidbody>(o, [](Rigidbody& r) { r.SetKinematic(true); });
        return o;
    }

    // The order of these members matters: the system is installed in the world before the scene
    // puts its colliders there.
    World world{1};
    PhysicsSystem& physics = InstallPhysics(world);
    TwoRoomsScene scene{world};
};

TEST(PhysicsComponentsTest, ABodyCrossingTheCorridorEntersOnceStaysAndExitsOnceOnEveryComponent) {
    Stage stage;
    // A second listener on the volume's object, switched off, to compare with the scene's own
    // probe.
    auto* quiet = stage.scene.trigger->AddComponent<TriggerProbe>();
    quiet->SetEnabled(false);
    GameObject& walker = stage.AddWalker({-3, 1, 0});
    // The walker has to be a moving body, since triggers do not see static level geometry.
    ASSERT_EQ(walker.GetComponent<SphereCollider>()->bodyKind(), physics::BodyKind::Kinematic);
    // 120 moves of 5 cm take the ball from x = -3 to x = 3, from clear of the volume on one side
    // to clear of it on the other.
    for (int i = 0; i < 120; ++i) {
        walker.transform().SetPosition(walker.transform().position() + glm::vec3(0.05f, 0, 0));
        stage.Steps(1);
    }
    // The list holds enters and exits only; stays are counted apart, as their number depends on
    // the step size.
    EXPECT_EQ(stage.scene.probe->calls, (Calls{"enter Player", "exit Player"}));
    // In from x = -0.8 to 0.8 at 5 cm a step: about 32 steps, the first of them the enter.
    EXPECT_NEAR(stage.scene.probe->stays, 31, 2);
    // A switched-off component hears its volume too, as in a mature engine.
    EXPECT_EQ(quiet->calls, stage.scene.probe->calls);
}

TEST(PhysicsComponentsTest, ABodySwitchedOffOrDestroyedInsideAVolumeExitsAtOnceAndOnlyOnce) {
    struct Case {
        const char* what;
        // How the walker or the volume goes away. A plain function pointer is enough because the
        // lambdas capture nothing; each takes all three arguments and uses what it needs.
        void (*leave)(World&, GameObject& walker, TwoRoomsScene& scene);
        Calls calls;
    };
    const Case cases[] = {
        {"collider switched off",
         [](World&, GameObject& w, TwoRoomsScene&) {
             w.GetComponent<SphereCollider>()->SetEnabled(false);
         },
         {"enter Player", "exit Player"}},
        {"object switched off",
         [](World&, GameObject& w, TwoRoomsScene&) { w.SetActive(false); },
         {"enter Player", "exit Player"}},
        {"object destroyed",
         [](World& world, GameObject& w, TwoRoomsScene&) { world.Destroy(w); },
         {"enter Player", "exit Player"}},
        {"rigidbody switched off, leaving level geometry that triggers do not see",
         [](World&, GameObject& w, TwoRoomsScene&) {
             // Without a working Rigidbody the collider turns static, which counts as leaving even
             // though it has not moved.
             w.GetComponent<Rigidbody>()->SetEnabled(false);
         },
         {"enter Player", "exit Player"}},
        {"volume switched off",
         [](World&, GameObject&, TwoRoomsScene& s) {
             // Only the collider goes. The object is still active, so its probe can be told of the
             // exit.
             s.trigger->GetComponent<BoxCollider>()->SetEnabled(false);
         },
         {"enter Player", "exit Player"}},
        {"volume's object switched off: its components hear nothing more",
         [](World&, GameObject&, TwoRoomsScene& s) { s.trigger->SetActive(false); },
         {"enter Player"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Stage stage;
        GameObject& walker = stage.AddWalker({0, 1, 0});
        // Two steps, so that the second one shows that a body which stays inside does not enter
        // again.
        stage.Steps(2);
        ASSERT_EQ(stage.scene.probe->calls, Calls{"enter Player"});
        c.leave(stage.world, walker, stage.scene);
        // The exit has to be there after a single step.
        stage.Steps(1);
        EXPECT_EQ(stage.scene.probe->calls, c.calls);
        // Further steps must add nothing: neither a second exit nor a new enter.
        stage.Steps(3);
        EXPECT_EQ(stage.scene.probe->calls, c.calls);
    }
}

TEST(PhysicsComponentsTest, ABodySwitchedBackOnInsideAVolumeEntersAgain) {
    Stage stage;
    GameObject& walker = stage.AddWalker({0, 1, 0});
    stage.Steps(2);
    // Off and on again with no step between. The exit must still be reported and not cancelled out
    // by the return, so the calls read enter, exit, enter.
    walker.GetComponent<SphereCollider>()->SetEnabled(false);
    walker.GetComponent<SphereCollider>()->SetEnabled(true);
    stage.Steps(2);
    EXPECT_EQ(stage.scene.probe->calls, (Calls{"enter Player", "exit Player", "enter Player"}));
}

// Where a ray along +x at the door's height first meets something, from just short of it.
std::optional<RaycastHit> ProbeDoorway(World& world, float z, RaycastOptions options = {}) {
    // Covers x = 3.5 to 4.5, on both sides of the closed door at x = 4. A miss means that nothing
    // the options let through is in the doorway at this z.
    return Raycast(world, {3.5f, 1, z}, {1, 0, 0}, 1.0f, options);
}

TEST(PhysicsComponentsTest, ALevelColliderFollowsItsObjectAndItsFieldsChangedAtRunTime) {
    Stage stage;
    // The collider has its body as soon as it is switched on: the probe below hits with no step
    // taken.
    stage.scene.doorCollider->SetEnabled(true);
    auto hit = ProbeDoorway(stage.world, 0);
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->gameObject.get(), stage.scene.door.get());
    EXPECT_EQ(hit->collider.get(), stage.scene.doorCollider.get());
    // The door is centred at x = 4 and 0.1 m thick, so its near face is at 3.95, 0.45 m from the
    // ray's start at 3.5.
    EXPECT_NEAR(hit->point.x, 3.95f, 1e-3f);
    EXPECT_NEAR(hit->distance, 0.45f, 1e-3f);
    EXPECT_NEAR(hit->normal.x, -1.0f, 1e-3f);

    // The leaf swung open about a hinge at its z = 1 end: it now lies along x, from the next
    // physics step on.
    GameObject& door = *stage.scene.door;
    door.transform().SetEulerAngles({0, 90, 0});
    door.transform().SetPosition({4.5f, 1, 0.95f});
    // Still a hit: a ray cast does not bring bodies up to date itself, so the leaf stands where
    // the last step knew it.
    EXPECT_TRUE(ProbeDoorway(stage.world, 0));
    stage.Steps(1);
    EXPECT_FALSE(ProbeDoorway(stage.world, 0));
    // Looks for the open leaf from the side. Centred at z = 0.95 and 0.1 m thick, it is met at z =
    // 0.9, within the ray's 1 m.
    EXPECT_TRUE(Raycast(stage.world, {4.5f, 1, 0}, {0, 0, 1}, 1.0f));

    // Made thinner at run time, then scaled back up with its parent.
    door.transform().SetEulerAngles({0, 0, 0});
    door.transform().SetPosition({4, 1, 0});
    // A width of 0.5 m about z = 0 reaches only to z = 0.25, so a ray at z = 0.5 passes by.
    stage.scene.doorCollider->SetSize(
        {stage.scene.doorCollider->size().x, stage.scene.doorCollider->size().y, 0.5f});
    // Applies the new place and size without time passing, in place of a whole step.
    stage.physics.SyncBodies();
    EXPECT_FALSE(ProbeDoorway(stage.world, 0.5f));
    // Scaling the parent must reach the child's collider too: 0.5 m * 2.5 = 1.25 m, which reaches
    // z = 0.625 and covers the ray at 0.5 again.
    stage.scene.level->transform().SetLocalScale({1, 1, 2.5f});
    stage.Steps(1);
    EXPECT_TRUE(ProbeDoorway(stage.world, 0.5f));
}

TEST(PhysicsComponentsTest, RaysSeeTheLayersTheyAreGivenAndTriggersOnlyWhenAsked) {
    Stage stage;
    stage.scene.doorCollider->SetEnabled(true);
    // The mask holds layer 5 alone and the door is not on it yet.
    EXPECT_EQ(ProbeDoorway(stage.world, 0, {.layers = physics::LayerBit(5)}), std::nullopt);
    stage.scene.door->SetLayer(5);
    // A new layer reaches the body with the next step, as a new place does.
    stage.Steps(1);
    EXPECT_TRUE(ProbeDoorway(stage.world, 0, {.layers = physics::LayerBit(5)}));
    stage.scene.door->SetLayer(kIgnoreRaycastLayer);
    stage.Steps(1);
    // The default options leave this layer out; it is seen only when the mask names it, as in the
    // next check.
    EXPECT_FALSE(ProbeDoorway(stage.world, 0));
    EXPECT_TRUE(ProbeDoorway(stage.world, 0, {.layers = physics::LayerBit(kIgnoreRaycastLayer)}));

    // Along the corridor through the trigger volume to the door.
    stage.scene.door->SetLayer(0);
    stage.Steps(1);
    // Runs from x = -2 to x = 8 through the volume, so the door is the first thing hit only if
    // triggers are passed over.
    const auto through = Raycast(stage.world, {-2, 1, 0}, {1, 0, 0}, 10);
    ASSERT_TRUE(through);
    EXPECT_EQ(through->gameObject.get(), stage.scene.door.get());
    // The same ray with triggers let in stops at the volume, which is nearer than the door.
    const auto seen = Raycast(stage.world, {-2, 1, 0}, {1, 0, 0}, 10, {.hitTriggers = true});
    ASSERT_TRUE(seen);
    EXPECT_EQ(seen->gameObject.get(), stage.scene.trigger.get());

    // Switching off takes the body away at once; no step is needed before the probe.
    stage.scene.doorCollider->SetEnabled(false);
    EXPECT_FALSE(ProbeDoorway(stage.world, 0));

    // A world with no physics installed gives no hit instead of failing.
    World bare(1);
    EXPECT_FALSE(Raycast(bare, {0, 0, 0}, {1, 0, 0}, 10));
}

TEST(PhysicsComponentsTest, ACapsuleLiesAlongTheAxisItIsGiven) {
    Stage stage;
    GameObject& log = stage.world.CreateObject("Log");
    // The height equals the radius, so the log lies on the floor.
    log.transform().SetPosition({-7, 0.3f, 0});
    auto& capsule = AddConfigured<CapsuleCollider>(log, [](CapsuleCollider& c) {
        c.SetRadius(0.3f);
        c.SetHeight(3);
        c.SetDirection(CapsuleDirection::X);
    });
    // The rays start at y = 2 and end at y = 0.35, short of the floor, so that only the log can be
    // hit.
    const auto down = [&](float x) { return Raycast(stage.world, {x, 2, 0}, {0, -1, 0}, 1.65f); };
    // 1.3 m from the middle of a 3 m log, so a hit means that it lies along x. After the turn to z
    // the same distance is tried along z.
    EXPECT_TRUE(down(-5.7f));
    capsule.SetDirection(CapsuleDirection::Z);
    stage.Steps(1);
    EXPECT_FALSE(down(-5.7f));
    EXPECT_TRUE(Raycast(stage.world, {-7, 2, 1.3f}, {0, -1, 0}, 1.65f));
}

TEST(PhysicsComponentsTest, ABodyWithoutKinematicFallsAndCarriesItsObject) {
    Stage stage;
    GameObject& crate = stage.world.CreateObject("Crate");
    crate.transform().SetPosition({-7, 3, 0});
    AddConfigured<BoxCollider>(crate, [](BoxCollider& c) { c.SetSize(glm::vec3(0.5f)); });
    // Added with its default fields, which give a body that falls.
    crate.AddComponent<Rigidbody>();
    ASSERT_EQ(crate.GetComponent<BoxCollider>()->bodyKind(), physics::BodyKind::Dynamic);
    // 3 s, while the drop of 2.75 m takes about 0.75 s, so there is time to come to rest. The
    // centre then lies half the box's 0.5 m above the floor.
    stage.Steps(150);
    EXPECT_NEAR(crate.transform().position().y, 0.25f, 0.02f);
    EXPECT_NEAR(crate.transform().position().x, -7.0f, 0.02f);
}

// Bodies are brought up to date only when told of a change, so every way of changing one is tried.
TEST(PhysicsComponentsTest, ABodyTakesTheKindAndPlaceItsFieldsAndRigidbodyGiveItAtRunTime) {
    Stage stage;
    GameObject& crate = stage.world.CreateObject("Crate");
    // Already resting on the floor, so that the step it spends as a dynamic body does not carry it
    // away.
    crate.transform().SetPosition({-7, 0.25f, 0});
    auto& box =
        AddConfigured<BoxCollider>(crate, [](BoxCollider& c) { c.SetSize(glm::vec3(0.5f)); });
    auto& body = AddConfigured<Rigidbody>(crate, [](Rigidbody& r) { r.SetKinematic(true); });
    const auto kind = [&] { return box.bodyKind(); };
    ASSERT_EQ(kind(), physics::BodyKind::Kinematic);

    // Being a trigger outranks the Rigidbody: the kind becomes Trigger although the body is still
    // kinematic.
    box.SetTrigger(true);
    stage.Steps(1);
    EXPECT_EQ(kind(), physics::BodyKind::Trigger);
    box.SetTrigger(false);
    // Two changes before one step, on the collider and on the Rigidbody; the step must take up
    // both.
    body.SetKinematic(false);
    stage.Steps(1);
    EXPECT_EQ(kind(), physics::BodyKind::Dynamic);
    body.SetKinematic(true);
    stage.Steps(1);
    EXPECT_EQ(kind(), physics::BodyKind::Kinematic);
    // Gone at the end of the frame, and the step after that finds it gone.
    stage.world.Destroy(body);
    stage.Steps(2);
    // A collider with no Rigidbody is level geometry again.
    EXPECT_EQ(kind(), physics::BodyKind::Static);

    // Moved off its object's centre, then its object put on another layer.
    const auto down = [&](float z) {
        const auto hit = Raycast(stage.world, {-7, 2, z}, {0, -1, 0}, 3);
        // The ray reaches down to y = -1 and can hit the floor as well, so a hit counts only if it
        // is the crate.
        return hit && hit->gameObject.get() == &crate;
    };
    EXPECT_TRUE(down(0));
    // The box now spans z = 0.75 to 1.25 while its object stays at z = 0.
    box.SetCenter({0, 0, 1});
    stage.physics.SyncBodies();
    EXPECT_FALSE(down(0));
    EXPECT_TRUE(down(1));
    // Hides the crate from rays with default options, so the ray at z = 1 no longer reports it.
    crate.SetLayer(kIgnoreRaycastLayer);
    stage.Steps(1);
    EXPECT_FALSE(down(1));
}

TEST(PhysicsComponentsTest, CollidersAndBodiesAreReadFromASceneFile) {
    const auto folder =
        std::filesystem::path(VORGATHA_TEST_OUTPUT_DIR) / "physics" / "CollidersFromAScene";
    std::filesystem::create_directories(folder / "scenes");
    // The stream is a temporary that closes at the end of this statement, so the file is complete
    // before the scene is loaded.
    std::ofstream(folder / "scenes" / "hall.json") << R"({"objects": [
  {"name": "Floor", "position": [0, -0.1, 0],
   "components": [{"type": "BoxCollider", "size": [10, 0.2, 10]}]},
  {"name": "Door", "layer": 5, "position": [2, 1, 0],
   "components": [{"type": "BoxCollider", "size": [0.1, 2, 1], "navigationStatic": false}]},
  {"name": "Ghost", "position": [-2, 0, 0], "components": [
    {"type": "CapsuleCollider", "center": [0, 1, 0], "radius": 0.4, "height": 1.8,
     "direction": "Y", "isTrigger": true},
    {"type": "SphereCollider", "radius": 0.25, "enabled": false},
    {"type": "Rigidbody", "isKinematic": true, "mass": 70}]}
]})";
    Stage stage;
    auto& assets = stage.world.AddSystem<AssetLibrary>();
    // Takes the asset library by reference, so that has to be added first. The folder is the root
    // under which the name "hall" leads to scenes/hall.json.
    auto& scenes = stage.world.AddSystem<SceneManager>(stage.world, assets, folder);
    ASSERT_TRUE(scenes.LoadNow("hall"));

    const auto* door = stage.world.FindPath("/Door")->GetComponent<BoxCollider>();
    EXPECT_EQ(door->size(), glm::vec3(0.1f, 2, 1));
    EXPECT_FALSE(door->navigationStatic);
    // The mask lets through layer 5 alone, so a hit shows that the layer in the file reached the
    // door's body.
    const auto hit =
        Raycast(stage.world, {0, 1, 0}, {1, 0, 0}, 5, {.layers = physics::LayerBit(5)});
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->gameObject->name(), "Door");

    GameObject& ghost = *stage.world.FindPath("/Ghost");
    const auto* zone = ghost.GetComponent<CapsuleCollider>();
    // The object also has a kinematic Rigidbody, and the trigger flag wins here too.
    EXPECT_EQ(zone->bodyKind(), physics::BodyKind::Trigger);
    EXPECT_EQ(zone->center(), glm::vec3(0, 1, 0));
    // Switched off in the file: the component exists but has no body.
    EXPECT_FALSE(ghost.GetComponent<SphereCollider>()->HasBody());
    EXPECT_EQ(ghost.GetComponent<Rigidbody>()->mass, 70.0f);
}

}  // namespace
}  // namespace engine::test
