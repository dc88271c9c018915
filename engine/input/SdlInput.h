#pragma once
// Turns SDL's events into the engine's: keys by their place on the keyboard (scancodes), so WASD
// walks on any layout; mouse and touch, without the mouse events SDL makes up from touches;
// game controllers, with the sticks' y turned to point up. Android's back key reads as Escape.
// Key repeats are dropped: holding a key is one press.

#include <optional>

#include "engine/input/InputTypes.h"

union SDL_Event;

namespace engine {

// Nothing for events that are not input, or input the engine has no name for.
std::optional<InputEvent> FromSdlEvent(const SDL_Event& event);

}  // namespace engine
