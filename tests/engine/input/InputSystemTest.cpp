// The input system: what a frame latches from the events fed before it, the move and look axes
// from every device, the actions and their bindings, and the on-screen touch controls.

#include <gtest/gtest.h>

#include <memory>

#include "engine/core/World.h"
#include "engine/input/InputModule.h"
#include "engine/input/InputSystem.h"
#include "engine/input/TouchButton.h"
#include "engine/input/TouchLookArea.h"
#include "engine/input/TouchOnly.h"
#include "engine/input/TouchStick.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"

namespace engine::test {
namespace {

constexpr double kFrame = 1.0 / 60;

// Feeds engine events straight into the input system and reads the result after a frame. No UI
// system is installed here, so touches go straight to the on-screen controls.
class InputSystemTest : public ::testing::Test {
  protected:
    InputSystemTest() { RegisterInputTypes(); }

    // Events fed before Step are what this frame latches; tests therefore feed first, call Frame,
    // then check.
    void Frame() {
        world_.Step(kFrame);
        world_.EndFrame();
    }
    // The type is written engine::Key because the method has the same name. In the tests Key::F3
    // still finds the enum, since lookup before :: skips functions.
    void Key(engine::Key key, bool down) { input_.Feed(KeyEvent{key, down}); }

    // A control on a canvas laid out one unit to the pixel on the 1280 x 720 screen, at a
    // rectangle given in fractions of the screen: left, top, width, height.
    template <class T>
    T& AddControl(glm::vec4 area) {
        // The first control creates the canvas and later ones share it, which lets a later control
        // lie on top of an earlier one.
        if (!canvas_) {
            GameObject& o = world_.CreateObject("Canvas");
            o.AddComponent<Canvas>()->referenceResolution = {1280, 720};
            canvas_ = &o;
        }
        GameObject& o = world_.CreateObject("Control", canvas_.get());
        auto* rect = o.AddComponent<RectTransform>();
        // Anchors and pivot sit at the parent's top-left corner, where y is 1 because the
        // interface's y points up. Hence the minus sign below: {0.25, 0.25, 0.5, 0.5} becomes
        // position (320, -180) and size (640, 360).
        rect->anchorMin = rect->anchorMax = rect->pivot = {0, 1};
        rect->anchoredPosition = glm::vec2(area.x, -area.y) * kScreen;
        rect->sizeDelta = glm::vec2(area.z, area.w) * kScreen;
        return *o.AddComponent<T>();
    }
    // Positions are fractions of the screen measured from its top-left corner, like the areas
    // given to AddControl.
    void Touch(std::int64_t finger, TouchPhase phase, glm::vec2 at) {
        input_.Feed(TouchEvent{finger, phase, at});
    }

    static constexpr glm::vec2 kScreen{1280, 720};

