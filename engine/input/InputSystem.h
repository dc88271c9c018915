#pragma once
// Keyboard, mouse, touch and gamepad, and the actions the game reads from them. Events are fed
// between frames by the app (or a test, or the play-script runner) and take effect together when
// the next frame starts, so every component sees the same input all frame long and a run fed the
// same events plays the same way.
//
//   move       walking, x right and y forward, at most 1 long: keys, the left stick, the touch
//              stick
//   look       this frame's turn in degrees, x to the right and y downwards: the mouse, the right
//              stick, touch look areas; times the look sensitivity
//   actions    interact, eyes, pause: held, and pressed (went down this frame)
//
// A key pressed and let go between two frames still reads as pressed in the next one.
//
// Pointers go to the interface first: a mouse press or a touch that lands on a UI control is the
// UI's (UiSystem::PointerDown) and gameplay never sees it, nor its drag; one anywhere else falls
// through to the touch controls and the actions. Tab and the d-pad move the interface's selection;
// while a control that can be pressed is selected, the arrow keys move it too and Enter or the
// pad's South button clicks it, and gameplay sees none of those presses. A button with a
// ButtonShortcut is clicked by its action's keys and pad buttons whenever a person could click it.
//
// While a screen with controls is up (a control a person could press is shown: the intro, a note,
// the pause menu, a menu), the mouse is a pointer: its motion looks nowhere, and the window shows
// the cursor. The answer is worked out at the end of each frame's logic, from the screen that frame
// shows, for the events of the next one, and written to the event log ("pointer") whenever it or
// the controls shown change.

#include <array>
#include <bitset>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include <glm/vec2.hpp>

#include "engine/core/Handle.h"
#include "engine/core/System.h"
#include "engine/input/InputBindings.h"
#include "engine/input/InputTypes.h"

namespace engine {

class ButtonShortcut;
class TouchControl;
class UiSystem;
class World;

class InputSystem : public System {
  public:
    // A touch that gameplay sees.
    struct Touch {
        std::int64_t finger = 0;
        glm::vec2 position{0.0f};  // Screen pixels, from the top-left corner.
        glm::vec2 start{0.0f};
        bool began = false;  // Went down this frame.
    };

    // Takes effect when the next frame starts.
    void Feed(const InputEvent& event);

    // In pixels, for a world without a UI system (whose screen is used when there is one):
    // touches arrive in fractions of the screen.
    void SetScreenSize(glm::vec2 pixels) { screen_ = pixels; }

    InputBindings& bindings() { return bindings_; }
    const InputBindings& bindings() const { return bindings_; }
    float lookSensitivity() const { return sensitivity_; }
    void SetLookSensitivity(float multiplier) { sensitivity_ = multiplier; }
    // How far one pixel of mouse motion turns the view now, sensitivity included.
    float mouseDegreesPerPixel() const { return bindings_.mouseDegreesPerPixel * sensitivity_; }

    // --- This frame's actions --------------------------------------------------------------------
    glm::vec2 move() const { return move_; }
    glm::vec2 look() const { return look_; }
    bool IsHeld(InputAction action) const { return actionHeld_[Index(action)]; }
    bool WasPressed(InputAction action) const { return actionPressed_[Index(action)]; }

    // --- The pointer and the devices -----------------------------------------------------------
    // Whether a screen with controls is up, so the mouse is a pointer (see above). Never in a world
    // without a UI system.
    bool pointerFree() const { return pointerFree_; }
    // The device the player used last, keyboard and mouse until another one is: prompts show its
    // keys. A stick or trigger counts once it is pushed past the dead zone.
    InputDevice lastDevice() const { return lastDevice_; }
    // Whether a touch has been seen since the system was installed: the touch controls show from
    // then on (TouchOnly).
    bool touchSeen() const { return touchSeen_; }

    // --- Devices ---------------------------------------------------------------------------------
    bool IsKeyHeld(Key key) const { return keysHeld_[Index(key)]; }
    bool WasKeyPressed(Key key) const { return keysPressed_[Index(key)]; }
    bool WasKeyReleased(Key key) const { return keysReleased_[Index(key)]; }
    bool IsMouseButtonHeld(MouseButton b) const { return mouseHeld_[Index(b)]; }
    bool WasMouseButtonPressed(MouseButton b) const { return mousePressed_[Index(b)]; }
    // Let go this frame, after a press gameplay saw (a press on the UI is the UI's to the end).
    bool WasMouseButtonReleased(MouseButton b) const { return mouseReleased_[Index(b)]; }
    glm::vec2 mousePosition() const { return mousePosition_; }
    glm::vec2 mouseDelta() const { return mouseDelta_; }
    // Wheel notches turned this frame, positive away from the user.
    float mouseWheel() const { return mouseWheel_; }
    bool IsGamepadButtonHeld(GamepadButton b) const { return padHeld_[Index(b)]; }
    bool WasGamepadButtonPressed(GamepadButton b) const { return padPressed_[Index(b)]; }
    float gamepadAxis(GamepadAxis axis) const { return axes_[Index(axis)]; }
    const std::vector<Touch>& touches() const { return touches_; }

