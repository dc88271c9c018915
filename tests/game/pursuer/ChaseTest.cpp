// The chasing ghost on the game's own prefab, in two rooms joined by a doorway with a door in
// it: the probe ahead of her that pushes doors open, the doors she must leave alone, the kill
// zone taking the player once, the flag that says she is seen, and the walker and watcher.

#include <gtest/gtest.h>

#include <string>

#include <glm/gtc/quaternion.hpp>

#include "GameFixture.h"
#include "engine/anim/Animator.h"
#include "engine/audio/AudioSource.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/player/CharacterController.h"
#include "engine/render/FigureRenderer.h"
#include "game/flow/ElapsedTime.h"
#include "game/flow/GameOver.h"
#include "game/interactables/Door02.h"
#include "game/pursuer/ScrimAI.h"
#include "game/pursuer/Vidno.h"
#include "game/pursuer/VorgathaMakeDead.h"

namespace game::test {
namespace {

// Room A (z < 0) and room B (z > 0), a wall between them with a 1.2 m doorway at x = 0, the
// pantry door's prefab in it. The ghost starts in room A; what she chases is set per test.
std::string Scene(const std::string& door, const std::string& chased) {
    // The door text is spliced in as one whole JSON object without a trailing comma, because the
    // text after it begins with one. The chased path becomes the player that ScrimAI follows. Each
    // wall is 9.4 m wide and centred 5.3 m from the middle, so they end at x = -0.6 and 0.6; the
    // lintel closes that gap from y = 2.2 to 3.
    return R"({"objects": [
    {"name": "Floor", "position": [0, -0.5, 0], "scale": [20, 1, 20], "components": [{"type": "BoxCollider"}]},
    {"name": "Wall left", "position": [-5.3, 1.5, 0], "scale": [9.4, 3, 0.2], "components": [{"type": "BoxCollider"}]},
    {"name": "Wall right", "position": [5.3, 1.5, 0], "scale": [9.4, 3, 0.2], "components": [{"type": "BoxCollider"}]},
    {"name": "Lintel", "position": [0, 2.6, 0], "scale": [1.2, 0.8, 0.2], "components": [{"type": "BoxCollider"}]},
    )" + door +
           R"(,
    {"prefab": "player", "name": "Player", "position": [6, 0.05, 6], "rotation": [0, 90, 0]},
    {"prefab": "hud", "name": "HUD"},
    {"name": "Target", "position": [0, 0, 4]},
    {"name": "Stopwatch", "components": [{"type": "ElapsedTime"}]},
    {"prefab": "screamer", "name": "Scream camera"},
    {"name": "Game over", "active": false, "components": [{"type": "CanvasGroup"}]},
    {"prefab": "scream_overlay", "name": "Scream overlay"},
    {"name": "Death", "components": [
      {"type": "AudioSource", "playOnAwake": false},
      {"type": "GameOver", "scrimerCam": "/Scream camera", "deadSound": "death", "canvasGameOver": "/Game over",
       "crosshair": "/HUD/Crosshair", "weaponCamera": "/Player/Main Camera/WeaponCamera", "cGr": ["/Game over"],
       "ns2": "/Scream overlay", "groupScrim": "/Scream overlay", "elapsedTime": "/Stopwatch"}]},
    {"prefab": "ghost_chase", "name": "Vorgatha", "position": [0, 0, -4],
     "set": {".": {"ScrimAI": {"player": ")" +
           chased + R"("}, "VorgathaMakeDead": {"gOver": "/Death"}}}}
]})";
}

// The root sits at the hinge, half a metre to the left, so that the leaf lies across the middle of
// the doorway.
constexpr const char* kPantryDoor =
    R"({"prefab": "door02", "name": "Door", "position": [-0.5, 0, 0]})";

class Chase : public GameFixture {
  protected:
    void SetUp() override {
        GameFixture::SetUp();
        UseContentPrefabs(
            {"player", "hud", "door02", "ghost", "ghost_chase", "screamer", "scream_overlay"});
    }
    void TearDown() override {
        // The flag is static and so outlives the world; without this reset a test that ended with
        // her in view would hand true to the next one.
        Vidno::vidnoo = false;
        GameFixture::TearDown();
    }
    void Start(const std::string& door, const std::string& chased) {
        WriteScene("chase", Scene(door, chased));
        Load("chase");
        Frames(2);
    }
    engine::GameObject& ghost() { return Object("/Vorgatha"); }
    glm::vec3 At(const std::string& path) { return Object(path).transform().position(); }
    float Apart(const std::string& path) {
        glm::vec3 d = At(path) - ghost().transform().position();
        d.y = 0;
        return glm::length(d);
    }
    // Steps until she is within `near` of what she chases or `limit` seconds pass; fails if she
    // stands still for 2 s on the way.
    void FollowUntilNear(const std::string& chased, float near, double limit) {
        glm::vec3 last = ghost().transform().position();
        // Stillness is timed frame by frame: a step under 1 mm adds one frame and a longer step
        // sets the sum back to 0, so short stops do not add up. Running out of the limit is no
        // failure here, so what she reached is for the caller to check. The ASSERT leaves this
        // helper, not the calling test.
        double still = 0;
        for (int i = 0; i < static_cast<int>(limit / kFrame) && Apart(chased) > near; ++i) {
            Frames(1);
            const glm::vec3 now = ghost().transform().position();
            still = glm::distance(now, last) < 1e-3f ? still + kFrame : 0;
            last = now;
            ASSERT_LT(still, 2.0) << "she stood still at " << now.x << ", " << now.z;
        }
    }
    std::size_t Losses() { return world().events().Find("analytics").size(); }
};

