/*
 * Translates one SDL event at a time into the engine's own event types, keeping no state between
 * calls. FromSdlEvent picks the case by event type, and small lookup helpers map SDL's codes to
 * the engine's enums. A code without a counterpart gives nothing, and the whole event is then
 * dropped. Values are brought to the engine's conventions on the way: stick and trigger ranges,
 * the direction of the sticks' y and the sign of the wheel.
 */
#include "engine/input/SdlInput.h"

#include <SDL.h>

#include <algorithm>

namespace engine {

namespace {

// Letters, 1 to 9 and F1 to F12 are mapped by their offset from the first of the run, which needs
// both enums to list them consecutively. SDL_SCANCODE_D is 3 past SDL_SCANCODE_A, so it becomes
// Key::A + 3, Key::D. The other keys are matched one by one.
std::optional<Key> KeyOf(SDL_Scancode code) {
    if (code >= SDL_SCANCODE_A && code <= SDL_SCANCODE_Z)
        return static_cast<Key>(static_cast<int>(Key::A) + (code - SDL_SCANCODE_A));
    // SDL counts 1 to 9, then 0.
    if (code >= SDL_SCANCODE_1 && code <= SDL_SCANCODE_9)
        return static_cast<Key>(static_cast<int>(Key::Digit1) + (code - SDL_SCANCODE_1));
    // F13 and up lie outside this range and end in the default case, which gives nothing.
    if (code >= SDL_SCANCODE_F1 && code <= SDL_SCANCODE_F12)
        return static_cast<Key>(static_cast<int>(Key::F1) + (code - SDL_SCANCODE_F1));
    switch (code) {
        // SDL puts 0 after 9 while the engine puts Digit0 before Digit1, so 0 can't share the
        // offset used for 1 to 9.
        case SDL_SCANCODE_0:
            return Key::Digit0;
        case SDL_SCANCODE_ESCAPE:
            return Key::Escape;
        case SDL_SCANCODE_AC_BACK:
            return Key::Escape;
        case SDL_SCANCODE_RETURN:
            return Key::Enter;
        // Both Enter keys become the same Key, so code reading the events can't tell them apart.
        // The other keypad keys have no case and give nothing.
        case SDL_SCANCODE_KP_ENTER:
            return Key::Enter;
        case SDL_SCANCODE_SPACE:
            return Key::Space;
        case SDL_SCANCODE_TAB:
            return Key::Tab;
        case SDL_SCANCODE_BACKSPACE:
            return Key::Backspace;
        case SDL_SCANCODE_DELETE:
            return Key::Delete;
        case SDL_SCANCODE_INSERT:
            return Key::Insert;
        case SDL_SCANCODE_HOME:
            return Key::Home;
        case SDL_SCANCODE_END:
            return Key::End;
        case SDL_SCANCODE_PAGEUP:
            return Key::PageUp;
        case SDL_SCANCODE_PAGEDOWN:
            return Key::PageDown;
        case SDL_SCANCODE_UP:
            return Key::Up;
        case SDL_SCANCODE_DOWN:
            return Key::Down;
        case SDL_SCANCODE_LEFT:
            return Key::Left;
        case SDL_SCANCODE_RIGHT:
            return Key::Right;
        case SDL_SCANCODE_LSHIFT:
            return Key::LeftShift;
        case SDL_SCANCODE_RSHIFT:
            return Key::RightShift;
        case SDL_SCANCODE_LCTRL:
            return Key::LeftControl;
        case SDL_SCANCODE_RCTRL:
            return Key::RightControl;
        case SDL_SCANCODE_LALT:
            return Key::LeftAlt;
        case SDL_SCANCODE_RALT:
            return Key::RightAlt;
        case SDL_SCANCODE_MINUS:
            return Key::Minus;
        case SDL_SCANCODE_EQUALS:
            return Key::Equals;
        case SDL_SCANCODE_LEFTBRACKET:
            return Key::LeftBracket;
        case SDL_SCANCODE_RIGHTBRACKET:
            return Key::RightBracket;
        case SDL_SCANCODE_SEMICOLON:
            return Key::Semicolon;
        case SDL_SCANCODE_APOSTROPHE:
            return Key::Apostrophe;
        case SDL_SCANCODE_COMMA:
            return Key::Comma;
        case SDL_SCANCODE_PERIOD:
            return Key::Period;
        case SDL_SCANCODE_SLASH:
            return Key::Slash;
        case SDL_SCANCODE_BACKSLASH:
            return Key::Backslash;
        case SDL_SCANCODE_GRAVE:
            return Key::Grave;
        default:
            return std::nullopt;
    }
}

std::optional<MouseButton> MouseButtonOf(Uint8 button) {
    switch (button) {
        case SDL_BUTTON_LEFT:
            return MouseButton::Left;
        case SDL_BUTTON_RIGHT:
            return MouseButton::Right;
        case SDL_BUTTON_MIDDLE:
            return MouseButton::Middle;
        // Extra buttons, such as the side buttons of a mouse, are dropped.
        default:
            return std::nullopt;
    }
}

// SDL names the face buttons by their Xbox letters, but the engine goes by position: A is South, B
// East, X West and Y North.
std::optional<GamepadButton> GamepadButtonOf(Uint8 button) {
    switch (button) {
        case SDL_CONTROLLER_BUTTON_A:
            return GamepadButton::South;
        case SDL_CONTROLLER_BUTTON_B:
            return GamepadButton::East;
        case SDL_CONTROLLER_BUTTON_X:
            return GamepadButton::West;
        case SDL_CONTROLLER_BUTTON_Y:
            return GamepadButton::North;
        case SDL_CONTROLLER_BUTTON_BACK:
            return GamepadButton::Back;
        case SDL_CONTROLLER_BUTTON_START:
            return GamepadButton::Start;
        case SDL_CONTROLLER_BUTTON_LEFTSHOULDER:
            return GamepadButton::LeftShoulder;
        case SDL_CONTROLLER_BUTTON_RIGHTSHOULDER:
            return GamepadButton::RightShoulder;
        case SDL_CONTROLLER_BUTTON_LEFTSTICK:
            return GamepadButton::LeftStick;
        case SDL_CONTROLLER_BUTTON_RIGHTSTICK:
            return GamepadButton::RightStick;
        case SDL_CONTROLLER_BUTTON_DPAD_UP:
            return GamepadButton::DPadUp;
        case SDL_CONTROLLER_BUTTON_DPAD_DOWN:
            return GamepadButton::DPadDown;
        case SDL_CONTROLLER_BUTTON_DPAD_LEFT:
            return GamepadButton::DPadLeft;
        case SDL_CONTROLLER_BUTTON_DPAD_RIGHT:
            return GamepadButton::DPadRight;
        default:
            return std::nullopt;
    }
}

// The raw value is a signed 16-bit number, so dividing by 32767 takes -32768 slightly past -1, and
// the clamp brings it back. A half push of 16384 gives about 0.5.
std::optional<GamepadAxisEvent> AxisOf(const SDL_ControllerAxisEvent& e) {
    const float value = std::clamp(static_cast<float>(e.value) / 32767.0f, -1.0f, 1.0f);
    switch (e.axis) {
        case SDL_CONTROLLER_AXIS_LEFTX:
            return GamepadAxisEvent{GamepadAxis::LeftX, value};
        case SDL_CONTROLLER_AXIS_LEFTY:
            // SDL's stick y grows downwards, so it is negated: a stick pushed fully up reports
            // -32768, is clamped to -1 and comes out as 1.
            return GamepadAxisEvent{GamepadAxis::LeftY, -value};
        case SDL_CONTROLLER_AXIS_RIGHTX:
            return GamepadAxisEvent{GamepadAxis::RightX, value};
        case SDL_CONTROLLER_AXIS_RIGHTY:
            return GamepadAxisEvent{GamepadAxis::RightY, -value};
        case SDL_CONTROLLER_AXIS_TRIGGERLEFT:
            // Triggers run from 0 to 1 here, so a negative reading counts as not pulled.
            return GamepadAxisEvent{GamepadAxis::LeftTrigger, std::max(value, 0.0f)};
        case SDL_CONTROLLER_AXIS_TRIGGERRIGHT:
            return GamepadAxisEvent{GamepadAxis::RightTrigger, std::max(value, 0.0f)};
        default:
            return std::nullopt;
    }
}

}  // namespace

std::optional<InputEvent> FromSdlEvent(const SDL_Event& event) {
    switch (event.type) {
        case SDL_KEYDOWN:
        case SDL_KEYUP: {
            // The system repeats key-down while a key is held; letting those through would feed
            // further presses for a single one.
            if (event.key.repeat) return std::nullopt;
            const auto key = KeyOf(event.key.keysym.scancode);
            if (!key) return std::nullopt;
            return KeyEvent{*key, event.type == SDL_KEYDOWN};
        }
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: {
            // SDL can also send made-up mouse events for a touch, marked with this id. The finger
            // events below already carry that touch, so passing both on would count it twice.
            if (event.button.which == SDL_TOUCH_MOUSEID) return std::nullopt;
            const auto button = MouseButtonOf(event.button.button);
            if (!button) return std::nullopt;
            // The event carries no position, so whoever handles it has to rely on the mouse motion
            // fed before it.
            return MouseButtonEvent{*button, event.type == SDL_MOUSEBUTTONDOWN};
        }
        case SDL_MOUSEMOTION:
            if (event.motion.which == SDL_TOUCH_MOUSEID) return std::nullopt;
            // Position and motion since the last event are both passed on, because the motion
            // can't always be worked out from positions, as in SDL's relative mouse mode.
            return MouseMotionEvent{
                {static_cast<float>(event.motion.x), static_cast<float>(event.motion.y)},
                {static_cast<float>(event.motion.xrel), static_cast<float>(event.motion.yrel)}};
        case SDL_MOUSEWHEEL: {
            if (event.wheel.which == SDL_TOUCH_MOUSEID) return std::nullopt;
            // A "flipped" wheel (natural scrolling) reports the other way round.
            const float notches = event.wheel.preciseY;
            // A flipped wheel reporting 1 is passed on as -1, so the sign means the same for
            // either setting. Only vertical scrolling is read.
            return MouseWheelEvent{event.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -notches
                                                                                   : notches};
        }
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP: {
            const TouchPhase phase = event.type == SDL_FINGERDOWN     ? TouchPhase::Down
                                     : event.type == SDL_FINGERMOTION ? TouchPhase::Move
                                                                      : TouchPhase::Up;
            // SDL already gives finger positions as fractions of the window, so they are passed on
            // unscaled. The finger id ties a touch's down, moves and up together.
            return TouchEvent{static_cast<std::int64_t>(event.tfinger.fingerId),
                              phase,
                              {event.tfinger.x, event.tfinger.y}};
        }
        case SDL_CONTROLLERBUTTONDOWN:
        case SDL_CONTROLLERBUTTONUP: {
            const auto button = GamepadButtonOf(event.cbutton.button);
            if (!button) return std::nullopt;
            // Which controller sent the event isn't kept, here or for the axes, so several pads
            // act as one.
            return GamepadButtonEvent{*button, event.type == SDL_CONTROLLERBUTTONDOWN};
        }
        case SDL_CONTROLLERAXISMOTION:
            if (auto axis = AxisOf(event.caxis)) return *axis;
            return std::nullopt;
        default:
            return std::nullopt;
    }
}

}  // namespace engine
