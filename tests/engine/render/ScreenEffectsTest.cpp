/*
 * Draws one glowing box on black with the blur and film effects switched on or off and compares
 * the resulting images. The tests start from the same scene, keep a reference image, then change
 * only the frame's effect settings and draw again, so a difference in the image comes from the
 * effect. The blur is judged by edge steepness and brightness, the film by how its image changes
 * with its time.
 */
#include "GpuTest.h"

namespace engine::gl::testing {
namespace {

class ScreenEffects : public GpuTest {
  protected:
    // A bright box on black: a sharp edge for the blur to soften.
    RenderFrame Scene() {
        RenderFrame frame = PlainFrame();
        frame.cameras.push_back(Camera{});
        frame.items.push_back(Item(renderer->Primitive(PrimitiveShape::Box),
                                   renderer->CreateMaterial(Glowing(glm::vec3(1.0f))), {0, 0, 4},
                                   glm::vec3(1)));
        return frame;
    }
    // How steep the box's left edge is along the middle row.
    static int EdgeSteepness(const Image& image) {
        // Starting from zero, only rises from left to right count: a step from 10 to 200 scores
        // 190, while the fall at the right edge is negative and is passed over.
        int steepest = 0;
        for (int x = 1; x < image.width; ++x)
            steepest = std::max(steepest, int(image.At(x, 45).x) - int(image.At(x - 1, 45).x));
        return steepest;
    }
};

TEST_F(ScreenEffects, EachChangesTheImageOnlyWhenEnabled) {
    const Image plain = Draw(Scene());
    struct Case {
        const char* name;
        void (*set)(RenderFrame&, bool enabled);
    };
    const Case cases[] = {
        {"blur",
         [](RenderFrame& f, bool on) {
             f.effects.blur.enabled = on;
             f.effects.blur.amount = 6.0f;
         }},
        {"film",
         [](RenderFrame& f, bool on) {
             f.effects.film.enabled = on;
             f.effects.film.intensity = 0.8f;
             f.effects.film.time = 3.0f;
         }},
    };
    for (const Case& c : cases) {
        RenderFrame frame = Scene();
        // The amounts are written even when the effect is off, so this shows that the switch alone
        // keeps the image unchanged.
        c.set(frame, false);
        EXPECT_EQ(Compare(plain, Draw(frame)).max, 0) << c.name << " off";
        c.set(frame, true);
        EXPECT_GT(Compare(plain, Draw(frame)).mean, 1.0) << c.name << " on";
    }
}

TEST_F(ScreenEffects, TheBlurSoftensEdgesAndFadesInFromNothing) {
    RenderFrame frame = Scene();
    const Image plain = Draw(frame);
    frame.effects.blur.enabled = true;
    frame.effects.blur.amount = 8.0f;
    const Image blurred = Draw(frame);
    EXPECT_LT(EdgeSteepness(blurred), EdgeSteepness(plain) / 2);
    // The box keeps its place: its middle is as bright as before.
    EXPECT_NEAR(Brightness(blurred, 78, 43, 4, 4), Brightness(plain, 78, 43, 4, 4), 4.0);

    // Still enabled, so one level of difference is tolerated here, where a disabled effect must
    // match exactly.
    frame.effects.blur.amount = 0.0f;
    EXPECT_LE(Compare(plain, Draw(frame)).max, 1);
    frame.effects.blur.amount = 0.05f;
    EXPECT_LT(Compare(plain, Draw(frame)).mean, Compare(plain, blurred).mean / 4);
}

TEST_F(ScreenEffects, TheFilmMovesWithTimeAndIsTheSameForTheSameTime) {
    RenderFrame frame = Scene();
    frame.effects.film.enabled = true;
    frame.effects.film.time = 1.0f;
    const Image first = Draw(frame);
    EXPECT_EQ(Compare(first, Draw(frame)).max, 0);
    frame.effects.film.time = 1.5f;
    EXPECT_GT(Compare(first, Draw(frame)).mean, 0.5);
}

}  // namespace
}  // namespace engine::gl::testing
