// What the render components do without drawing: which renderers a camera sees, told to their
// objects as they come into and leave view, and particles brought up to speed when first drawn.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/render/FigureRenderer.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderScene.h"

namespace engine::test {
namespace {

// Writes down the visibility calls its object gets.
class Watcher : public Component {
  public:
    // Holds the calls in the order they came. The list grows until Heard() empties it or a test
    // reads it directly, so a call that came twice shows as two entries.
    std::vector<std::string> calls;

  protected:
    void OnBecameVisible() override { calls.emplace_back("visible"); }
    void OnBecameInvisible() override { calls.emplace_back("invisible"); }
};

// One world with a camera at the origin looking along +z and a box ten units ahead of it. The
// constructor already runs a frame, so every test begins with a "visible" waiting in the box's
// watcher; tests that are not about that first call drop it with Heard().
class Visibility : public ::testing::Test {
  protected:
    Visibility() {
        world_.AddSystem<RenderScene>(world_);
        camera_ = world_.CreateObject("Camera").AddComponent<Camera>();
        // The distances in the tests lean on this: objects at 10 to 20 are within reach, the box
        // at 80 is not.
        camera_->farClipPlane = 50.0f;
        GameObject& box = world_.CreateObject("Box");
        box.transform().SetPosition({0, 0, 10});
        box.AddComponent<MeshRenderer>();
        watcher_ = box.AddComponent<Watcher>();
        Frame();
    }
    // Runs both halves of a frame, so a visibility call made in either one is in the watcher when
    // this returns.
    void Frame() {
        world_.Step(1.0 / 60);
        world_.EndFrame();
    }
    // Copies the calls and clears them, so each expectation covers only what came since the last
    // one.
    std::vector<std::string> Heard() {
        std::vector<std::string> calls = watcher_->calls;
        watcher_->calls.clear();
        return calls;
    }
    GameObject& box() { return watcher_->gameObject(); }

    // Declared before the two references, so it is destroyed after them.
    World world_{1};
    Ref<Camera> camera_;
    Ref<Watcher> watcher_;
};

using Calls = std::vector<std::string>;

TEST_F(Visibility, ARendererHearsOnceWhenItComesIntoViewAndOnceWhenItLeaves) {
    EXPECT_EQ(Heard(), Calls{"visible"});
    Frame();
    EXPECT_EQ(Heard(), Calls{}) << "nothing while it stays in view";

    // Half a turn about y puts the box behind the camera. Two frames follow, so a call repeated
    // while the box stays out of view would show as a second entry.
    camera_->transform().SetEulerAngles({0, 180, 0});
    Frame();
    Frame();
    EXPECT_EQ(Heard(), Calls{"invisible"});
    camera_->transform().SetEulerAngles({0, 0, 0});
    Frame();
    EXPECT_EQ(Heard(), Calls{"visible"});
}

// Each case hides the box in one way and then brings it back. They share one world and run in
// turn, so every show must undo its hide, or the next case would begin with the box hidden and
// hear no "invisible".
TEST_F(Visibility, OnlyAnEnabledCameraThatDrawsTheLayerAndReachesItSees) {
    Heard();
    struct Case {
        const char* name;
        void (*hide)(Camera&, GameObject&);
        void (*show)(Camera&, GameObject&);
    };
    const Case cases[] = {
        {"camera switched off", [](Camera& c, GameObject&) { c.SetEnabled(false); },
         [](Camera& c, GameObject&) { c.SetEnabled(true); }},
        {"beyond the far clip plane",
         [](Camera&, GameObject& b) {
             b.transform().SetPosition({0, 0, 80});
         },
         [](Camera&, GameObject& b) {
             b.transform().SetPosition({0, 0, 10});
         }},
        {"layer not drawn", [](Camera& c, GameObject&) { c.cullingMask = ~(1 << 8); },
         [](Camera& c, GameObject&) { c.cullingMask = -1; }},
    };
    // Layer 8 is the bit that ~(1 << 8) clears, while a mask of -1 has all bits set. On another
    // layer the third case would hide nothing.
    box().SetLayer(8);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.hide(*camera_, box());
        Frame();
        EXPECT_EQ(Heard(), Calls{"invisible"});
        EXPECT_FALSE(box().GetComponent<MeshRenderer>()->IsVisible());
        c.show(*camera_, box());
        Frame();
        EXPECT_EQ(Heard(), Calls{"visible"});
    }

