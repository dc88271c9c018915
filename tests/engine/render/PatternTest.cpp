// Surface patterns seen far off: fine structure a pixel cannot hold fades to its average, so a
// floor, a wall or a ceiling in the distance holds still as the eye moves instead of shimmering.

#include "GpuTest.h"

#include <string>

namespace engine::gl::testing {
namespace {

class DistantPattern
    : public GpuTest,
      public ::testing::WithParamInterface<std::pair<SurfacePattern, const char*>> {
  protected:
    static constexpr int kWidth = 320;
    static constexpr int kHeight = 180;

    // A wide floor of the pattern under a lamp and a dim night sky, seen from eye height towards
    // the horizon.
    RenderFrame Floor(SurfacePattern pattern, glm::vec3 eye) {
        Material m;
        m.baseColor = glm::vec4(0.45f, 0.35f, 0.28f, 1.0f);
        m.pattern = pattern;
        m.specular = 0.4f;
        RenderFrame frame = PlainFrame();
        frame.environment.ambient = glm::vec3(0.25f);
        frame.items.push_back(Item(renderer->Primitive(PrimitiveShape::Plane),
                                   renderer->CreateMaterial(m), {0, 0, 30}, {60, 1, 60}));
        Light lamp;
        lamp.position = {0.0f, 2.5f, 14.0f};
        lamp.range = 16.0f;
        lamp.intensity = 30.0f;
        frame.lights.push_back(lamp);
        frame.cameras.push_back(CameraLookingAt(eye, eye + glm::vec3(0, -0.25f, 1)));
        return frame;
    }

    // The floor from about 5 m out to the horizon, where the patterns' cells come down to a
    // pixel and less.
    static Image FarBand(const Image& image) {
        Image band;
        band.width = kWidth;
        band.height = 50;
        const int top = 60;
        band.pixels.assign(image.pixels.begin() + top * kWidth * 4,
                           image.pixels.begin() + (top + band.height) * kWidth * 4);
        return band;
    }
};

TEST_P(DistantPattern, HoldsStillAsTheEyeMovesAFewMillimetres) {
    const auto [pattern, name] = GetParam();
    const glm::vec3 eye{0.0f, 1.6f, 0.0f};
    const Image here = Draw(Floor(pattern, eye), kWidth, kHeight);
    double largest = 0.0;
    for (glm::vec3 step : {glm::vec3(0.004f, 0, 0), glm::vec3(0, 0.003f, 0.005f)}) {
        const Image there = Draw(Floor(pattern, eye + step), kWidth, kHeight);
        largest = std::max(largest, Compare(FarBand(here), FarBand(there)).mean);
    }
    WritePng(here, OutputPath(std::string("distant_") + name + ".png"));
    // A step this small moves the far floor by a small fraction of a pixel; a pattern that
    // aliases lands each pixel on another board, brick or shingle and changes it wholesale.
    EXPECT_LT(largest, 1.0) << name;
}

INSTANTIATE_TEST_SUITE_P(EveryPattern, DistantPattern,
                         ::testing::Values(std::pair{SurfacePattern::WoodPlanks, "planks"},
                                           std::pair{SurfacePattern::Brick, "brick"},
                                           std::pair{SurfacePattern::Plaster, "plaster"},
                                           std::pair{SurfacePattern::Wallpaper, "wallpaper"},
                                           std::pair{SurfacePattern::Shingles, "shingles"},
                                           std::pair{SurfacePattern::WetGrass, "grass"},
                                           std::pair{SurfacePattern::WetEarth, "earth"},
                                           std::pair{SurfacePattern::Stone, "stone"},
                                           std::pair{SurfacePattern::Metal, "metal"}),
                         [](const auto& info) { return std::string(info.param.second); });

}  // namespace
}  // namespace engine::gl::testing
