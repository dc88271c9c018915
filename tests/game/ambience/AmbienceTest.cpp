#include <gtest/gtest.h>

#include "GameFixture.h"
#include "engine/core/Component.h"
#include "game/ambience/floorcrackingAudio.h"
#include "game/ambience/heafRandom.h"
#include "game/ambience/rain.h"

namespace game::test {
namespace {

TEST(RainPlacement, FollowsThePlayerHeldAtTheHousesWalls) {
    struct Case {
        glm::vec3 player;
        glm::vec3 rain;
    };
    for (Case c : {Case{{20, 0, -160}, {24.6f, 0, -160}}, Case{{30, 0, -160}, {30, 0, -160}},
                   Case{{-5, 0, -100}, {-11.9f, 0, -100}}, Case{{12, 1, -160}, {24.6f, 1, -160}},
                   Case{{-2, 0, -150}, {-2, 0, -150}}, Case{{5, 0, -160}, {5, 0, -160}},
                   Case{{20, 0, -150}, {20, 0, -150}}}) {
        EXPECT_EQ(rain::RainPosition(c.player), c.rain) << c.player.x << " " << c.player.z;
    }
}

using Ambience = GameFixture;

TEST_F(Ambience, TheHeadTwitchesInWholeDegreesAndFreezesWhenPaused) {
    WriteScene("s", R"({"objects": [
        {"name": "Head", "rotation": [80, 12, 3]},
        {"name": "Twitch", "components": [{"type": "heafRandom", "Head": "/Head"}]}
    ]})");
    Load("s");
    engine::Transform& head = Object("/Head").transform();
    std::set<int> seen;
    for (int i = 0; i < 600; ++i) {
        Frames(1);
        glm::vec3 e = head.localEulerAngles();
        ASSERT_GE(e.x, 75.0f);
        ASSERT_LE(e.x, 104.0f);
        ASSERT_EQ(e.x, std::floor(e.x));
        ASSERT_NEAR(e.y, 12.0f, 1e-4f);
        ASSERT_NEAR(e.z, 3.0f, 1e-4f);
        seen.insert(static_cast<int>(e.x));
    }
    EXPECT_GT(seen.size(), 20u);
    world().SetTimeScale(0);
    Frames(1);
    const float frozen = head.localEulerAngles().x;
    Frames(60);
    EXPECT_EQ(head.localEulerAngles().x, frozen);
}

TEST_F(Ambience, FloorCracksOnceForAnythingAndGoesAfterFiveSeconds) {
    WriteScene("s", R"({"objects": [
        {"name": "Crack", "active": false},
        {"name": "Floor", "components": [{"type": "floorcrackingAudio", "floorCrackingAudio": "/Crack"}]},
        {"name": "Box", "layer": 3}
    ]})");
    Load("s");
    Frames(1);
    auto* floor = Object("/Floor").GetComponent<floorcrackingAudio>();
    engine::ComponentEvents::TriggerEnter(*floor, Object("/Box"));
    EXPECT_TRUE(Object("/Crack").activeSelf()) << "not only the player sets it off";
    Object("/Crack").SetActive(false);
    Seconds(2);
    engine::ComponentEvents::TriggerEnter(*floor, Object("/Box"));
    EXPECT_FALSE(Object("/Crack").activeSelf()) << "a second entry does nothing";
    Seconds(3.1);
    EXPECT_EQ(world().FindPath("/Floor"), nullptr);
}

}  // namespace
}  // namespace game::test
