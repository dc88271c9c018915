#pragma once
// The plain vocabulary of input: keys, buttons, axes, the actions the game asks about, and the
// events the app (or a test, or the play-script runner) feeds between frames. Nothing here names
// SDL; SdlInput.h turns SDL's events into these.
//
// Conventions: mouse positions and motion in pixels, x right, y down. Touch positions in
// fractions of the screen, from its top-left corner. Stick axes from -1 to 1 with y positive when
// pushed up (away from the player); triggers from 0 to 1.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

#include <glm/vec2.hpp>

namespace engine {

// clang-format off
enum class Key : std::uint8_t {
    Unknown,
    A, B, C, D, E, F, G, H, I, J, K, L, M, N, O, P, Q, R, S, T, U, V, W, X, Y, Z,
    Digit0, Digit1, Digit2, Digit3, Digit4, Digit5, Digit6, Digit7, Digit8, Digit9,
    F1, F2, F3, F4, F5, F6, F7, F8, F9, F10, F11, F12,
    Escape, Enter, Space, Tab, Backspace, Delete, Insert, Home, End, PageUp, PageDown,
    Up, Down, Left, Right,
    LeftShift, RightShift, LeftControl, RightControl, LeftAlt, RightAlt,
    Minus, Equals, LeftBracket, RightBracket, Semicolon, Apostrophe, Comma, Period, Slash,
    Backslash, Grave,
    Count
};
// clang-format on

// "W", "Space", "F3", "LeftShift", "7": the names play scripts use, any case. Nothing for a name
// that is not a key.
std::optional<Key> KeyFromName(std::string_view name);
std::string_view KeyName(Key key);

enum class MouseButton : std::uint8_t { Left, Right, Middle, Count };

// Named by position, as on any controller: South is A on one make and Cross on another.
enum class GamepadButton : std::uint8_t {
    South,
    East,
    West,
    North,
    Back,
    Start,
    LeftShoulder,
    RightShoulder,
    LeftStick,
    RightStick,
    DPadUp,
    DPadDown,
    DPadLeft,
    DPadRight,
    Count
};

enum class GamepadAxis : std::uint8_t {
    LeftX,
    LeftY,
    RightX,
    RightY,
    LeftTrigger,
    RightTrigger,
    Count
};

// The names play scripts, recordings and saved bindings use for buttons and axes ("Left",
// "South", "LeftTrigger"), any case; nothing for a name that is not one.
std::optional<MouseButton> MouseButtonFromName(std::string_view name);
std::string_view MouseButtonName(MouseButton button);
std::optional<GamepadButton> GamepadButtonFromName(std::string_view name);
std::string_view GamepadButtonName(GamepadButton button);
std::optional<GamepadAxis> GamepadAxisFromName(std::string_view name);
std::string_view GamepadAxisName(GamepadAxis axis);

// What the game asks about besides moving and looking.
enum class InputAction : std::uint8_t { Interact, Eyes, Pause, Run, Count };

// The kinds of device a player plays with; the prompts name the keys of the one used last.
enum class InputDevice : std::uint8_t { KeyboardMouse, Gamepad, Touch };

enum class TouchPhase : std::uint8_t { Down, Move, Up };

struct KeyEvent {
    Key key = Key::Unknown;
    bool down = true;
};
struct MouseButtonEvent {
    MouseButton button = MouseButton::Left;
    bool down = true;
};
struct MouseMotionEvent {
    glm::vec2 position{0.0f};
    glm::vec2 delta{0.0f};
};
// Notches of the wheel: positive turned away from the user (scrolling up), fractions from a
// trackpad's smooth scrolling.
struct MouseWheelEvent {
    float notches = 0.0f;
};
struct TouchEvent {
    std::int64_t finger = 0;
    TouchPhase phase = TouchPhase::Down;
    glm::vec2 position{0.0f};
};
struct GamepadButtonEvent {
    GamepadButton button = GamepadButton::South;
    bool down = true;
};
struct GamepadAxisEvent {
    GamepadAxis axis = GamepadAxis::LeftX;
    float value = 0.0f;
};

using InputEvent = std::variant<KeyEvent, MouseButtonEvent, MouseMotionEvent, MouseWheelEvent,
                                TouchEvent, GamepadButtonEvent, GamepadAxisEvent>;

}  // namespace engine