    // A second camera that sees it is enough.
    GameObject& other = world_.CreateObject("Other camera");
    // The new camera arrives in the same frame in which the first is switched off, so there is no
    // frame without a camera on the box, and neither call is made.
    other.AddComponent<Camera>();
    camera_->SetEnabled(false);
    Frame();
    EXPECT_EQ(Heard(), Calls{});
}

TEST_F(Visibility, AFigureIsSeenAsOneAndCanDrawAllItsPartsWithOneMaterial) {
    Heard();
    GameObject& ghost = world_.CreateObject("Ghost");
    ghost.transform().SetPosition({-3, 0, 10});
    auto* figure = ghost.AddComponent<FigureRenderer>();
    // The ghost has no mesh of its own. What this watcher hears comes through the figure from the
    // meshes on the child objects.
    auto* watcher = ghost.AddComponent<Watcher>();
    auto skin = std::make_shared<Material>(), hair = std::make_shared<Material>();
    auto fade = std::make_shared<Material>();
    GameObject& head = world_.CreateObject("Head", &ghost);
    auto* face = head.AddComponent<MeshRenderer>();
    face->material = skin;
    // The hair hangs under the head, not directly under the ghost, so the figure has to reach
    // parts further down, and moving the head takes the hair along.
    GameObject& locks = world_.CreateObject("Hair", &head);
    auto* strands = locks.AddComponent<MeshRenderer>();
    strands->material = hair;
    Frame();
    EXPECT_EQ(watcher->calls, Calls{"visible"}) << "the figure hears it, as one";
    EXPECT_EQ(face->DrawnMaterial(), skin.get());
    EXPECT_EQ(strands->DrawnMaterial(), hair.get());

    // No frame runs before the checks: the figure's material wins over the parts' own as soon as
    // it is set, since DrawnMaterial() answers at the time of asking.
    figure->material = fade;
    EXPECT_EQ(face->DrawnMaterial(), fade.get());
    EXPECT_EQ(strands->DrawnMaterial(), fade.get());

    // The parts move out of view while the figure's own object stays where it was.
    head.transform().SetLocalPosition({0, 0, -40});
    // The ghost stands at z 10, so a local z of -40 puts the head at -30, behind the camera. The
    // ghost itself is still in front of it, so judging by the figure's own position would miss the
    // change.
    Frame();
    EXPECT_EQ(watcher->calls, (Calls{"visible", "invisible"}));
    head.transform().SetLocalPosition({0, 0, 0});
    // The head is back in place before the same frame, so a figure still judged while switched off
    // would add a second "visible".
    figure->SetEnabled(false);
    Frame();
    EXPECT_FALSE(face->Drawn());
    EXPECT_FALSE(strands->Drawn());
    EXPECT_EQ(watcher->calls, (Calls{"visible", "invisible"})) << "switched off, it is not seen";
}

// Whatever moves the frustum or the renderer is seen the frame it happens, however long both had
// stood still before.
TEST_F(Visibility, EveryChangeToTheViewOrTheRendererIsSeenAtOnce) {
    // Off to the side on purpose: straight ahead, neither the narrower field of view nor the
    // upright screen would hide it. With a vertical angle of 60 degrees on 1280 by 720 the view
    // reaches about 10 units sideways at this depth; at 20 degrees, or on 720 by 1280, only about
    // 3.
    box().transform().SetPosition({5, 0, 10});  // 27 degrees right of the view's axis
    Frame();
    Heard();
    struct Case {
        const char* name;
        void (*hide)(World&, Camera&, GameObject&);
        void (*show)(World&, Camera&, GameObject&);
    };
    const Case cases[] = {
        {"camera stepped past it",
         [](World&, Camera& c, GameObject&) {
             c.transform().SetPosition({0, 0, 20});
         },
         [](World&, Camera& c, GameObject&) {
             c.transform().SetPosition({0, 0, 0});
         }},
        {"narrower field of view", [](World&, Camera& c, GameObject&) { c.fieldOfView = 20; },
         [](World&, Camera& c, GameObject&) { c.fieldOfView = 60; }},
        {"far clip plane drawn in", [](World&, Camera& c, GameObject&) { c.farClipPlane = 8; },
         [](World&, Camera& c, GameObject&) { c.farClipPlane = 50; }},
        {"screen turned upright",
         [](World& w, Camera&, GameObject&) {
             w.GetSystem<RenderScene>()->SetScreenSize(720, 1280);
         },
         [](World& w, Camera&, GameObject&) {
             w.GetSystem<RenderScene>()->SetScreenSize(1280, 720);
         }},
        {"renderer moved to a layer not drawn",
         [](World&, Camera& c, GameObject& b) {
             // Showing the box again only moves it back to layer 0. Bit 9 stays cleared in the
             // mask, which does not matter to the case after this one.
             c.cullingMask = ~(1 << 9);
             b.SetLayer(9);
         },
         [](World&, Camera&, GameObject& b) { b.SetLayer(0); }},
        {"its parent moved it away",
         [](World& w, Camera&, GameObject& b) {
             // The cart is made at the origin, so taking it as parent leaves the box in place;
             // moving the cart to z -30 carries the box to -20, behind the camera. The box keeps
             // this parent, so a case added after this one starts with it.
             b.SetParent(&w.CreateObject("Cart"));
             b.parent()->transform().SetPosition({0, 0, -30});
         },
         [](World&, Camera&, GameObject& b) {
             b.parent()->transform().SetPosition({0, 0, 0});
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Still frames first, so that a result kept while nothing moved would be in use when the
        // change comes. A call made during them would show up as an extra entry below.
        for (int i = 0; i < 3; ++i) Frame();
        c.hide(world_, *camera_, box());
        Frame();
        EXPECT_EQ(Heard(), Calls{"invisible"});
        c.show(world_, *camera_, box());
        Frame();
        EXPECT_EQ(Heard(), Calls{"visible"});
    }
}

// Turns the camera away the moment its object comes into view.
class LookAway : public Component {
  public:
    // Must be set before the first frame in which the object is in view, as the call below uses it
    // unchecked.
    Ref<Camera> camera;

  protected:
    void OnBecameVisible() override { camera->transform().SetEulerAngles({0, 180, 0}); }
};

TEST_F(Visibility, RenderersAfterAVisibilityCallAreJudgedByWhatItDidToTheCameras) {
    GameObject& first = world_.CreateObject("First");
    first.transform().SetPosition({0, 0, 12});
    first.AddComponent<MeshRenderer>();
    first.AddComponent<LookAway>()->camera = camera_;
    // Made after First, and the test relies on the renderers being judged in that order. At z 14
    // it would be in view if the camera had not turned.
    GameObject& second = world_.CreateObject("Second");
    second.transform().SetPosition({0, 0, 14});
    second.AddComponent<MeshRenderer>();
    auto* secondWatcher = second.AddComponent<Watcher>();
    Frame();
    // The answer from its own turn stands, though the camera faces away by the end of the frame.
    EXPECT_TRUE(first.GetComponent<MeshRenderer>()->IsVisible());
    EXPECT_FALSE(second.GetComponent<MeshRenderer>()->IsVisible())
        << "the camera had turned away before the second renderer's turn";
    EXPECT_EQ(secondWatcher->calls, Calls{});
}

// Only objects that listen are followed each frame; any renderer still answers when asked, and a
// listener that comes or goes later is heard from or forgotten.
TEST_F(Visibility, ARendererNobodyListensToAnswersWhenAskedAndALateListenerHearsOfIt) {
    Heard();
    GameObject& crate = world_.CreateObject("Crate");
    crate.transform().SetPosition({0, 0, 20});
    auto* renderer = crate.AddComponent<MeshRenderer>();
    Frame();
    EXPECT_TRUE(renderer->IsVisible());
    camera_->transform().SetEulerAngles({0, 180, 0});
    Frame();
    EXPECT_FALSE(renderer->IsVisible());
    camera_->transform().SetEulerAngles({0, 0, 0});
    Frame();

    // Nothing about the view changes here. The crate has been in view since the frame before, and
    // the newcomer must still be told.
    auto* late = crate.AddComponent<Watcher>();
    Frame();
    EXPECT_EQ(late->calls, Calls{"visible"}) << "a listener that arrives in view hears of it";
    EXPECT_TRUE(renderer->IsVisible());

    world_.Destroy(*late);
    Frame();
    // The turns above left an "invisible" and a "visible" with the box's watcher; dropping them
    // leaves only the last turn to be checked.
    Heard();
    camera_->transform().SetEulerAngles({0, 180, 0});
    Frame();
    EXPECT_FALSE(renderer->IsVisible()) << "the renderer no longer followed still answers";
    EXPECT_EQ(Heard(), Calls{"invisible"}) << "the box's own listener is still followed";
}

TEST(Particles, ALoopingSystemIsFullOnItsFirstDrawnFrameAndABurstStartsEmpty) {
    World world{1};
    world.AddSystem<RenderScene>(world);
    // Both systems differ only in looping. Particles live 1.25 seconds on average, so 1000 a
    // second keeps about 1250 alive, far below the limit of 5000.
    auto make = [&](const char* name, bool looping) {
        GameObject& o = world.CreateObject(name);
        o.transform().SetPosition({0, 14, 0});
        auto* p = o.AddComponent<ParticleSystem>();
        p->rateOverTime = 1000;
        p->maxParticles = 5000;
        p->lifetime = {1.0f, 1.5f};
        p->velocity = {0, -10, 0};
        p->looping = looping;
        return p;
    };
    ParticleSystem& rain = *make("Rain", true);
    ParticleSystem& burst = *make("Burst", false);
    // The world has no camera and nothing is drawn, so half a second of frames must leave the
    // systems untouched.
    for (int i = 0; i < 30; ++i) {
        world.Step(1.0 / 60);
        world.EndFrame();
    }
    EXPECT_EQ(rain.particleCount(), 0u) << "nothing is simulated where nothing draws";

    rain.Simulate(1.0f / 60);
    burst.Simulate(1.0f / 60);
    // As many drops as a second and a quarter of falling leaves alive, from the emitter down.
    EXPECT_GT(rain.particleCount(), 1000u);
    EXPECT_LT(rain.particleCount(), 1500u);
    gl::ParticleBatch batch;
    rain.Fill(batch);
    float lowest = 14.0f;
    // At 10 units a second, falling 9 takes 0.9 seconds, less than the shortest life of 1 second,
    // so a full system has drops below that height.
    for (const auto& p : batch.particles) lowest = std::min(lowest, p.position.y);
    EXPECT_LT(lowest, 14.0f - 9.0f) << "some have fallen most of the way";
    // A sixtieth of a second at 1000 a second gives 16.7 particles, hence at most 17.
    EXPECT_LE(burst.particleCount(), 17u) << "a burst is not run ahead";

    const std::size_t full = rain.particleCount();
    // One more step adds about 17 drops and ends about as many; 40 leaves room for the random
    // lifetimes.
    rain.Simulate(1.0f / 60);
    EXPECT_NEAR(static_cast<double>(rain.particleCount()), static_cast<double>(full), 40.0)
        << "and only once";
}

}  // namespace
}  // namespace engine::test