    void OnFrameStart(World& world) override;
    // Works out whether the pointer is free from the screen this frame shows.
    void OnLateFrame(World& world) override;

  private:
    friend class ButtonShortcut;
    friend class TouchControl;

    struct OwnedTouch {
        Touch touch;
        Ref<TouchControl> owner;
        bool ui = false;  // Went down on a UI control, which has it until it lifts.
    };

    template <class E>
    static constexpr std::size_t Index(E e) {
        return static_cast<std::size_t>(e);
    }

    void AddTouchControl(TouchControl& control);
    void RemoveTouchControl(TouchControl& control);
    void AddShortcut(ButtonShortcut& shortcut);
    void RemoveShortcut(ButtonShortcut& shortcut);
    // Clicks the button of the newest shortcut for an action bound to the key or pad button that
    // a person could click now; true when one was.
    bool ClickShortcut(Key key, UiSystem& ui);
    bool ClickShortcut(GamepadButton button, UiSystem& ui);
    bool ClickShortcut(InputAction action, UiSystem& ui);

    TouchControl* ControlAt(glm::vec2 pixel, glm::vec2 screen) const;

    // The UI system, when the world has one, is offered pointers first.
    void Apply(const KeyEvent& e, UiSystem* ui);
    void Apply(const MouseButtonEvent& e, UiSystem* ui);
    void Apply(const MouseMotionEvent& e, UiSystem* ui);
    void Apply(const MouseWheelEvent& e, UiSystem* ui);
    void Apply(const TouchEvent& e, UiSystem* ui);
    void Apply(const GamepadButtonEvent& e, UiSystem* ui);
    void Apply(const GamepadAxisEvent& e, UiSystem* ui);
    void Drag(OwnedTouch& t, glm::vec2 to, UiSystem* ui);
    void UpdateTouchControls(glm::vec2 screen);
    glm::vec2 Stick(GamepadAxis x, GamepadAxis y) const;
    glm::vec2 ScreenSize(const UiSystem* ui) const;
    void UpdateActions(double seconds);

    static constexpr std::size_t kActions = static_cast<std::size_t>(InputAction::Count);

    std::vector<InputEvent> queue_;
    InputBindings bindings_;
    float sensitivity_ = 1.0f;
    glm::vec2 screen_{1280.0f, 720.0f};

    std::bitset<static_cast<std::size_t>(Key::Count)> keysHeld_, keysPressed_, keysReleased_;
    std::bitset<static_cast<std::size_t>(MouseButton::Count)> mouseHeld_, mousePressed_,
        mouseReleased_;
    std::bitset<static_cast<std::size_t>(GamepadButton::Count)> padHeld_, padPressed_;
    std::array<float, static_cast<std::size_t>(GamepadAxis::Count)> axes_{};
    glm::vec2 mousePosition_{0.0f};
    glm::vec2 mouseDelta_{0.0f};
    float mouseWheel_ = 0.0f;
    bool mouseOnUi_ = false;  // The left button went down on a UI control and is still down.

    std::vector<Ref<TouchControl>> controls_;     // In the order they were enabled.
    std::vector<Ref<ButtonShortcut>> shortcuts_;  // In the order they were enabled.
    bool pointerFree_ = false;
    std::vector<std::string> pointerControls_;  // The paths of the controls shown, as last logged.
    bool pointerLogged_ = false;
    InputDevice lastDevice_ = InputDevice::KeyboardMouse;
    bool touchSeen_ = false;
    bool runClicked_ = false;  // A click of the left stick runs until the stick is let go to rest.
    std::vector<OwnedTouch> owned_;
    std::vector<Touch> touches_;
    glm::vec2 touchLook_{0.0f};  // Pixels dragged on look areas this frame.
    std::bitset<kActions> touchPressed_;

    glm::vec2 move_{0.0f};
    glm::vec2 look_{0.0f};
    std::bitset<kActions> actionHeld_, actionPressed_;
};

}  // namespace engine
