/*
 * Finds the binding of an action, picks the keyboard or pad side by the device used last, and
 * turns its first entry into a printable name. Pad names are fixed strings, while a few keyboard
 * names go through translation. An empty result means there is nothing to show, and callers test
 * for it.
 */
#include "game/hud/KeyLabel.h"

#include "engine/input/InputSystem.h"
#include "game/core/Platform.h"

namespace game {

namespace {

// Named by where the button sits, with the letters most pads print there.
const char* PadLabel(engine::GamepadButton button) {
    using B = engine::GamepadButton;
    switch (button) {
        case B::South:
            return "A";
        case B::East:
            return "B";
        case B::West:
            return "X";
        case B::North:
            return "Y";
        case B::Back:
            return "Back";
        case B::Start:
            return "Start";
        case B::LeftShoulder:
            return "LB";
        case B::RightShoulder:
            return "RB";
        case B::LeftStick:
            return "LS";
        case B::RightStick:
            return "RS";
        case B::DPadUp:
            return "\u2191";
        case B::DPadDown:
            return "\u2193";
        case B::DPadLeft:
            return "\u2190";
        case B::DPadRight:
            return "\u2192";
        case B::Count:
            break;
    }
    // Count, or a value outside the enum, ends here with an empty name.
    return "";
}

std::string KeyboardLabel(engine::World& world, engine::Key key) {
    using K = engine::Key;
    // Both Shift keys share one name, so the prompt does not tell left from right.
    switch (key) {
        case K::Escape:
            return Tr(world, "key_esc");
        case K::Space:
            return Tr(world, "key_space");
        case K::LeftShift:
        case K::RightShift:
            return Tr(world, "key_shift");
        default:
            // Letters, digits and function keys read the same in every language.
            return std::string(engine::KeyName(key));
    }
}

}  // namespace

std::string KeyLabel(engine::World& world, engine::InputAction action) {
    const auto* input = world.GetSystem<engine::InputSystem>();
    // A world without an input system gets an empty name, not a failure.
    if (!input) return "";
    const engine::ActionBinding& binding = input->bindings().of(action);
    switch (input->lastDevice()) {
        case engine::InputDevice::KeyboardMouse:
            // Only the first bound key is named: with E and F bound in that order, the prompt
            // shows "E".
            return binding.keys.empty() ? "" : KeyboardLabel(world, binding.keys.front());
        case engine::InputDevice::Gamepad:
            return binding.gamepadButtons.empty() ? "" : PadLabel(binding.gamepadButtons.front());
        case engine::InputDevice::Touch:
            return "";
    }
    return "";
}

}  // namespace game