TEST_F(Chase, SheOpensAClosedDoorInFrontOfHerOnceAndNeverClosesIt) {
    Start(kPantryDoor, "/Target");
    auto& door = *Object("/Door/Hinge").GetComponent<Door02>();
    int openings = 0;
    bool open = false;
    glm::vec3 last = ghost().transform().position();
    double still = 0;
    for (int i = 0; i < 20 * 60 && Apart("/Target") > 0.3f; ++i) {
        Frames(1);
        // Comparing with the previous frame counts changes from shut to open, so a door that fell
        // shut and was pushed open again would give 2.
        if (door.Open && !open) {
            ++openings;
            // Her probe reaches half a metre ahead of a point a quarter metre in front of her.
            EXPECT_LT(std::abs(ghost().transform().position().z), 0.8f);
            // She comes from z = -4, so a negative z means she is still in room A. With the reach
            // of 0.25 + 0.5 = 0.75 m, rounded up to 0.8, the door has to open while she is between
            // z = -0.8 and 0.
            EXPECT_LT(ghost().transform().position().z, 0.0f) << "before she reaches it";
        }
        open = door.Open;
        const glm::vec3 now = ghost().transform().position();
        still = glm::distance(now, last) < 1e-3f ? still + kFrame : 0;
        last = now;
        ASSERT_LT(still, 2.0);
    }
    EXPECT_LE(Apart("/Target"), 0.3f) << "she got through";
    EXPECT_EQ(openings, 1);
    Seconds(5);
    EXPECT_TRUE(door.Open) << "she leaves it open";
    EXPECT_TRUE(Object("/Door/Hinge").GetComponent<engine::Animator>()->GetBool("Open"));
}

TEST_F(Chase, DoorsSheMustNotTouchAreLeftAloneAndTheChaseGoesOn) {
    struct Case {
        const char* what;
        const char* door;
    };
    // Both panels cover the doorway, the first from x = -0.49 to 0.49 and the second from -0.5 to
    // 0.5. The first has the Door02 component without the tag, the second the tag without the
    // component, so neither one alone may lead to an opening or stop her.
    const Case cases[] = {
        {"a pantry door without the Door tag",
         R"({"name": "Door", "position": [-0.5, 0, 0], "components": [
             {"type": "AudioSource", "playOnAwake": false}, {"type": "Animator", "controller": "door02"},
             {"type": "Door02"},
             {"type": "BoxCollider", "center": [0.5, 1.04, 0], "size": [0.98, 2.06, 0.06], "navigationStatic": false}]})"},
        {"a door-tagged panel that is no pantry door",
         R"({"name": "Door", "tag": "Door", "position": [0, 1.04, 0], "scale": [1, 2.06, 0.06],
             "components": [{"type": "BoxCollider", "navigationStatic": false}]})"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Start(c.door, "/Target");
        FollowUntilNear("/Target", 0.3f, 20);
        EXPECT_LE(Apart("/Target"), 0.3f);
        // The plain panel carries no Door02, so there the lookup yields null and the distance
        // above is the whole check.
        if (auto* door = Object("/Door").GetComponentInChildren<Door02>()) {
            EXPECT_FALSE(door->Open);
        }
    }
}

