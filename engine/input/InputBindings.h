#pragma once
// Which keys, buttons and sticks drive each action, and how far a look turns. The settings menu's
// look sensitivity multiplies the turn on top of these (InputSystem::SetLookSensitivity).

#include <array>
#include <cstddef>
#include <vector>

#include "engine/input/InputTypes.h"

namespace engine {

struct ActionBinding {
    std::vector<Key> keys;
    std::vector<MouseButton> mouseButtons;
    std::vector<GamepadButton> gamepadButtons;
};

struct InputBindings {
    std::vector<Key> forward{Key::W, Key::Up};
    std::vector<Key> back{Key::S, Key::Down};
    std::vector<Key> left{Key::A, Key::Left};
    std::vector<Key> right{Key::D, Key::Right};

    // Indexed by InputAction.
    std::array<ActionBinding, static_cast<std::size_t>(InputAction::Count)> actions{{
        {{Key::E}, {}, {GamepadButton::South}},
        {{Key::Space}, {MouseButton::Right}, {GamepadButton::LeftShoulder}},
        {{Key::Escape}, {}, {GamepadButton::Start}},
        {{Key::LeftShift, Key::RightShift}, {}, {}},
    }};
    // A click of one of these runs until the left stick comes back to rest: holding a stick down
    // while pushing it is no way to cross a house.
    std::vector<GamepadButton> runClick{GamepadButton::LeftStick};
    // The left trigger closes the eyes too, pulled past this far.
    float eyesTriggerThreshold = 0.5f;

    float mouseDegreesPerPixel = 0.1f;
    float stickDegreesPerSecond = 150.0f;
    float touchDegreesPerPixel = 0.25f;
    // Pushing the mouse or a stick away looks down instead of up, for every look device.
    bool invertLookY = false;
    // Sticks read nothing within this distance of their centre, and the rest scaled up to 1.
    float stickDeadZone = 0.15f;

    const ActionBinding& of(InputAction action) const {
        return actions[static_cast<std::size_t>(action)];
    }
};

}  // namespace engine
