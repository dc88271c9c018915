// Sections: shared materials, layers and cameras, the counters, handles and meshes, fog, lamps.

#include "GpuTest.h"

#include "engine/core/Log.h"
#include "engine/render/gl/Primitives.h"

#include <glm/gtc/matrix_transform.hpp>

#include <functional>

namespace engine::gl::testing {
namespace {

// The same constant goes to Glowing for the material and to Display for the pixel expected on
// screen, so both sides of a comparison start from one value.
constexpr glm::vec3 kRed{1.0f, 0.05f, 0.05f};
constexpr glm::vec3 kGreen{0.05f, 1.0f, 0.05f};
constexpr glm::vec3 kBlue{0.05f, 0.05f, 1.0f};

// Supplies the box mesh and a one-camera frame that most tests here start from. The tests rely on
// the default camera sitting at the origin and looking along +z: a box at {0, 0, 5} covers the
// centre pixel (80, 45) of the 160 x 90 image, and one at z = -6 is behind it.
class RendererTest : public GpuTest {
  protected:
    MeshHandle Box() const { return renderer->Primitive(PrimitiveShape::Box); }
    RenderFrame FrameWithCamera() {
        RenderFrame frame = PlainFrame();
        frame.cameras.push_back(Camera{});
        return frame;
    }
};

// --- Shared materials ----------------------------------------------------------------------------

TEST_F(RendererTest, ChangingAMaterialChangesEveryItemDrawnWithIt) {
    const MaterialHandle shared = renderer->CreateMaterial(Glowing(kRed));
    const MaterialHandle other = renderer->CreateMaterial(Glowing(kBlue));
    RenderFrame frame = FrameWithCamera();
    // The two boxes sharing a material sit either side of the centre column, 80, and are sampled
    // at columns 60 and 100. The box with the other material stands between them.
    frame.items.push_back(Item(Box(), shared, {-1.5f, 0, 6}, glm::vec3(1)));
    frame.items.push_back(Item(Box(), shared, {1.5f, 0, 6}, glm::vec3(1)));
    frame.items.push_back(Item(Box(), other, {0, 0, 6}, glm::vec3(1)));
    const Image before = Draw(frame);
    EXPECT_TRUE(PixelNear(before, 60, 45, Display(kRed)));
    EXPECT_TRUE(PixelNear(before, 100, 45, Display(kRed)));

    // The frame holds handles rather than material values, so it is drawn again untouched and
    // still picks up the new colour through the old handle.
    ASSERT_TRUE(renderer->SetMaterial(shared, Glowing(kGreen)));
    const Image after = Draw(frame);
    EXPECT_TRUE(PixelNear(after, 60, 45, Display(kGreen)));
    EXPECT_TRUE(PixelNear(after, 100, 45, Display(kGreen)));
    // The middle box has its own material and must not follow the change.
    EXPECT_TRUE(PixelNear(after, 80, 45, Display(kBlue)));
}

// --- Layers and cameras --------------------------------------------------------------------------

TEST_F(RendererTest, ACameraDrawsOnlyTheLayersInItsMask) {
    const MaterialHandle red = renderer->CreateMaterial(Glowing(kRed));
    RenderFrame frame = FrameWithCamera();
    // The last argument puts the box on layer 5, which a camera shows when bit 5 of its culling
    // mask is set. The first mask has every bit but that one, the second has that bit alone.
    frame.items.push_back(Item(Box(), red, {0, 0, 5}, glm::vec3(1), 5));
    frame.cameras[0].cullingMask = ~(1u << 5);
    EXPECT_TRUE(PixelNear(Draw(frame), 80, 45, glm::vec3(0)));
    // A black pixel alone could also come from a box drawn and then lost; a count of zero shows it
    // was skipped before drawing.
    EXPECT_EQ(renderer->stats().drawCalls, 0);

    frame.cameras[0].cullingMask = 1u << 5;
    EXPECT_TRUE(PixelNear(Draw(frame), 80, 45, Display(kRed)));
    EXPECT_EQ(renderer->stats().drawCalls, 1);
}

TEST_F(RendererTest, AnOverlayCameraDrawsOverTheMainOne) {
    const MaterialHandle red = renderer->CreateMaterial(Glowing(kRed));
    const MaterialHandle green = renderer->CreateMaterial(Glowing(kGreen));
    RenderFrame frame = PlainFrame();
    // The overlay's box is farther away than the world's, and listed first: only the depth
    // order and the depth-only clear put it on top.
    Camera overlay;
    // Cameras are drawn in rising order of depth, so 1 puts this one after the main camera, which
    // keeps the default.
    overlay.depth = 1;
    overlay.clear = ClearMode::DepthOnly;
    // The two masks share no bit, so each box is drawn by one camera: the green one on layer 7 by
    // the overlay, the red one on layer 0 by the main camera.
    overlay.cullingMask = 1u << 7;
    Camera main;
    main.cullingMask = 1u << 0;
    frame.cameras = {overlay, main};
    frame.items.push_back(Item(Box(), red, {0, 0, 3}, glm::vec3(1), 0));
    frame.items.push_back(Item(Box(), green, {0, 0, 8}, glm::vec3(1), 7));
    EXPECT_TRUE(PixelNear(Draw(frame), 80, 45, Display(kGreen)));

    // With nothing cleared, the main camera's depth values remain, and the green box at z = 8
    // fails the depth test behind the red one at z = 3.
    frame.cameras[0].clear = ClearMode::None;
    EXPECT_TRUE(PixelNear(Draw(frame), 80, 45, Display(kRed)));

    // Drawn first instead, the overlay is wiped by the main camera's clear.
    frame.cameras[0].clear = ClearMode::DepthOnly;
    frame.cameras[0].depth = -1;
    EXPECT_TRUE(PixelNear(Draw(frame), 80, 45, Display(kRed)));
}

TEST_F(RendererTest, ACameraDrawsIntoItsViewportOnly) {
    const MaterialHandle red = renderer->CreateMaterial(Glowing(kRed));
    RenderFrame frame = FrameWithCamera();
    // Position and size are fractions of the image: starting at 0.5 and 0.5 wide, the viewport
    // covers columns 80 to 159, so its centre is column 120 rather than 80.
    frame.cameras[0].viewport = {0.5f, 0.0f, 0.5f, 1.0f};
    // A clear colour other than black shows where the clear stops: grey is expected inside the
    // viewport and black outside it.
    frame.cameras[0].clearColor = glm::vec3(0.2f);
    frame.items.push_back(Item(Box(), red, {0, 0, 5}, glm::vec3(1)));
    const Image image = Draw(frame);
    EXPECT_TRUE(PixelNear(image, 120, 45, Display(kRed)));  // The right half's centre
    EXPECT_TRUE(PixelNear(image, 150, 10, Display(glm::vec3(0.2f))));
    EXPECT_TRUE(PixelNear(image, 40, 45, glm::vec3(0)));  // Left alone, and black
}

// --- The counters --------------------------------------------------------------------------------

TEST_F(RendererTest, TheCountersCountWhatWasDrawn) {
    const MaterialHandle red = renderer->CreateMaterial(Glowing(kRed));
    RenderFrame frame = FrameWithCamera();
    for (float x : {-1.0f, 0.0f, 1.0f})
        frame.items.push_back(Item(Box(), red, {x, 0, 6}, glm::vec3(0.5f)));
    frame.items.push_back(Item(Box(), red, {0, 0, -6}, glm::vec3(1)));    // Behind the camera
    frame.items.push_back(Item(Box(), red, {0, 0, 6}, glm::vec3(1), 9));  // Layer not shown
    frame.cameras[0].cullingMask = ~(1u << 9);
    Draw(frame);
    // The box behind the camera and the one on the masked layer add nothing; the three left have
    // 12 triangles each.
    EXPECT_EQ(renderer->stats().drawCalls, 3);
    EXPECT_EQ(renderer->stats().triangles, 3 * 12);

    // The batch keeps the default shape, which is drawn as one streak triangle per particle.
    ParticleBatch rain;
    for (int i = 0; i < 10; ++i)
        rain.particles.push_back({{0.1f * i, 0, 4}, 0.01f, {0, -9, 0}, {1, 1, 1, 1}});
    ParticleBatch puffs;
    puffs.shape = ParticleShape::Puff;
    puffs.particles.push_back({{0, 0, 4}, 1.0f, {0, 0, 0}, {1, 1, 1, 0.5f}});
    puffs.particles.push_back({{0, 0, -40}, 1.0f, {0, 0, 0}, {1, 1, 1, 0.5f}});  // Out of view
    frame.particles = {rain, puffs};
    for (int i = 0; i < 5; ++i) {
        // The quads are 8 wide and start 10 apart, so none overlap, and being of one kind they can
        // share a draw call.
        OverlayQuad quad;
        quad.position = {10.0f * i, 0.0f};
        quad.size = {8.0f, 8.0f};
        frame.overlay.quads.push_back(quad);
    }
    frame.effects.film.enabled = true;
    Draw(frame);
    // Three boxes, one streak triangle each, one puff quad, the overlay in one batch, the film.
    EXPECT_EQ(renderer->stats().drawCalls, 3 + 1 + 1 + 1 + 1);
    // 36 for the boxes, 10 for the rain, 2 for the one puff in view, 10 for the five overlay quads
    // and 1 for the film make 59.
    EXPECT_EQ(renderer->stats().triangles, 3 * 12 + 10 + 2 + 5 * 2 + 1);
}

// A software renderer is handed the world a few draws at a time; where the hand-overs fall
// changes nothing drawn: not the depth laid down first, the lit surfaces tested against it, the
// see-through ones over them nor the rain.
TEST_F(RendererTest, AFrameHandedOverAfterEveryDrawLooksTheSameToTheBit) {
    Material paint;
    paint.baseColor = glm::vec4(0.7f, 0.6f, 0.5f, 1.0f);
    const MaterialHandle lit = renderer->CreateMaterial(paint);
    Material glass = paint;
    glass.baseColor.w = 0.4f;
    glass.blend = BlendMode::Alpha;
    const MaterialHandle seeThrough = renderer->CreateMaterial(glass);
    RenderFrame frame = FrameWithCamera();
    for (int i = 0; i < 6; ++i) {
        // The boxes step 0.6 sideways and 0.5 back but are 0.8 across, so neighbours overlap on
        // screen and a mistake in depth would show. The last, i = 5, stands at {1.5, 0.2, 7.5}.
        const glm::vec3 at{-1.5f + 0.6f * i, 0.2f * (i % 2), 5.0f + 0.5f * i};
        frame.items.push_back(Item(Box(), lit, at, glm::vec3(0.8f)));
        // Copying the lit item gives the depth-only one the same mesh and transform, so both lay
        // down matching depths.
        DrawItem depth = frame.items.back();
        depth.depthOnly = true;
        frame.items.push_back(depth);
    }
    // Nearer than the lit boxes, so it blends over what they have already drawn.
    frame.items.push_back(Item(Box(), seeThrough, {0, 0, 4}, glm::vec3(1.2f)));
    Light lamp;
    lamp.position = {0, 2, 4};
    lamp.range = 8.0f;
    lamp.intensity = 6.0f;
    frame.lights.push_back(lamp);
    ParticleBatch rain;
    for (int i = 0; i < 40; ++i)
        rain.particles.push_back(
            {{-1.0f + 0.05f * i, 0.5f, 3.5f}, 0.01f, {0, -9, 0}, {1, 1, 1, 1}});
    frame.particles = {rain};

    // The reference must be drawn before SetFlushEvery, whose setting stays with the renderer for
    // later draws.
    const Image once = Draw(frame);
    const int draws = renderer->stats().drawCalls;
    renderer->SetFlushEvery(1);
    const Image handedOver = Draw(frame);
    // Handing work over is not a draw of its own, so the count must not rise.
    EXPECT_EQ(renderer->stats().drawCalls, draws);
    // The bytes are compared without any tolerance, since the same draws in the same order should
    // give the same result.
    EXPECT_EQ(handedOver.pixels, once.pixels);
    // Two black images would also be equal; this rules them out.
    EXPECT_GT(Brightness(once, 0, 0, 160, 90), 1.0) << "something should be drawn";
}

// A paused game under a menu sends the same world frame after frame; at a reduced resolution the
// scene image already drawn is shown again, and a screen that hides everything draws no world.
TEST_F(RendererTest, AWorldAsItWasIsNotDrawnAgainAndOneHiddenIsNotDrawnAtAll) {
    // At a reduced scale the world goes to an image of its own and a resolve draw brings it to the
    // screen. That image is what can be shown again.
    renderer->SetResolutionScale(0.5f);
    const MaterialHandle red = renderer->CreateMaterial(Glowing(kRed));
    RenderFrame frame = FrameWithCamera();
    frame.items.push_back(Item(Box(), red, {0, 0, 5}, glm::vec3(1)));
    Light inView, behind;
    inView.position = {0, 1, 4};
    behind.position = {0, 0, -30};
    frame.lights = {inView, behind};
    Draw(frame);
    // The cost of a full redraw, resolve included, which the counts below are measured against.
    const int world = renderer->stats().drawCalls;
    ASSERT_GE(world, 2) << "the box and the resolve";

    struct Case {
        const char* change;
        std::function<void(RenderFrame&)> apply;
        bool drawn;
    };
    const Case cases[] = {
        {"nothing", [](RenderFrame&) {}, false},
        {"a lamp out of sight flickers", [](RenderFrame& f) { f.lights[1].intensity = 0.3f; },
         false},
        {"a lamp in sight flickers", [](RenderFrame& f) { f.lights[0].intensity = 0.3f; }, true},
        {"the box moves", [](RenderFrame& f) { f.items[0].world[3].x = 0.2f; }, true},
        {"the camera turns", [](RenderFrame& f) { f.cameras[0].position.x = 0.1f; }, true},
    };
    for (const Case& c : cases) {
        RenderFrame next = frame;
        c.apply(next);
        // Drawing the base frame first makes it the last world seen, so the next draw differs from
        // it by this case's change alone and not by the previous case's as well.
        Draw(frame);
        const Image image = Draw(next);
        // The one draw left when the world is reused is the resolve to the screen.
        EXPECT_EQ(renderer->stats().drawCalls, c.drawn ? world : 1) << c.change;
        // The moves of 0.2 and 0.1 are small against a box 1 wide, so the centre pixel stays red
        // whether the world was redrawn or reused.
        EXPECT_TRUE(PixelNear(image, 80, 45, Display(kRed))) << c.change;
    }

    // Under a note the world is blurred; the blur is made again only when the world or the
    // amount changes.
    frame.effects.blur.enabled = true;
    const Image blurred = Draw(frame);
    EXPECT_EQ(renderer->stats().drawCalls, world + 2) << "the two blur passes";
    EXPECT_EQ(Draw(frame).pixels, blurred.pixels);
    EXPECT_EQ(renderer->stats().drawCalls, 1) << "the blur kept";
    frame.effects.blur.amount = 200.0f;
    Draw(frame);
    // Two blur passes and the final draw to the screen; the world itself is not drawn.
    EXPECT_EQ(renderer->stats().drawCalls, 3) << "the same world blurred more";
    frame.items[0].world[3].x = 0.2f;
    EXPECT_NE(Draw(frame).pixels, blurred.pixels);
    EXPECT_EQ(renderer->stats().drawCalls, world + 2) << "a new world blurred";
    frame.effects.blur.enabled = false;
    // The last world drawn had the box at 0.2, so putting it back makes the world a changed one.
    // The see-through check at the end depends on that: with the box left where it was, the kept
    // image could be reused and the count would fall short.
    frame.items[0].world[3].x = 0.0f;

    OverlayQuad backdrop;
    // Covers the whole 160 x 90 image, and its alpha of 1 lets nothing through. Both are needed
    // for the world to be skipped.
    backdrop.size = {160, 90};
    backdrop.color = {0.1f, 0.2f, 0.3f, 1.0f};
    frame.overlay.quads = {backdrop};
    const Image hidden = Draw(frame);
    EXPECT_EQ(renderer->stats().drawCalls, 0) << "the backdrop is a clear";
    // Overlay colours reach the screen without going through Display: 0.1 * 255 = 25.5, 0.2 * 255
    // = 51 and 0.3 * 255 = 76.5.
    EXPECT_TRUE(PixelNear(hidden, 80, 45, glm::vec3(25.5f, 51.0f, 76.5f)));
    frame.overlay.quads[0].color.w = 0.9f;
    Draw(frame);
    // The extra draw is the backdrop, which now has to be blended as a quad instead of done as a
    // clear.
    EXPECT_EQ(renderer->stats().drawCalls, world + 1)
        << "seen through, the world is drawn under it";
}

// --- Handles and meshes --------------------------------------------------------------------------

TEST_F(RendererTest, ItemsWithMissingMeshesOrMaterialsAreSkippedAndCounted) {
    QuietLog quiet;
    const MaterialHandle red = renderer->CreateMaterial(Glowing(kRed));
    const MaterialHandle gone = renderer->CreateMaterial(Glowing(kGreen));
    renderer->DestroyMaterial(gone);
    const MeshHandle mesh = renderer->CreateMesh(MakePrimitive(PrimitiveShape::Sphere));
    renderer->DestroyMesh(mesh);
    // A new mesh may reuse the freed slot; the old handle must still find nothing.
    const MeshHandle reused = renderer->CreateMesh(MakePrimitive(PrimitiveShape::Box));
    // A handle to a destroyed material is refused by both calls rather than reaching whatever may
    // sit in its slot.
    EXPECT_FALSE(renderer->SetMaterial(gone, Glowing(kBlue)));
    EXPECT_EQ(renderer->FindMaterial(gone), nullptr);

    RenderFrame frame = FrameWithCamera();
    frame.items.push_back(Item(mesh, red, {0, 0, 5}, glm::vec3(1)));
    frame.items.push_back(Item(Box(), gone, {0, 0, 5}, glm::vec3(1)));
    frame.items.push_back(Item(MeshHandle{}, red, {0, 0, 5}, glm::vec3(1)));
    EXPECT_TRUE(PixelNear(Draw(frame), 80, 45, glm::vec3(0)));
    // One item for each way to fail: a destroyed mesh, a destroyed material and a handle that was
    // never given a mesh.
    EXPECT_EQ(renderer->stats().rejectedItems, 3);
    EXPECT_EQ(renderer->stats().drawCalls, 0);

    // The new mesh's own handle must work even if it took over the destroyed one's slot.
    frame.items = {Item(reused, red, {0, 0, 5}, glm::vec3(1))};
    EXPECT_TRUE(PixelNear(Draw(frame), 80, 45, Display(kRed)));
}

TEST_F(RendererTest, CustomMeshesAreDrawnAndUnsafeOnesRefused) {
    MeshData triangle;
    // The winding has to agree with the normal or the triangle is culled. From the first corner
    // the edges are (1, 2, 0) and (2, 0, 0), whose cross product is (0, 0, -4), pointing back at
    // the camera as the normals do.
    triangle.positions = {{-1, -1, 0}, {0, 1, 0}, {1, -1, 0}};
    triangle.normals.assign(3, {0, 0, -1});
    triangle.uvs.assign(3, {0, 0});
    triangle.indices = {0, 1, 2};
    const MeshHandle mesh = renderer->CreateMesh(triangle);
    ASSERT_TRUE(mesh.valid());
    RenderFrame frame = FrameWithCamera();
    frame.items.push_back({mesh, renderer->CreateMaterial(Glowing(kGreen)),
                           glm::translate(glm::mat4(1.0f), {0, 0, 5}), 0});
    EXPECT_TRUE(PixelNear(Draw(frame), 80, 45, Display(kGreen)));

    QuietLog quiet;
    // Three vertices allow indices 0 to 2, so 3 is one past the end and CreateMesh must return an
    // invalid handle.
    triangle.indices = {0, 1, 3};
    EXPECT_FALSE(renderer->CreateMesh(triangle).valid());
}

// --- Fog -----------------------------------------------------------------------------------------

TEST_F(RendererTest, FogSwallowsTheDistanceIntoTheBackground) {
    const glm::vec3 fogColor{0.02f, 0.03f, 0.06f};
    const MaterialHandle lamp = renderer->CreateMaterial(Glowing(glm::vec3(1.0f)));
    for (FogMode mode : {FogMode::ExponentialSquared, FogMode::Linear}) {
        RenderFrame frame = FrameWithCamera();
        frame.environment.fog = {mode, fogColor, 0.2f, 5.0f, 20.0f};
        // Clearing to the fog colour lets a fully fogged surface merge with the background.
        frame.cameras[0].clearColor = fogColor;
        frame.items.push_back(Item(Box(), lamp, {-2, 0, 40}, glm::vec3(6)));
        frame.items.push_back(Item(Box(), lamp, {1.0f, 0, 3}, glm::vec3(0.5f)));
        const Image image = Draw(frame);
        EXPECT_TRUE(PixelNear(image, 60, 45, Display(fogColor), 3.0f))
            << "far, fog mode " << int(mode);
        // The near box must stay at least 60 levels brighter than the fog, so a fog that swallows
        // everything fails here.
        EXPECT_GT(Brightness(image, 106, 44, 2, 2), Display(fogColor).x + 60.0f) << "near";
    }
}

// --- Lamps ---------------------------------------------------------------------------------------

class LampTest : public RendererTest {
  protected:
    // A grey wall 2 m in front of the camera, lit by one lamp.
    double WallBrightnessWith(const Light& light) {
        Material grey;
        grey.baseColor = glm::vec4(0.5f, 0.5f, 0.5f, 1.0f);
        // Without a highlight the brightness comes from the diffuse light alone.
        grey.specular = 0.0f;
        RenderFrame frame = FrameWithCamera();
        // The quad's normal is -z, so unrotated it faces the camera and any lamp placed between
        // the two.
        frame.items.push_back(Item(renderer->Primitive(PrimitiveShape::Quad),
                                   renderer->CreateMaterial(grey), {0, 0, 2}, glm::vec3(8)));
        frame.lights.push_back(light);
        // Reads the 20 x 20 pixels around the image centre. The tests compare the result with
        // exactly 0, so the frame must hold no light but the lamp under test.
        return Brightness(Draw(frame), 70, 35, 20, 20);
    }
};

TEST_F(LampTest, ALampLightsExactlyAsFarAsItsRange) {
    Light lamp;
    lamp.position = {0, 0, 0.5f};
    lamp.intensity = 2.0f;
    lamp.range = 1.45f;  // The wall's nearest point is 1.5 m away
    EXPECT_EQ(WallBrightnessWith(lamp), 0.0);
    // The lamp is 1.5 m from the wall, so a range of 1.6 m lights a circle of radius sqrt(1.6 *
    // 1.6 - 1.5 * 1.5), about 0.56 m, around the nearest point.
    lamp.range = 1.6f;
    const double justReaching = WallBrightnessWith(lamp);
    EXPECT_GT(justReaching, 0.0);
    lamp.range = 6.0f;
    // A longer range must also brighten the part already reached, as the light fades out towards
    // the end of its range.
    EXPECT_GT(WallBrightnessWith(lamp), justReaching + 20.0);
}

TEST_F(LampTest, ASpotLightsOnlyInsideItsCone) {
    Light spot;
    spot.type = LightType::Spot;
    spot.position = {0, 0, 0.5f};
    spot.intensity = 2.0f;
    spot.outerAngle = 40.0f;
    spot.innerAngle = 20.0f;
    // Pointing away from the wall leaves it outside the cone. Position, intensity and angles then
    // stay the same for the second reading, so the direction alone accounts for the difference.
    spot.direction = {0, 0, -1};
    EXPECT_EQ(WallBrightnessWith(spot), 0.0);
    spot.direction = {0, 0, 1};
    EXPECT_GT(WallBrightnessWith(spot), 20.0);
}

}  // namespace
}  // namespace engine::gl::testing
