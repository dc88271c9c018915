// The player's ways through Episode 2 as the game ships it: the player walks, with move input over
// the navigation mesh the build baked, from each place the story sends them to the next, with the
// doors open as they would have opened them. The escape and the outbuilding's last room move the
// player, so the walk goes on from where they are set down: on the hill, then on the foundation.
// And the edges: walking straight on in any direction never leaves the grounds, the yard behind
// the gate or the hill. Last, what is drawn: every room, the path and the hill.

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <tuple>
#include <vector>

#include <fmt/format.h>

#include <glm/gtc/quaternion.hpp>

#include "engine/player/CameraController.h"
#include "engine/player/CharacterController.h"
#include "engine/player/EnableGameplayInput.h"
#include "engine/player/ScriptedPlayer.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/StaticBatches.h"
#include "game/interactables/Door02.h"
#include "game/interactables/Doors.h"
#include "game/interactables/FenceDoorOpen.h"
#include "pursuer/ShippedEpisode.h"

namespace game::test {
namespace {

class EpisodeTwoWays : public ShippedEpisode {
  protected:
    void SetUp() override {
        ShippedEpisode::SetUp();
        Start("English");
        LoadShipped("Episode_2");
        // The intro holds the player until it is closed.
        walker().events().Raise(engine::EnableGameplayInput{true});
    }
    engine::CharacterController& walker() {
        return *Object("/Player").GetComponent<engine::CharacterController>();
    }
    void OpenEveryDoor() {
        engine::GameObject& player = Object("/Player");
        for (Doors* d : world().FindAll<Doors>()) {
            d->locked = false;
            if (!d->open) d->Interact(player);
        }
        for (Door02* d : world().FindAll<Door02>())
            if (!d->Open) d->OpenClose();
        for (FenceDoorOpen* g : world().FindAll<FenceDoorOpen>())
            if (!g->open) g->Interact(player);
        Seconds(3);
    }
    void SetDown(glm::vec3 at, float yaw) {
        walker().Teleport(at, engine::QuatFromEuler({0, yaw, 0}));
        Frames(10);
    }
    // Walks from mark to mark; a failure names the leg and what stopped the walk.
    void Walk(const std::vector<std::string>& marks) {
        engine::ScriptedPlayer player(world());
        std::string from = "where the player stands";
        for (const std::string& mark : marks) {
            SCOPED_TRACE(from + " to " + mark);
            engine::ScriptPoll walk = player.GoTo(Object(mark), 0.4f);
            std::optional<std::string> result;
            for (int i = 0; i < 60 * 120 && !(result = walk()); ++i) Frames(1);
            ASSERT_TRUE(result.has_value()) << "still walking after two minutes";
            ASSERT_EQ(*result, "");
            const glm::vec3 at = Object("/Player").transform().position();
            const glm::vec3 to = Object(mark).transform().position();
            ASSERT_LT(glm::length(glm::vec2(at.x - to.x, at.z - to.z)), 0.45f);
            from = mark;
        }
    }
};

constexpr const char* kMarks = "/GAMEOBJECTS/Marks/";
constexpr const char* kHill = "/MAKEYOUR/Marks/";

std::vector<std::string> In(const char* group, std::initializer_list<const char*> names) {
    std::vector<std::string> paths;
    for (const char* n : names) paths.push_back(std::string(group) + n);
    return paths;
}

TEST_F(EpisodeTwoWays, FromTheRoadToTheCryptAndToTheCar) {
    OpenEveryDoor();
    Walk(In(kMarks,
            {"Porch", "Hall", "Before hall table", "Before hall door", "Back room", "Before shelf",
             "Back room", "Inside back door", "Outside back door", "Back porch", "Before well",
             "Past the well", "Before crypt door", "In the crypt"}));
    if (HasFatalFailure()) return;
    SetDown(Object(std::string(kMarks) + "Start").transform().position(), 0);
    Walk(In(kMarks, {"Road"}));
    if (HasFatalFailure()) return;
    Walk({"/GAMEOBJECTS/Car easter egg/Vorgatha"});
}

TEST_F(EpisodeTwoWays, OnTheHillFromWhereTheEscapeSetsThePlayerDownToTheLastRoom) {
    Object("/GAMEOBJECTS").SetActive(false);
    Object("/MAKEYOUR").SetActive(true);
    // As the encounter leaves them once she is gone: the niche away, the rooms behind it there.
    Object("/MAKEYOUR/Room 2").SetActive(false);
    Object("/MAKEYOUR/Room 3").SetActive(true);
    Object("/Room 4 mount/Room 4").SetActive(true);
    OpenEveryDoor();
    SetDown({-2.5f, 18, -86}, -180);
    Walk(In(kHill,
            {"Before woodshed", "Before outbuilding knock", "Before front door", "In the workshop",
             "Before inner door", "Through the inner door", "Before room 4 door"}));
    if (HasFatalFailure()) return;
    Walk({"/Room 4 mount/Room 4/Marks/Middle"});
}

TEST_F(EpisodeTwoWays, FromTheFoundationPastTheGateToTheWellAndThePantry) {
    OpenEveryDoor();
    SetDown({-2.485f, 2, -131.9f}, 180);
    Walk(In(kMarks,
            {"Foundation's south edge", "Behind the gate", "Before the gate", "Way out",
             "Before well", "Before chest", "Back porch", "Outside back door", "Inside back door",
             "Back room by kitchen door", "Kitchen by back room door", "Before pantry door"}));
}

TEST_F(EpisodeTwoWays, TheRainOutsideTheKitchenFallsInItsWallOrBeyondNeverInTheRoom) {
    OpenEveryDoor();
    Walk(In(kMarks, {"Porch", "Hall", "Before hall door", "Back room", "Back room by kitchen door",
                     "Kitchen by back room door"}));
    if (HasFatalFailure()) return;
    Frames(3);
    EXPECT_GE(SouthmostIndoorRain("/GAMEOBJECTS/Rain indoor"), kKitchenNorthWallInside)
        << "rain reaches into the kitchen";
}

// --- The edges of the world ----------------------------------------------------------------------

// Where a player can stand, and the walls, fences and rims that keep them there.
struct Ground {
    const char* name;
    glm::vec3 start;
    bool onTheHill;
    float west, east, south, north;
};
constexpr Ground kGrounds[] = {
    {"the grounds", {20, 0.05f, -186}, false, -40, 50, -200, -138},
    {"the yard behind the gate", {6, 0.05f, -131}, false, -8, 10, -138, -125},
    {"the hill", {-2.5f, 17.8f, -86}, true, -15.8f, 11.8f, -109.8f, -72.2f},
};

class WalkingAwayInEpisodeTwo : public EpisodeTwoWays,
                                public ::testing::WithParamInterface<std::tuple<int, float>> {};

TEST_P(WalkingAwayInEpisodeTwo, ForAMinuteEndsStillOnTheGroundInside) {
    const Ground& ground = kGrounds[std::get<0>(GetParam())];
    const float yaw = std::get<1>(GetParam());
    if (ground.onTheHill) {
        Object("/GAMEOBJECTS").SetActive(false);
        Object("/MAKEYOUR").SetActive(true);
    }
    SetDown(ground.start, yaw);
    engine::GameObject& far = world().CreateObject("Far away");
    far.transform().SetPosition(ground.start + 500.0f * glm::vec3(std::sin(glm::radians(yaw)), 0.0f,
                                                                  std::cos(glm::radians(yaw))));
    engine::ScriptedPlayer player(world());
    for (engine::ScriptPoll poll : {player.Face(far), player.Hold(engine::Key::W)}) {
        std::optional<std::string> done;
        for (int i = 0; i < 600 && !(done = poll()); ++i) Frames(1);
        ASSERT_EQ(done.value_or("still going"), "");
    }
    Seconds(60);

    const glm::vec3 at = Object("/Player").transform().position();
    SCOPED_TRACE(fmt::format("{} at {} degrees: ended at ({:.2f}, {:.2f}, {:.2f})", ground.name,
                             yaw, at.x, at.y, at.z));
    EXPECT_GT(glm::distance(at, ground.start), 3.0f) << "the walk went somewhere";
    EXPECT_TRUE(walker().grounded());
    EXPECT_NEAR(at.y, ground.start.y, 0.3f) << "on the ground, not fallen";
    EXPECT_GT(at.x, ground.west);
    EXPECT_LT(at.x, ground.east);
    EXPECT_GT(at.z, ground.south);
    EXPECT_LT(at.z, ground.north);
}

INSTANTIATE_TEST_SUITE_P(EveryDirection, WalkingAwayInEpisodeTwo,
                         ::testing::Combine(::testing::Values(0, 1, 2),
                                            ::testing::Values(0.0f, 45.0f, 90.0f, 135.0f, 180.0f,
                                                              225.0f, 270.0f, 315.0f)));

// --- What is drawn -------------------------------------------------------------------------------

// The player stood in each place looking the way a person would, once the view has settled, drawn
// as the window draws it (test-output/screenshots/episode2_<name>.png). The hill's outbuilding
// is lit only once the story gets there, so its pictures are nearly black.
TEST_F(EpisodeTwoWays, EveryRoomThePathAndTheHillAreDrawnInAtMostTwoHundredCalls) {
    struct View {
        const char* name;
        glm::vec3 feet;
        float yaw, pitch;
    };
    const View views[] = {
        {"path", {20.0f, 0.05f, -186.0f}, 0, 5},
        {"hall", {10.8f, 0.2f, -169.5f}, -30, 5},
        {"back_room", {4.2f, 0.2f, -169.5f}, -35, 5},
        {"kitchen", {10.5f, 0.2f, -154.5f}, -60, 5},
        {"pantry", {1.0f, 0.2f, -149.8f}, -90, 10},
        {"upstairs", {10.8f, 3.6f, -158.0f}, -140, 5},
        {"gate", {7.5f, 0.0f, -141.0f}, 0, 0},
        {"crypt", {-19.0f, 0.0f, -143.0f}, -100, 0},
        {"hill", {-2.0f, 17.85f, -84.0f}, 180, 0},
        {"outbuilding", {0.8f, 17.85f, -104.5f}, -20, 5},
    };
    // The intro's button shows after 1.5 s.
    Seconds(2);
    ASSERT_EQ(runtime_->ui().Click(Object("/Intro/Close")), "");
    for (const View& v : views) {
        SetDown(v.feet, v.yaw);
        walker().camera()->SetPitch(v.pitch);
        DrawnFrames(engine::StaticBatches::kSettleFrames);
        Screenshot(std::string("episode2_") + v.name);
        const int hidden = ExpectWallsHideOnlyWhatIsUnseen(v.name);
        ASSERT_NE(display(), nullptr);
        RecordProperty(v.name, display()->stats().drawCalls);
        RecordProperty(std::string(v.name) + "_hidden_triangles", hidden);
        EXPECT_LE(display()->stats().drawCalls, 200) << v.name;
    }
}

}  // namespace
}  // namespace game::test
