// The orbit viewer's camera under the mouse: drags turn it round its target and a flick carries
// on and dies away, the wheel and the pitch stop at their limits, and a click on the target plays
// its clip forward, then backward.

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include <glm/geometric.hpp>

#include "GameFixture.h"
#include "engine/anim/ClipPlayer.h"
#include "engine/input/InputSystem.h"
#include "game/viewer/MouseOrbit.h"

namespace game::test {
namespace {

// Feeds the input system raw mouse, wheel and touch events and reads the camera's pose and the
// figure's arm after the frames that handle them. The pivot is the figure's origin raised by the
// target offset, (0, 1, 0), which is also the middle of its collider. While the camera looks
// straight at it, the centre of the view therefore lies on the figure from every side. The
// pointer's last position is kept between events, since a motion event carries both the new
// position and the step to it.
class OrbitTest : public GameFixture {
  protected:
    void SetUp() override {
        GameFixture::SetUp();
        // A figure two metres tall whose arm rises in a second, and a camera a little above it.
        WriteScene("s", R"({
            "assets": {"AnimationClip": {"Raise": {"length": 1, "wrap": "once", "tracks": [
                {"path": "Arm", "property": "rotation", "keys": [[0, [0, 0, 0]], [1, [-80, 0, 0]]]}]}}},
            "objects": [
            {"name": "Figure", "components": [
                {"type": "BoxCollider", "center": [0, 1, 0], "size": [1, 2, 1]},
                {"type": "ClipPlayer", "clips": ["Raise"], "defaultClip": "Raise",
                 "playAutomatically": false}],
             "children": [{"name": "Arm", "position": [0, 1.5, 0]}]},
            {"name": "Eye", "rotation": [10, 0, 0], "components": [{"type": "Camera"},
                {"type": "MouseOrbit", "target": "/Figure", "targetOffset": [0, 1, 0],
                 "distance": 4, "distanceMin": 2, "distanceMax": 6, "zoomStep": 0.5,
                 "xSpeed": 0.3, "ySpeed": 0.3, "yMinLimit": -10, "yMaxLimit": 60,
                 "smoothTime": 4}]}
        ]})");
        Load("s");
        // The scene gives the camera no position of its own; these frames let it take its place 4
        // m from the pivot.
        Frames(2);
    }

    MouseOrbit& orbit() { return *Object("/Eye").GetComponent<MouseOrbit>(); }
    engine::InputSystem& input() { return runtime_->input(); }
    // All pointer motion has to go through here: the step is worked out from `mouse_`, and an
    // event fed past it would make the next step wrong.
    void MoveTo(glm::vec2 to) {
        input().Feed(engine::MouseMotionEvent{to, to - mouse_});
        mouse_ = to;
    }
    void Button(bool down) {
        input().Feed(engine::MouseButtonEvent{engine::MouseButton::Left, down});
    }
    // Press and release arrive within the same frame, so a click must count even when the button
    // is never seen held between frames.
    void ClickAt(glm::vec2 at) {
        MoveTo(at);
        Button(true);
        Button(false);
        Frames(1);
    }
    // How far the camera is from the point it orbits, and whether it looks straight at it.
    float Distance() {
        return glm::distance(Object("/Eye").transform().position(), glm::vec3(0, 1, 0));
    }
    float LooksAtPivot() {
        const engine::Transform& eye = Object("/Eye").transform();
        // The cosine of the angle between the view and the line to the pivot: 1 means dead on.
        return glm::dot(eye.forward(), glm::normalize(glm::vec3(0, 1, 0) - eye.position()));
    }
    float ArmPitch() {
        const float x = Object("/Figure/Arm").transform().localEulerAngles().x;
        // Brings an angle given as 0 to 360 to the signed form the clip's keys use: 280 becomes
        // -80.
        return x > 180.0f ? x - 360.0f : x;
    }

