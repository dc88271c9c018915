// Episode 1 as a place: the grounds cannot be left, the kitchen's rain stays outside its wall,
// and every room can be seen within the game's draw-call budget, its walls hiding nothing seen.

#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <string>

#include <fmt/format.h>

#include "engine/core/Transform.h"
#include "engine/player/CameraController.h"
#include "engine/player/CharacterController.h"
#include "engine/player/ScriptedPlayer.h"
#include "engine/render/StaticBatches.h"
#include "pursuer/ShippedEpisode.h"

namespace game::test {
namespace {

// Inside the fences and hedges round the grounds.
constexpr float kWest = -40.0f, kEast = 50.0f, kSouth = -200.0f, kNorth = -112.0f;

class EpisodeOnePlace : public ShippedEpisode {
  protected:
    void SetUp() override {
        ShippedEpisode::SetUp();
        LoadShipped("Episode_1");
        Seconds(2);
        ASSERT_EQ(runtime_->ui().Click(Object("/Intro/Close")), "");
        Frames(2);
    }

    engine::CharacterController& player() {
        return *Object("/Player").GetComponent<engine::CharacterController>();
    }

    // Runs a scripted player's command to its end; "" when it did what it was asked.
    std::string Run(const engine::ScriptPoll& poll, int maxFrames = 600) {
        for (int i = 0; i < maxFrames; ++i) {
            if (std::optional<std::string> done = poll()) return *done;
            Frames(1);
        }
        return "still going";
    }
};

// --- The edges of the world ----------------------------------------------------------------------

class WalkingAway : public EpisodeOnePlace, public ::testing::WithParamInterface<float> {};

TEST_P(WalkingAway, ForTwoMinutesEndsStillOnTheGroundInsideTheGrounds) {
    const float yaw = GetParam();
    const glm::vec3 start = player().transform().position();
    engine::GameObject& far = world().CreateObject("Far away");
    far.transform().SetPosition(
        start + 500.0f * glm::vec3(std::sin(glm::radians(yaw)), 0.0f, std::cos(glm::radians(yaw))));
    engine::ScriptedPlayer walker(world());
    ASSERT_EQ(Run(walker.Face(far)), "");
    ASSERT_EQ(Run(walker.Hold(engine::Key::W)), "");
    Seconds(120);

    const glm::vec3 at = player().transform().position();
    SCOPED_TRACE(
        fmt::format("walking at {} degrees from ({:.1f}, {:.1f}): ended at ({:.2f}, "
                    "{:.2f}, {:.2f})",
                    yaw, start.x, start.z, at.x, at.y, at.z));
    EXPECT_GT(glm::distance(at, start), 3.0f) << "the walk went somewhere";
    EXPECT_TRUE(player().grounded());
    EXPECT_NEAR(at.y, 0.1f, 0.15f) << "on the ground or a deck, not fallen";
    EXPECT_GT(at.x, kWest);
    EXPECT_LT(at.x, kEast);
    EXPECT_GT(at.z, kSouth);
    EXPECT_LT(at.z, kNorth);
}

INSTANTIATE_TEST_SUITE_P(EveryDirection, WalkingAway,
                         ::testing::Values(0.0f, 45.0f, 90.0f, 135.0f, 180.0f, 225.0f, 270.0f,
                                           315.0f));

// --- Rain ----------------------------------------------------------------------------------------

TEST_F(EpisodeOnePlace, TheRainOutsideTheKitchenFallsInItsWallOrBeyondNeverInTheRoom) {
    engine::ScriptedPlayer walker(world());
    ASSERT_EQ(Run(walker.GoTo(Object("/Markers/Porch"), 0.4f), 1200), "");
    ASSERT_EQ(Run(walker.Face(Object("/Doors/Front door/Hinge/Leaf"))), "");
    ASSERT_EQ(Run(walker.Interact()), "");
    Seconds(1.5);
    ASSERT_EQ(Run(walker.GoTo(Object("/Markers/Hall"), 0.8f), 1200), "");
    ASSERT_EQ(Run(walker.GoTo(Object("/Markers/Before kitchen door"), 0.4f), 1200), "");
    ASSERT_EQ(Run(walker.Face(Object("/Doors/Kitchen door/Hinge/Leaf"))), "");
    ASSERT_EQ(Run(walker.Interact()), "");
    Seconds(1.5);
    ASSERT_EQ(Run(walker.GoTo(Object("/Collectables/Spawn points/Kitchen middle"), 0.5f), 1200),
              "");
    Frames(3);
    EXPECT_GE(SouthmostIndoorRain("/Rain indoor"), kKitchenNorthWallInside)
        << "rain reaches into the kitchen";
}

// --- What is drawn -------------------------------------------------------------------------------

struct View {
    const char* name;
    glm::vec3 feet;
    float yaw, pitch;
};

class EpisodeOneViews : public EpisodeOnePlace {
  protected:
    // Stands the player there, looking that way, and draws the frame as the window would once
    // the view has settled, as test-output/screenshots/place_<name>.png, the same with and without
    // what the walls hide; gives the frame's draw calls.
    int Look(const View& v) {
        player().Teleport(v.feet, engine::QuatFromEuler({0, v.yaw, 0}));
        Frames(3);
        player().camera()->SetPitch(v.pitch);
        DrawnFrames(engine::StaticBatches::kSettleFrames);
        Screenshot(std::string("place_") + v.name);
        const int hidden = ExpectWallsHideOnlyWhatIsUnseen(v.name);
        if (!display()) return -1;
        RecordProperty(v.name, display()->stats().drawCalls);
        RecordProperty(std::string(v.name) + "_hidden_triangles", hidden);
        return display()->stats().drawCalls;
    }
};

TEST_F(EpisodeOneViews, EveryRoomIsDrawnInAtMostTwoHundredCalls) {
    const View rooms[] = {
        {"hall_south", {8.5f, 0.2f, -163}, 180, 0},
        {"hall_north", {8.5f, 0.2f, -163}, 0, 0},
        {"stairs_below", {7.0f, 0.2f, -166.5f}, 160, -15},
        {"back_room", {2.5f, 0.2f, -160}, 180, 0},
        {"back_room_north", {2.0f, 0.2f, -166}, -20, 0},
        {"kitchen", {9.6f, 0.2f, -155.1f}, -70, 0},
        {"kitchen_east", {4.0f, 0.2f, -152.0f}, 80, 0},
        {"pantry", {0.4f, 0.2f, -148.6f}, -120, 5},
        {"stairs_above", {11.2f, 3.6f, -169.2f}, 250, 30},
        {"nursery", {10.4f, 3.6f, -164.0f}, 200, 0},
        {"bedroom", {10.4f, 3.6f, -162.0f}, -30, 0},
    };
    for (const View& v : rooms) EXPECT_LE(Look(v), 200) << v.name;
}

// Outside, the whole house and its grounds can be in view at once.
TEST_F(EpisodeOneViews, TheGroundsAreDrawnInAtMostTwoHundredCallsFromTheWaysAPlayerLooks) {
    const View grounds[] = {
        {"path", {20, 0.05f, -182}, 0, 0},      {"yard_east", {33, 0, -165}, -90, 0},
        {"yard_well", {18, 0, -180}, 70, 0},    {"gate", {7.5f, 0, -141}, 0, 0},
        {"yard_west", {-14, 0, -158}, -100, 0}, {"edge_south", {20, 0, -196}, 180, 0},
    };
    for (const View& v : grounds) EXPECT_LE(Look(v), 200) << v.name;
}

}  // namespace
}  // namespace game::test
