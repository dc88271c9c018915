// The glimpse of the ghost on the game's own prefab: the scream once, her standing 5 s later,
// her stillness while unseen, and the glide and the fade of fifty-one shades once she is seen.

#include <gtest/gtest.h>

#include <vector>

#include <glm/gtc/quaternion.hpp>

#include "GameFixture.h"
#include "engine/audio/AudioSource.h"
#include "engine/player/CharacterController.h"
#include "engine/render/FigureRenderer.h"
#include "game/pursuer/NavMesh.h"
#include "game/pursuer/Shagi.h"
#include "game/pursuer/Vidno.h"

namespace game::test {
namespace {

// She will stand at z = 4; the volume that calls her lies 6 m before that, where the player
// crosses.
constexpr const char* kScene = R"({"objects": [
    {"name": "Floor", "position": [0, -0.5, 0], "scale": [30, 1, 30], "components": [{"type": "BoxCollider"}]},
    {"prefab": "player", "name": "Player", "position": [0, 0.05, -5], "rotation": [0, 180, 0]},
    {"name": "Walk target", "position": [3, 0, 6]},
    {"prefab": "sighting", "name": "Sighting", "position": [0, 0, 4],
     "set": {".": {"BoxCollider": {"center": [0, 1.2, -6]}},
             "Anchor/Vorgatha": {"NavMesh": {"Target": "/Walk target"}, "lookatt": {"target": "/Player"}}}}
]})";

class Sighting : public GameFixture {
  protected:
    void SetUp() override {
        GameFixture::SetUp();
        UseContentPrefabs({"player", "ghost", "sighting"});
        WriteScene("sighting", kScene);
        Load("sighting");
        Frames(2);
    }
    void TearDown() override {
        Vidno::vidnoo = false;
        GameFixture::TearDown();
    }
    engine::CharacterController& player() {
        return *Object("/Player").GetComponent<engine::CharacterController>();
    }
    // The player standing at z, looking down the room (towards her) or back.
    void Stand(float z, bool facingHer) {
        const float yaw = facingHer ? 0.0f : 180.0f;
        player().Teleport({0, 0.05f, z}, glm::angleAxis(glm::radians(yaw), glm::vec3(0, 1, 0)));
        Frames(2);
    }
    engine::GameObject* ghost() { return world().FindPath("/Vorgatha"); }
    float Alpha(Shagi& s) { return s.mat->color.a; }
};

TEST_F(Sighting, TheScreamComesOnceAndFiveSecondsLaterSheStandsAloneInTheLevel) {
    auto& scream = *Object("/Sighting").GetComponent<engine::AudioSource>();
    Stand(-2, false);
    EXPECT_TRUE(scream.IsPlaying());
    const double crossed = world().time().time;
    scream.Stop();
    Stand(-5, false);
    Stand(-2, false);
    EXPECT_FALSE(scream.IsPlaying()) << "crossing again does nothing";
    Seconds(4.8 - 4 * kFrame);
    EXPECT_FALSE(Object("/Sighting/Anchor/Vorgatha").activeSelf());
    Seconds(0.3);
    ASSERT_NE(ghost(), nullptr) << "taken out from under the anchor";
    EXPECT_TRUE(ghost()->activeSelf());
    EXPECT_NEAR(world().time().time - crossed, 5.1, kFrame);
    const glm::vec3 at = ghost()->transform().position();
    EXPECT_LT(glm::distance(glm::vec2(at.x, at.z), glm::vec2(0, 4)), 1e-3f)
        << "where she was placed";
}

TEST_F(Sighting, UnseenSheStandsStillAndOnceSeenSheGlidesAndFadesInFiftyOneShades) {
    const auto mat = Object("/Sighting").GetComponent<Shagi>()->mat.shared();
    Stand(-2, false);
    Seconds(5.2);
    ASSERT_NE(ghost(), nullptr);
    const glm::vec3 standing = ghost()->transform().position();
    Seconds(2);
    EXPECT_EQ(ghost()->transform().position(), standing) << "not while no one sees her";
    EXPECT_FALSE(ghost()->GetComponent<NavMesh>()->enabled());
    EXPECT_EQ(mat->color.a, 1.0f);
    EXPECT_GT(mat->color.r, 0.5f) << "pale until seen";

    // What each frame draws her with, from the moment she is seen until she is gone; halfway
    // through she is lost from view, and the fade runs on.
    engine::Ref<engine::GameObject> her = ghost();
    std::vector<float> shades;
    glm::vec3 before = standing, glided{0.0f};
    const glm::vec3 feet = Object("/Player").transform().position();
    player().Teleport({0, 0.05f, -2}, glm::quat(1, 0, 0, 0));
    for (int frame = 0; frame < 120 && her; ++frame) {
        if (shades.size() == 20)
            player().Teleport({0, 0.05f, -2},
                              glm::angleAxis(glm::radians(180.0f), glm::vec3(0, 1, 0)));
        runtime_->Frame(kFrame, [&] {
            if (!her || mat->color.r != 0.0f) return;
            if (shades.empty()) glided = her->transform().position() - before;
            shades.push_back(mat->color.a);
        });
        if (her && shades.empty()) before = her->transform().position();
    }
    // The frame the flag is up she moves by dt x 0.5 of the way towards the player, and her
    // walker takes over from there.
    EXPECT_NEAR(glm::length(glided), glm::length(feet - before) * 0.5f * kFrame, 1e-3f);
    EXPECT_GT(glm::dot(glided, feet - before), 0.0f);
    EXPECT_FALSE(her) << "she is gone";
    EXPECT_EQ(world().FindPath("/Sighting"), nullptr) << "and so is the encounter";
    ASSERT_EQ(shades.size(), 51u);
    EXPECT_EQ(shades.front(), 1.0f);
    for (std::size_t i = 1; i < shades.size(); ++i)
        EXPECT_NEAR(shades[i - 1] - shades[i], 0.02f, 1e-5f);
    EXPECT_GT(shades.back(), 0.0f);
}

}  // namespace
}  // namespace game::test