TEST_F(Chase, TheKillZoneTakesThePlayerOnceAndNothingElse) {
    Start(kPantryDoor, "/Player");
    auto& player = *Object("/Player").GetComponent<engine::CharacterController>();
    player.Teleport({0, 0.05f, 3}, glm::quat(1, 0, 0, 0));
    // Something else walking into her first: a body on another layer.
    engine::GameObject& crate = world().CreateObject("Crate");
    // Kinematic keeps the crate where it is put instead of letting it fall or be shoved out of
    // her.
    crate.AddComponent<engine::Rigidbody>()->SetKinematic(true);
    crate.AddComponent<engine::BoxCollider>()->SetSize({0.5f, 0.5f, 0.5f});
    crate.transform().SetPosition(ghost().transform().position() + glm::vec3(0, 0.5f, 0));
    Frames(3);
    EXPECT_FALSE(ghost().GetComponent<VorgathaMakeDead>()->da);
    world().Destroy(crate);

    auto& rasp = *ghost().GetComponent<engine::AudioSource>();
    EXPECT_TRUE(rasp.IsPlaying()) << "heard as she comes";
    FollowUntilNear("/Player", 0.5f, 20);
    Frames(3);
    EXPECT_TRUE(ghost().GetComponent<VorgathaMakeDead>()->da);
    const auto losses = world().events().Find("analytics");
    ASSERT_EQ(losses.size(), 1u);
    EXPECT_EQ(losses[0]["name"], "level_end");
    EXPECT_EQ(losses[0]["param"], "chase");
    EXPECT_EQ(losses[0]["value"], "Game_Over_(00:00:00)");
    EXPECT_FALSE(ghost().GetComponent<engine::FigureRenderer>()->enabled()) << "her body is hidden";
    EXPECT_FALSE(rasp.IsPlaying());
    EXPECT_TRUE(Object("/Scream camera").activeSelf()) << "the death scene plays on its camera";
    EXPECT_FALSE(player.gameplayInputEnabled());

    // Further contact, and a second call of the game over, add nothing.
    player.Teleport({6, 0.05f, 6}, glm::quat(1, 0, 0, 0));
    Frames(3);
    // The trip to the corner came first so that this is a fresh contact and not the old one going
    // on.
    player.Teleport(ghost().transform().position(), glm::quat(1, 0, 0, 0));
    Frames(3);
    Object("/Death").GetComponent<GameOver>()->GameOff();
    Seconds(2);
    EXPECT_EQ(Losses(), 1u);
    // With the 2 s above this makes 7.7 s of frames after the repeated call, by when the game-over
    // screen must be up and the clock stopped. The losses are counted again to catch one sent
    // late.
    Seconds(3.7 + 2);
    EXPECT_TRUE(Object("/Game over").activeSelf());
    EXPECT_EQ(world().time().timeScale, 0.0);
    EXPECT_EQ(Losses(), 1u);
}

TEST_F(Chase, TheFlagSaysWhetherSheIsInViewOfACamera) {
    Start(kPantryDoor, "/Target");
    // With the chase off she stays at z = -4 instead of walking off to the target in room B, so
    // the player's view decides what the flag says.
    ghost().GetComponent<ScrimAI>()->SetEnabled(false);
    auto& player = *Object("/Player").GetComponent<engine::CharacterController>();
    // Her back to the player in room A, 3 m away; then the player turns away.
    player.Teleport({0, 0.05f, -7}, glm::quat(1, 0, 0, 0));
    Frames(3);
    EXPECT_TRUE(Vidno::vidnoo);
    player.Teleport({0, 0.05f, -7}, glm::angleAxis(glm::radians(180.0f), glm::vec3(0, 1, 0)));
    Frames(3);
    EXPECT_FALSE(Vidno::vidnoo);
    // The player then faces her again, exactly as when the flag was true, so that the hidden body
    // is the one thing that differs.
    ghost().GetComponent<engine::FigureRenderer>()->SetEnabled(false);
    player.Teleport({0, 0.05f, -7}, glm::quat(1, 0, 0, 0));
    Frames(3);
    EXPECT_FALSE(Vidno::vidnoo) << "a hidden body is not seen";
}

TEST_F(Chase, AWalkerGoesToItsTargetAndAWatcherKeepsFacingIt) {
    WriteScene("walk", R"({"objects": [
        {"name": "Floor", "position": [0, -0.5, 0], "scale": [20, 1, 20], "components": [{"type": "BoxCollider"}]},
        {"prefab": "player", "name": "Player", "position": [6, 0.05, 6]},
        {"name": "Target", "position": [3, 0, 5]},
        {"prefab": "ghost", "name": "Walker", "position": [-3, 0, -4],
         "components": [{"type": "NavMeshAgent"}, {"type": "NavMesh", "Target": "/Target"}]},
        {"name": "Watcher", "position": [0, 1, 0], "components": [{"type": "lookatt", "target": "/Target"}]}
    ]})");
    Load("walk");
    // The way from (-3, -4) to (3, 5) is about 10.8 m, so the walker needs roughly 1.75 m/s to be
    // within 0.3 m in time.
    Seconds(6);
    EXPECT_LT(glm::distance(At("/Walker"), At("/Target")), 0.3f);
    const glm::vec3 facing = Object("/Watcher").transform().forward();
    // A dot product over 0.9999 allows less than one degree of error. The watcher stands 1 m above
    // the target's height, so it has to tilt as well as turn.
    EXPECT_GT(glm::dot(facing, glm::normalize(At("/Target") - At("/Watcher"))), 0.9999f);
    Object("/Target").transform().SetPosition({-5, 0, 2});
    Seconds(8);
    EXPECT_LT(glm::distance(At("/Walker"), At("/Target")), 0.3f)
        << "it follows a target that moves";
    EXPECT_GT(glm::dot(Object("/Watcher").transform().forward(),
                       glm::normalize(At("/Target") - At("/Watcher"))),
              0.9999f);
}

}  // namespace
}  // namespace game::test
