#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "GameFixture.h"
#include "game/core/PlayerOptions.h"
#include "game/hud/Captions.h"

namespace game::test {
namespace {

class PlayerOptions : public GameFixture {
  protected:
    void Save(const std::string& values) {
        std::ofstream(root_ / "data/saved-values.json")
            << R"({"format": 1, "values": {)" << values << "}}";
    }
};

// A player who never opened the options plays the game as it was built.
TEST_F(PlayerOptions, NothingSavedReadsAsTheGameAsBuilt) {
    Start("English");
    EXPECT_FALSE(options::Captions(world()));
    EXPECT_FALSE(options::ReducedFlashes(world()));
    EXPECT_FLOAT_EQ(options::ScreamLoudness(world()), 1.0f);
    EXPECT_FLOAT_EQ(options::ReactionSeconds(world()), 3.0f);
    EXPECT_FALSE(options::EyesToggle(world()));
    EXPECT_FLOAT_EQ(options::FieldOfView(world()), 0.0f) << "0 keeps the scene's own";
    EXPECT_FALSE(options::InvertLook(world()));
    EXPECT_FLOAT_EQ(options::SubtitleScale(world()), 1.0f);
}

// A saved value is taken only when it is one the options offer; anything else, a hand-edited file
// or one from another version, reads as the default rather than as a broken game.
TEST_F(PlayerOptions, ASavedValueOutsideTheChoicesReadsAsTheDefault) {
    struct Case {
        const char* saved;
        float (*read)(engine::World&);
        float expected;
    };
    const Case cases[] = {
        {R"("reaction": 4.0)", options::ReactionSeconds, 4.0f},
        {R"("reaction": 5.0)", options::ReactionSeconds, 5.0f},
        {R"("reaction": 4.5)", options::ReactionSeconds, 3.0f},
        {R"("reaction": 0.0)", options::ReactionSeconds, 3.0f},
        {R"("reaction": "four")", options::ReactionSeconds, 3.0f},
        {R"("screamvol": 0.5)", options::ScreamLoudness, 0.5f},
        {R"("screamvol": 0.0)", options::ScreamLoudness, 1.0f},
        {R"("screamvol": 3.0)", options::ScreamLoudness, 1.0f},
        {R"("fov": 70.0)", options::FieldOfView, 70.0f},
        {R"("fov": 170.0)", options::FieldOfView, 0.0f},
        {R"("fov": -60.0)", options::FieldOfView, 0.0f},
        {R"("subsize": 1.5)", options::SubtitleScale, 1.5f},
        {R"("subsize": 40.0)", options::SubtitleScale, 1.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.saved);
        Save(c.saved);
        Restart("English");
        EXPECT_FLOAT_EQ(c.read(world()), c.expected);
    }
}

TEST_F(PlayerOptions, OnlyTheWordsTheOptionsWriteTurnThemOn) {
    Save(R"("captions": "on", "flashes": "reduced", "eyesmode": "toggle", "invert": "on")");
    Start("English");
    EXPECT_TRUE(options::Captions(world()));
    EXPECT_TRUE(options::ReducedFlashes(world()));
    EXPECT_TRUE(options::EyesToggle(world()));
    EXPECT_TRUE(options::InvertLook(world()));

    Save(R"("captions": "yes", "flashes": 1, "eyesmode": "Toggle", "invert": true)");
    Restart("English");
    EXPECT_FALSE(options::Captions(world()));
    EXPECT_FALSE(options::ReducedFlashes(world()));
    EXPECT_FALSE(options::EyesToggle(world()));
    EXPECT_FALSE(options::InvertLook(world()));
}

// Where a caption says a sound comes from, for a listener facing +z with +y above (+x is the
// right hand): ahead says nothing, the player sees it.
TEST(CaptionDirection, TheQuarterASoundComesFromNamesIt) {
    const glm::vec3 forward(0, 0, 1), up(0, 1, 0);
    struct Case {
        glm::vec3 offset;
        const char* expected;
    };
    const Case cases[] = {
        {{0, 0, 5}, ""},
        {{3, 0, 4}, ""},
        {{5, 0, 0}, "cap_right"},
        {{-5, 0, 0}, "cap_left"},
        {{-5, 0, -1}, "cap_left"},
        {{0, 0, -5}, "cap_behind"},
        {{1, 0, -5}, "cap_behind"},
        {{0, 5, 1}, "cap_above"},
        {{0, 2, -5}, "cap_behind"},
        {{0, 0, 0}, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.offset.x << " " << c.offset.y << " " << c.offset.z);
        EXPECT_EQ(Captions::DirectionOf(c.offset, forward, up), c.expected);
    }
    // Turned to face -x, what was on the left is ahead and what was ahead is on the right.
    EXPECT_EQ(Captions::DirectionOf({-5, 0, 0}, {-1, 0, 0}, up), "");
    EXPECT_EQ(Captions::DirectionOf({0, 0, 5}, {-1, 0, 0}, up), "cap_right");
}

}  // namespace
}  // namespace game::test
