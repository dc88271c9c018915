#include <gtest/gtest.h>

#include "engine/core/World.h"
#include "engine/ui/FrameRateCounter.h"
#include "engine/ui/Text.h"

namespace engine::testing {
namespace {

class FrameRate : public ::testing::Test {
  protected:
    void Run(double frameSeconds, int frames) {
        for (int i = 0; i < frames; ++i) {
            world.Step(frameSeconds);
            world.EndFrame();
        }
    }
    const std::string& shown() const { return label->text; }

    World world{1};
    GameObject& o = world.CreateObject("FPS");
    Text* label = o.AddComponent<Text>();
    FrameRateCounter* counter = o.AddComponent<FrameRateCounter>();
};

// Frames of 1/32 s and 1/16 s add up to the half-second interval exactly.
TEST_F(FrameRate, ShowsTheFramesOfTheLastHalfSecondOfRealTimeAlsoWhilePaused) {
    Run(1.0 / 32, 1);
    EXPECT_EQ(shown(), "32 FPS") << "something to read from the first frame";
    Run(1.0 / 32, 15);
    EXPECT_EQ(shown(), "32 FPS");
    world.SetTimeScale(0.0);
    Run(1.0 / 16, 8);
    EXPECT_EQ(shown(), "16 FPS") << "real time runs on under a stopped game";
    // A stutter is part of its interval's average, shown once the interval is full.
    Run(1.0 / 32, 8);
    EXPECT_EQ(shown(), "16 FPS");
    Run(0.25, 1);
    EXPECT_EQ(shown(), "18 FPS");
}

TEST_F(FrameRate, StartsAfreshWhenShownAgain) {
    Run(1.0 / 20, 20);
    o.SetActive(false);
    Run(1.0 / 60, 10);
    o.SetActive(true);
    Run(1.0 / 60, 1);
    EXPECT_EQ(shown(), "60 FPS");
    EXPECT_EQ(counter->framesPerSecond(), 60);
}

}  // namespace
}  // namespace engine::testing
