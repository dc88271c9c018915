// What the player sees of the ghost in Episode_1 as shipped: an attack at its height drawn over
// the view, the eyes closing and shut, and the ghost standing in the hall. The pictures land in
// test-output/screenshots for a person to look at; the checks hold what must show in them.

#include <gtest/gtest.h>

#include <cmath>

#include <glm/gtc/quaternion.hpp>

#include "ShippedEpisode.h"
#include "engine/player/CharacterController.h"
#include "game/pursuer/ScrimAI.h"
#include "game/pursuer/ScrimAI2.h"
#include "game/pursuer/Vidno.h"
#include "game/pursuer/eyesClosed.h"

namespace game::test {
namespace {

// The mean brightness (0 to 255) of a rectangle of the picture given in fractions of it.
double Brightness(const engine::gl::Image& image, glm::vec2 from, glm::vec2 to) {
    double sum = 0;
    int n = 0;
    for (int y = static_cast<int>(from.y * image.height); y < static_cast<int>(to.y * image.height);
         ++y)
        for (int x = static_cast<int>(from.x * image.width);
             x < static_cast<int>(to.x * image.width); ++x, ++n) {
            const glm::u8vec4 p = image.At(x, y);
            sum += (p.x + p.y + p.z) / 3.0;
        }
    return n ? sum / n : 0;
}
double Centre(const engine::gl::Image& image) {
    // The middle of the view.
    return Brightness(image, {0.3f, 0.25f}, {0.7f, 0.75f});
}

class PursuerPictures : public ShippedEpisode {
  protected:
    void TearDown() override {
        Vidno::vidnoo = false;
        ShippedEpisode::TearDown();
    }
    engine::CharacterController& player() {
        return *Object("/Player").GetComponent<engine::CharacterController>();
    }
    // In the hall by the front door, looking down it towards the stairs, past the intro.
    void StandInTheHall() {
        world().Destroy(Object("/Intro"));
        player().Teleport({9.6f, 0.25f, -160.5f},
                          glm::angleAxis(glm::radians(180.0f), glm::vec3(0, 1, 0)));
        Frames(5);
    }
};

TEST_F(PursuerPictures, AnAttackIsDrawnOverTheViewAndTheEyesShutItOut) {
    LoadShipped("Episode_1");
    StandInTheHall();
    // Where her face comes: the far end of the hall, the top of its wall behind the stairs, dim
    // before she shows.
    const glm::vec2 face[2] = {{0.475f, 0.34f}, {0.505f, 0.4f}};
    const double before = Brightness(Screenshot("pursuer_hall"), face[0], face[1]);
    auto& cycle = *Object("/Pursuer/Attacks").GetComponent<ScrimAI2>();
    cycle.timerOt = cycle.timerDo = 1;
    cycle.SetEnabled(true);
    Seconds(1.0 + 1.5);
    ASSERT_TRUE(Object("/Pursuer/Screamer").activeSelf());
    const engine::gl::Image attack = Screenshot("pursuer_attack");
    EXPECT_GT(Brightness(attack, face[0], face[1]), before + 15) << "she is drawn over the hall";

    auto& eyes = *Object("/Pursuer/Eyes").GetComponent<eyesClosed>();
    eyes.EyesClose();
    Frames(3);
    const double closing = Centre(Screenshot("pursuer_eyes_closing"));
    Frames(6);
    const engine::gl::Image shut = Screenshot("pursuer_eyes_shut");
    EXPECT_TRUE(Object("/Pursuer/Screamer").activeSelf()) << "she is still there";
    // Nothing but the lids' own colour.
    EXPECT_LT(Centre(shut), 4.5) << "shut eyes see nothing of her";
    // All but the corner with the eyes control, which stays in sight.
    EXPECT_LT(Brightness(shut, {0, 0}, {0.8f, 1}), 4.5);
    EXPECT_GT(closing, Centre(shut));
}

TEST_F(PursuerPictures, TheGhostStandsInTheHall) {
    LoadShipped("Episode_1", nlohmann::json::array({{{"prefab", "ghost_chase"},
                                                     {"name", "Standing ghost"},
                                                     {"position", {8.7, 0.2, -165.8}},
                                                     {"rotation", {0, 10, 0}}}}));
    Object("/Standing ghost").GetComponent<ScrimAI>()->SetEnabled(false);
    StandInTheHall();
    const engine::gl::Image hall = Screenshot("pursuer_ghost_in_hall");
    EXPECT_TRUE(Vidno::vidnoo) << "she is in view";
    EXPECT_GT(Centre(hall), 5.0);
}

}  // namespace
}  // namespace game::test
