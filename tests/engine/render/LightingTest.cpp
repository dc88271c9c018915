// Many lamps in view: none may pop as the camera moves.

#include "GpuTest.h"

#include <glm/gtc/matrix_transform.hpp>

namespace engine::gl::testing {
namespace {

class ManyLamps : public GpuTest {
  protected:
    // A wooden floor under a grid of warm lamps, seen from above at a slant.
    RenderFrame Floor(int columns, int rows) {
        Material wood;
        wood.baseColor = glm::vec4(0.4f, 0.25f, 0.15f, 1.0f);
        wood.pattern = SurfacePattern::WoodPlanks;
        RenderFrame frame = PlainFrame();
        frame.items.push_back(Item(renderer->Primitive(PrimitiveShape::Plane),
                                   renderer->CreateMaterial(wood), {0, 0, 0}, {24, 1, 24}));
        for (int i = 0; i < columns; ++i)
            for (int j = 0; j < rows; ++j) {
                Light lamp;
                lamp.position = {-6.0f + 12.0f * i / (columns - 1), 0.6f,
                                 2.0f + 8.0f * j / (rows - 1)};
                lamp.range = 3.0f;
                lamp.intensity = 0.6f;
                frame.lights.push_back(lamp);
            }
        frame.cameras.push_back(CameraLookingAt({0, 7, -4}, {0, 0, 6}));
        return frame;
    }

    // The largest change from one camera position to the next along a slow walk.
    double LargestStep(RenderFrame frame) {
        Image previous = Draw(frame, 192, 108);
        double largest = 0.0;
        for (int step = 0; step < 12; ++step) {
            frame.cameras[0].position += glm::vec3(0.01f, 0.0f, 0.015f);
            Image now = Draw(frame, 192, 108);
            largest = std::max(largest, Compare(previous, now).mean);
            previous = std::move(now);
        }
        return largest;
    }
};

TEST_F(ManyLamps, SixteenInViewAllShine) {
    RenderFrame frame = Floor(4, 4);
    const Image all = Draw(frame, 192, 108);
    // Each lamp lights its own pool: taking any one away darkens the picture.
    for (std::size_t i = 0; i < frame.lights.size(); ++i) {
        RenderFrame without = frame;
        without.lights[i].intensity = 0.0f;
        EXPECT_GT(Compare(all, Draw(without, 192, 108)).mean, 0.05) << "lamp " << i;
    }
}

TEST_F(ManyLamps, NoneOfThemPopsAsTheCameraMoves) {
    // One step moves the picture by well under a pixel; a lamp switching off or on would
    // change a whole pool of it at once. 24 lamps put the floor over its limit of 16.
    for (int columns : {4, 6}) {
        const double largest = LargestStep(Floor(columns, 4));
        EXPECT_LT(largest, 1.0) << columns * 4 << " lamps";
    }
}

}  // namespace
}  // namespace engine::gl::testing