    World world_{1};
    InputSystem& input_ = InstallInput(world_);
    Ref<GameObject> canvas_;
};

TEST_F(InputSystemTest, KeysTakeEffectWhenTheNextFrameStartsAndAQuickTapIsNotLost) {
    Key(Key::F3, true);
    // Feeding only queues the event; the held state changes when the next frame starts.
    EXPECT_FALSE(input_.IsKeyHeld(Key::F3));
    Frame();
    EXPECT_TRUE(input_.IsKeyHeld(Key::F3));
    EXPECT_TRUE(input_.WasKeyPressed(Key::F3));

    // A repeat of a held key is no new press.
    Key(Key::F3, true);
    Frame();
    EXPECT_TRUE(input_.IsKeyHeld(Key::F3));
    EXPECT_FALSE(input_.WasKeyPressed(Key::F3));

    Key(Key::F3, false);
    Frame();
    EXPECT_FALSE(input_.IsKeyHeld(Key::F3));
    EXPECT_TRUE(input_.WasKeyReleased(Key::F3));

    // Down and up again between two frames.
    Key(Key::F4, true);
    Key(Key::F4, false);
    Frame();
    EXPECT_TRUE(input_.WasKeyPressed(Key::F4));
    // The tap counts as pressed although the key is already up when the frame latches it, so a
    // press cannot be derived from the held state alone.
    EXPECT_FALSE(input_.IsKeyHeld(Key::F4));
    Frame();
    EXPECT_FALSE(input_.WasKeyPressed(Key::F4));
}

TEST_F(InputSystemTest, AClickBetweenTwoFramesAndTheWheelCountInTheNextFrameOnly) {
    input_.Feed(MouseButtonEvent{MouseButton::Left, true});
    input_.Feed(MouseButtonEvent{MouseButton::Left, false});
    input_.Feed(MouseWheelEvent{1.0f});
    input_.Feed(MouseWheelEvent{0.5f});
    Frame();
    EXPECT_TRUE(input_.WasMouseButtonPressed(MouseButton::Left));
    EXPECT_TRUE(input_.WasMouseButtonReleased(MouseButton::Left));
    EXPECT_FALSE(input_.IsMouseButtonHeld(MouseButton::Left));
    // Wheel events within one frame add up: 1.0 + 0.5. The next frame starts from zero again.
    EXPECT_FLOAT_EQ(input_.mouseWheel(), 1.5f);
    Frame();
    EXPECT_FALSE(input_.WasMouseButtonPressed(MouseButton::Left));
    EXPECT_FALSE(input_.WasMouseButtonReleased(MouseButton::Left));
    EXPECT_FLOAT_EQ(input_.mouseWheel(), 0.0f);
}

TEST_F(InputSystemTest, MoveComesFromKeysTheLeftStickAndTheTouchStickAndIsNeverLongerThanOne) {
    Key(Key::W, true);
    Key(Key::D, true);
    Frame();
    // W and D together give (1, 1), of length 1.414, which is cut to length 1: 0.7071 on each
    // axis.
    EXPECT_NEAR(input_.move().x, 0.7071f, 1e-3f);
    EXPECT_NEAR(input_.move().y, 0.7071f, 1e-3f);
    Key(Key::W, false);
    Key(Key::D, false);

    struct Case {
        float x, y;
        glm::vec2 move;
    };
    // Dead zone 0.15: less reads nothing, the rest is scaled up to reach 1.
    for (const Case& c :
         {Case{0.1f, 0.0f, {0, 0}}, Case{0.0f, 1.0f, {0, 1}}, Case{0.575f, 0.0f, {0.5f, 0}},
          Case{-1.0f, -1.0f, {-0.7071f, -0.7071f}}}) {
        input_.Feed(GamepadAxisEvent{GamepadAxis::LeftX, c.x});
        input_.Feed(GamepadAxisEvent{GamepadAxis::LeftY, c.y});
        Frame();
        EXPECT_NEAR(input_.move().x, c.move.x, 1e-3f) << c.x << ", " << c.y;
        EXPECT_NEAR(input_.move().y, c.move.y, 1e-3f) << c.x << ", " << c.y;
    }
    // An axis keeps its last value until another event changes it, so the stick has to be centred
    // before the touch stick is measured alone.
    input_.Feed(GamepadAxisEvent{GamepadAxis::LeftX, 0});
    input_.Feed(GamepadAxisEvent{GamepadAxis::LeftY, 0});

    // The touch stick: 72 units, here pixels, is full speed; up the screen is forward.
    auto& stick = AddControl<TouchStick>({0, 0.5f, 0.5f, 0.5f});
    stick.radius = 72;
    Touch(1, TouchPhase::Down, {0.2f, 0.8f});
    // From 0.8 to 0.75 of 720 pixels is 36 pixels upwards, half of the radius of 72. The origin is
    // where the finger went down, (256, 576), not the middle of the control.
    Touch(1, TouchPhase::Move, {0.2f, 0.75f});
    Frame();
    EXPECT_NEAR(stick.value().y, 0.5f, 1e-3f);
    EXPECT_EQ(stick.origin(), glm::vec2(256, 576));
    Key(Key::S, true);
    Key(Key::D, true);
    Frame();
    // Back on the keys and half forward on the stick, right on the keys: (1, -0.5), cut to 1.
    EXPECT_NEAR(input_.move().x, 0.8944f, 1e-3f);
    EXPECT_NEAR(input_.move().y, -0.4472f, 1e-3f);
    Touch(1, TouchPhase::Up, {0.2f, 0.75f});
    Frame();
    EXPECT_EQ(stick.value(), glm::vec2(0.0f));
}

TEST_F(InputSystemTest, LookTurnsByTheMouseTheRightStickAndTouchDragsTimesTheSensitivity) {
    input_.SetLookSensitivity(2.0f);
    input_.Feed(MouseMotionEvent{{100, 100}, {10, -5}});
    input_.Feed(MouseMotionEvent{{110, 95}, {5, 0}});
    Frame();
    // Both motions of the frame are summed, 10 + 5 = 15 pixels, then scaled by 0.1 per pixel and
    // the sensitivity of 2, giving 3. The position is simply the latest one.
    EXPECT_NEAR(input_.look().x, 15 * 0.1f * 2, 1e-4f);
    EXPECT_NEAR(input_.look().y, -5 * 0.1f * 2, 1e-4f);
    EXPECT_EQ(input_.mousePosition(), glm::vec2(110, 95));
    Frame();
    EXPECT_EQ(input_.look(), glm::vec2(0.0f)) << "motion is of one frame only";

    // Pushed fully up and right for one frame: up turns the view up, which is y negative.
    input_.Feed(GamepadAxisEvent{GamepadAxis::RightX, 1});
    input_.Feed(GamepadAxisEvent{GamepadAxis::RightY, 1});
    Frame();
    // A stick turns at a rate, so the frame time counts: 150 / 60 = 2.5, times the sensitivity is
    // 5, and each axis of the diagonal cut to length 1 gets 0.7071 of that, about 3.54.
    const float turn = 150.0f * static_cast<float>(kFrame) * 2 * 0.7071f;
    EXPECT_NEAR(input_.look().x, turn, 1e-3f);
    EXPECT_NEAR(input_.look().y, -turn, 1e-3f);
    // A stick left pushed would go on turning the view and spoil the touch sums below.
    input_.Feed(GamepadAxisEvent{GamepadAxis::RightX, 0});
    input_.Feed(GamepadAxisEvent{GamepadAxis::RightY, 0});

    // A drag on the look area, and none off it.
    AddControl<TouchLookArea>({0.5f, 0, 0.5f, 1});
    Touch(4, TouchPhase::Down, {0.7f, 0.5f});
    Touch(4, TouchPhase::Move, {0.71f, 0.5f});
    Touch(5, TouchPhase::Down, {0.1f, 0.5f});
    Touch(5, TouchPhase::Move, {0.3f, 0.5f});
    Frame();
    // Finger 4 moves 0.01 of 1280, which is 12.8 pixels, at 0.25 per pixel and sensitivity 2: 6.4.
    // Finger 5 starts left of the area and adds nothing, yet is still counted among the touches.
    EXPECT_NEAR(input_.look().x, 12.8f * 0.25f * 2, 1e-2f);
    EXPECT_EQ(input_.touches().size(), 2u);

    // Controls on a canvas that is switched off take no touches.
    canvas_->GetComponent<Canvas>()->SetEnabled(false);
    Touch(6, TouchPhase::Down, {0.8f, 0.5f});
    Touch(6, TouchPhase::Move, {0.9f, 0.5f});
    Frame();
    EXPECT_EQ(input_.look().x, 0.0f);
}

TEST_F(InputSystemTest, EveryBindingOfAnActionHoldsItAndPressesItOnTheFirstFrameOnly) {
    struct Case {
        const char* what;
        InputAction action;
        InputEvent down, up;
    };
    const Case cases[] = {
        {"E", InputAction::Interact, KeyEvent{Key::E, true}, KeyEvent{Key::E, false}},
        {"pad South", InputAction::Interact, GamepadButtonEvent{GamepadButton::South, true},
         GamepadButtonEvent{GamepadButton::South, false}},
        {"Space", InputAction::Eyes, KeyEvent{Key::Space, true}, KeyEvent{Key::Space, false}},
        {"right mouse", InputAction::Eyes, MouseButtonEvent{MouseButton::Right, true},
         MouseButtonEvent{MouseButton::Right, false}},
        {"left trigger", InputAction::Eyes, GamepadAxisEvent{GamepadAxis::LeftTrigger, 0.8f},
         GamepadAxisEvent{GamepadAxis::LeftTrigger, 0.2f}},
        {"Escape", InputAction::Pause, KeyEvent{Key::Escape, true}, KeyEvent{Key::Escape, false}},
        {"pad Start", InputAction::Pause, GamepadButtonEvent{GamepadButton::Start, true},
         GamepadButtonEvent{GamepadButton::Start, false}},
        {"touch button", InputAction::Pause, TouchEvent{9, TouchPhase::Down, {0.95f, 0.05f}},
         TouchEvent{9, TouchPhase::Up, {0.95f, 0.05f}}},
        {"left Shift", InputAction::Run, KeyEvent{Key::LeftShift, true},
         KeyEvent{Key::LeftShift, false}},
        {"right Shift", InputAction::Run, KeyEvent{Key::RightShift, true},
         KeyEvent{Key::RightShift, false}},
    };
    // Covers the top-right corner, 128 by 72 pixels; the touch case at (0.95, 0.05) lands in its
    // middle.
    AddControl<TouchButton>({0.9f, 0, 0.1f, 0.1f}).action = InputAction::Pause;
    // Each case ends released, so the next starts with nothing held. The left trigger is let go at
    // 0.2 rather than 0, as a partly returned trigger must no longer hold the action.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        input_.Feed(c.down);
        Frame();
        EXPECT_TRUE(input_.IsHeld(c.action));
        EXPECT_TRUE(input_.WasPressed(c.action));
        Frame();
        EXPECT_TRUE(input_.IsHeld(c.action));
        EXPECT_FALSE(input_.WasPressed(c.action));
        input_.Feed(c.up);
        Frame();
        EXPECT_FALSE(input_.IsHeld(c.action));
        // Catches a binding that drives a second action as well, or an action left held by an
        // earlier case.
        for (InputAction other :
             {InputAction::Interact, InputAction::Eyes, InputAction::Pause, InputAction::Run}) {
            if (other != c.action) {
                EXPECT_FALSE(input_.IsHeld(other));
            }
        }
    }
}

TEST_F(InputSystemTest, TheDeviceUsedLastIsTheOneItNamesAndTheFirstTouchShowsTheTouchControls) {
    GameObject& ring = world_.CreateObject("Ring");
    auto* group = ring.AddComponent<CanvasGroup>();
    ring.AddComponent<TouchOnly>();
    // Runs once before any event, so the checks below see the starting state: keyboard and mouse,
    // with the touch controls hidden.
    Frame();
    EXPECT_EQ(input_.lastDevice(), InputDevice::KeyboardMouse);
    EXPECT_FLOAT_EQ(group->alpha, 0.0f);
    EXPECT_FALSE(group->blocksRaycasts) << "presses pass through a control nobody can see";

    struct Case {
        const char* what;
        InputEvent event;
        InputDevice device;
    };
    const Case cases[] = {
        {"a stick pushed", GamepadAxisEvent{GamepadAxis::LeftX, 0.5f}, InputDevice::Gamepad},
        {"the mouse moved", MouseMotionEvent{{10, 10}, {3, 0}}, InputDevice::KeyboardMouse},
        {"a pad button", GamepadButtonEvent{GamepadButton::North, true}, InputDevice::Gamepad},
        {"a key", KeyEvent{Key::Q, true}, InputDevice::KeyboardMouse},
        // A pad at rest drifts a little inside its dead zone: nobody is playing with it.
        {"a drifting stick", GamepadAxisEvent{GamepadAxis::RightY, 0.1f},
         InputDevice::KeyboardMouse},
        {"a touch", TouchEvent{3, TouchPhase::Down, {0.5f, 0.5f}}, InputDevice::Touch},
        {"a click", MouseButtonEvent{MouseButton::Left, true}, InputDevice::KeyboardMouse},
    };
    // The order matters, as each case starts from the device of the one before. The left stick
    // stays at 0.5 throughout, yet the mouse takes over: what counts is a new event, not what is
    // still held.
    for (const Case& c : cases) {
        input_.Feed(c.event);
        Frame();
        EXPECT_EQ(input_.lastDevice(), c.device) << c.what;
    }
    // The last case was a click, so the last device is the mouse again; the controls stay because
    // a touch has been seen, not because touch is current.
    EXPECT_TRUE(input_.touchSeen());
    EXPECT_FLOAT_EQ(group->alpha, 1.0f) << "once seen, touch controls stay";
    EXPECT_TRUE(group->interactable);
}

TEST_F(InputSystemTest, ATouchBelongsToTheTopControlItWentDownOnUntilItLifts) {
    auto& under = AddControl<TouchButton>({0, 0, 0.5f, 0.5f});
    under.action = InputAction::Interact;
    auto& over = AddControl<TouchButton>({0.25f, 0.25f, 0.5f, 0.5f});
    over.action = InputAction::Eyes;

    // The two buttons overlap between 0.25 and 0.5 on both axes, so (0.3, 0.3) lies on both and
    // the one added later takes it.
    Touch(1, TouchPhase::Down, {0.3f, 0.3f});
    Frame();
    EXPECT_TRUE(over.held());
    EXPECT_FALSE(under.held());
    EXPECT_TRUE(input_.IsHeld(InputAction::Eyes));

    // Sliding off its control, the touch keeps it; another finger on the lower one presses it.
    Touch(1, TouchPhase::Move, {0.9f, 0.9f});
    Touch(2, TouchPhase::Down, {0.1f, 0.1f});
    Frame();
    EXPECT_TRUE(over.held());
    EXPECT_TRUE(input_.WasPressed(InputAction::Interact));

    // A control switched off lets go of its touches; they drive nothing until they lift.
    over.SetEnabled(false);
    Frame();
    EXPECT_FALSE(over.held());
    EXPECT_FALSE(input_.IsHeld(InputAction::Eyes));
    // Finger 1 is still down, but a control takes a touch only when it goes down, so switching on
    // again does not bring it back.
    over.SetEnabled(true);
    Frame();
    EXPECT_FALSE(over.held());
    Touch(1, TouchPhase::Up, {0.9f, 0.9f});
    Touch(2, TouchPhase::Up, {0.1f, 0.1f});
    Frame();
    EXPECT_TRUE(input_.touches().empty());
    EXPECT_FALSE(under.held());
}

TEST(KeyNamesTest, EveryKeyIsFoundByItsNameInAnyCaseAndOtherWordsAreNot) {
    // Value 0 is skipped, as it has no name to be found by. Two keys sharing a name would fail
    // here, since the lookup can return only one of them.
    for (int k = 1; k < static_cast<int>(Key::Count); ++k) {
        const auto key = static_cast<Key>(k);
        EXPECT_EQ(KeyFromName(KeyName(key)), key) << KeyName(key);
    }
    EXPECT_EQ(KeyFromName("space"), Key::Space);
    EXPECT_EQ(KeyFromName("f3"), Key::F3);
    EXPECT_EQ(KeyFromName("7"), Key::Digit7);
    EXPECT_EQ(KeyFromName("Jump"), std::nullopt);
    EXPECT_EQ(KeyFromName("Unknown"), std::nullopt);
    EXPECT_EQ(KeyFromName(""), std::nullopt);
}

}  // namespace
}  // namespace engine::test