    static constexpr glm::vec2 kCentre{640, 360};
    glm::vec2 mouse_{0, 0};
};

TEST_F(OrbitTest, ADragTurnsItRoundTheTargetAndAFlickCarriesOnAndDiesAway) {
    EXPECT_NEAR(orbit().rotationXAxis, 10.0f, 1e-3f) << "it starts where the scene points it";
    EXPECT_NEAR(Distance(), 4.0f, 1e-4f);
    EXPECT_NEAR(LooksAtPivot(), 1.0f, 1e-5f);

    MoveTo({200, 600});
    Button(true);
    // The press gets a frame of its own, so the jump to the starting point is no part of the drag.
    Frames(1);
    // Five steps of 20 pixels at 0.3 degrees each: 6 degrees a frame, 30 in all.
    for (int i = 0; i < 5; ++i) {
        MoveTo(mouse_ + glm::vec2(20, 0));
        Frames(1);
    }
    EXPECT_NEAR(orbit().rotationYAxis, 30.0f, 1e-3f) << "0.3 degrees a pixel while held";

    // No still frame comes between the last step and the release, so the camera is let go at full
    // speed.
    Button(false);
    std::vector<float> steps;
    float last = orbit().rotationYAxis;
    for (int i = 0; i < 240; ++i) {
        Frames(1);
        steps.push_back(orbit().rotationYAxis - last);
        last = orbit().rotationYAxis;
        ASSERT_NEAR(Distance(), 4.0f, 1e-3f);
        ASSERT_NEAR(LooksAtPivot(), 1.0f, 1e-4f);
    }
    // Let go at 6 degrees a frame, it goes on turning, ever slower, then stops.
    EXPECT_NEAR(steps[0], 6.0f * std::exp(-4.0f / 60.0f), 0.5f);
    for (std::size_t i = 1; i < 60; ++i) ASSERT_LT(steps[i], steps[i - 1]) << i;
    EXPECT_EQ(steps.back(), 0.0f);
    // Exactly zero: fading alone would still leave e to the minus 16 of the speed after these four
    // seconds, so the rest has to be cut off.
    EXPECT_EQ(orbit().velocity, glm::vec2(0.0f));
    EXPECT_NEAR(orbit().rotationYAxis - 30.0f, 360.0f / 4.0f, 10.0f)
        << "a flick of 360 degrees a second dying by e every quarter second carries 90 degrees";
    EXPECT_TRUE(orbit().forward) << "a drag is no click";
}

TEST_F(OrbitTest, TheWheelAndThePitchStopAtTheirLimits) {
    struct Case {
        float notches;
        float distance;
    };
    // Each case goes on from the one before, starting at 4 m with half a metre a notch: 10 notches
    // would give -1 and stop at 2, one back gives 2.5, 100 back stop at 6, two forward give 5.
    for (const Case& c : {Case{10, 2}, Case{-1, 2.5f}, Case{-100, 6}, Case{2, 5}}) {
        input().Feed(engine::MouseWheelEvent{c.notches});
        Frames(1);
        EXPECT_FLOAT_EQ(orbit().distance, c.distance) << c.notches;
        EXPECT_NEAR(Distance(), c.distance, 1e-3f) << c.notches;
    }

    MoveTo({200, 100});
    Button(true);
    Frames(1);
    // 600 pixels are 180 degrees of pitch, far beyond the limit; the 700 back up are 210, enough
    // to reach the other one.
    MoveTo({200, 700});
    Frames(1);
    EXPECT_EQ(orbit().rotationXAxis, 60.0f) << "dragged down, no higher than 60 degrees";
    MoveTo({200, 0});
    Frames(1);
    MoveTo({200, 0});
    Frames(1);
    EXPECT_EQ(orbit().rotationXAxis, -10.0f);
    Button(false);
    Frames(30);
    EXPECT_EQ(orbit().rotationXAxis, -10.0f) << "no flick goes past the limit";
    EXPECT_NEAR(LooksAtPivot(), 1.0f, 1e-4f);
}

TEST_F(OrbitTest, AClickOnTheTargetPlaysItsClipForwardThenBackwardAndOtherPressesDoNot) {
    auto& player = *Object("/Figure").GetComponent<engine::ClipPlayer>();
    ClickAt(kCentre);
    EXPECT_TRUE(player.IsPlaying("Raise"));
    Seconds(1.1);
    EXPECT_NEAR(ArmPitch(), -80.0f, 0.01f);

    ClickAt(kCentre);
    // Half of a one-second clip run backward from -80. The arm moves about 1.3 degrees a frame, so
    // the 2 degrees allow for a frame's difference.
    Seconds(0.5);
    EXPECT_NEAR(ArmPitch(), -40.0f, 2.0f) << "half-way back";
    Seconds(0.6);
    EXPECT_NEAR(ArmPitch(), 0.0f, 0.01f);
    // Back to true after a full round, so the next click raises the arm again.
    EXPECT_TRUE(orbit().forward);

    ClickAt({40, 40});
    EXPECT_FALSE(player.IsPlaying()) << "a click on nothing plays nothing";

    // A press that moves away from its point is a drag; a hand's tremble is still a click.
    MoveTo(kCentre);
    Button(true);
    Frames(1);
    MoveTo(kCentre + glm::vec2(30, 0));
    Frames(1);
    Button(false);
    Frames(1);
    EXPECT_FALSE(player.IsPlaying());
    // The drag has turned the camera, but round the figure, so the centre is still a point on it.
    MoveTo(kCentre);
    Frames(30);
    MoveTo(kCentre);
    Button(true);
    Frames(1);
    // Just over two pixels, against the 30 of the drag above.
    MoveTo(kCentre + glm::vec2(2, 1));
    Button(false);
    Frames(1);
    EXPECT_TRUE(player.IsPlaying("Raise"));
}

TEST_F(OrbitTest, OnATouchScreenAFingerTurnsItAndATapOnTheTargetPlaysTheClip) {
    // Positions are fractions of the screen, not pixels. The id stays the same, so the phases
    // belong to one finger, and each phase is given its own frame.
    auto touch = [this](engine::TouchPhase phase, glm::vec2 fraction) {
        input().Feed(engine::TouchEvent{7, phase, fraction});
        Frames(1);
    };
    touch(engine::TouchPhase::Down, {0.2f, 0.8f});
    touch(engine::TouchPhase::Move, {0.2f + 40.0f / 1280, 0.8f});
    EXPECT_NEAR(orbit().rotationYAxis, 12.0f, 1e-3f) << "40 pixels at 0.3 degrees each";
    touch(engine::TouchPhase::Up, {0.2f + 40.0f / 1280, 0.8f});
    // Lets the flick left by the drag die away, so the tap starts with the camera at rest.
    Frames(240);

    auto& player = *Object("/Figure").GetComponent<engine::ClipPlayer>();
    EXPECT_FALSE(player.IsPlaying()) << "a drag is no tap";
    touch(engine::TouchPhase::Down, {0.5f, 0.5f});
    touch(engine::TouchPhase::Up, {0.5f, 0.5f});
    EXPECT_TRUE(player.IsPlaying("Raise"));
}

}  // namespace
}  // namespace game::test
