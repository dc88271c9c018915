// Many lamps in view: none may pop as the camera moves. Walls keep a lamp's light in its room.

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

TEST_F(ManyLamps, DrawnByTilesTheFloorLooksTheSameToTheBit) {
    // Each part of the floor takes only the lamps that reach it; past the limit of 16, the
    // faded lamps stay as faded. At the size the game draws a software renderer's 3D image,
    // where a tile is big enough to be worth a draw of its own.
    for (int columns : {4, 6}) {
        RenderFrame frame = Floor(columns, 4);
        // At heights a little apart, so that the lamps past the limit are the highest.
        for (std::size_t i = 0; i < frame.lights.size(); ++i)
            frame.lights[i].position.y += 0.01f * static_cast<float>(i);
        renderer->SetLightTiles(false);
        const Image whole = Draw(frame, 640, 360);
        const int wholeDraws = renderer->stats().drawCalls;
        renderer->SetLightTiles(true);
        const Image tiled = Draw(frame, 640, 360);
        EXPECT_GT(renderer->stats().drawCalls, wholeDraws) << "the floor should be drawn by tiles";
        EXPECT_EQ(tiled.pixels, whole.pixels) << columns * 4 << " lamps";
    }
}

// A pale chest in the second of two rooms side by side, a bright lamp in the first, 1.5 m from
// it through the wall between them, and the eye in the second room.
class WallsAndLamps : public GpuTest {
  protected:
    RenderFrame Rooms() {
        Material paint;
        paint.baseColor = glm::vec4(0.8f, 0.8f, 0.8f, 1.0f);
        RenderFrame frame = PlainFrame();
        frame.items.push_back(Item(renderer->Primitive(PrimitiveShape::Box),
                                   renderer->CreateMaterial(paint), {4.6f, 0.5f, 2}, {1, 1, 1}));
        Light lamp;
        lamp.position = {2.6f, 1.5f, 2};
        lamp.range = 5.0f;
        lamp.intensity = 4.0f;
        frame.lights.push_back(lamp);
        frame.rooms = {{glm::mat4(1.0f), {0, 0, 0}, {3.9f, 3, 4}},
                       {glm::mat4(1.0f), {4.1f, 0, 0}, {8, 3, 4}}};
        // Looking down onto the chest's lid, which faces the lamp too.
        frame.cameras.push_back(CameraLookingAt({7.5f, 2.9f, 2}, {4.6f, 0.5f, 2}));
        return frame;
    }
    // Nothing else is in view.
    double Chest(const RenderFrame& frame) { return Brightness(Draw(frame), 0, 0, 160, 90); }
};

TEST_F(WallsAndLamps, ALampLightsThroughADoorwayButNotThroughAWall) {
    RenderFrame walled = Rooms();
    RenderFrame open = walled;
    // A doorway between the rooms, 1.2 m from the lamp.
    open.openings = {{glm::mat4(1.0f), {3.8f, 0, 1.5f}, {4.2f, 2.1f, 2.5f}}};
    RenderFrame noRooms = walled;
    noRooms.rooms.clear();
    const double lit = Chest(noRooms);
    EXPECT_GT(lit, 1.0) << "the lamp should light the chest where no walls are known";
    EXPECT_LT(Chest(walled), 0.05 * lit)
        << "the wall between the rooms should keep the lamp's light";
    EXPECT_NEAR(Chest(open), lit, 0.02 * lit) << "the doorway should let the lamp's light through";
}

}  // namespace
}  // namespace engine::gl::testing
