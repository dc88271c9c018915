/*
 * Polls one action each update and calls its press and release bindings when the state changes.
 */
#include "engine/input/ActionEvents.h"

#include "engine/core/World.h"
#include "engine/input/InputSystem.h"

namespace engine {

void ActionEvents::OnUpdate() {
    const InputSystem& input = RequireSystem<InputSystem>();
    const bool held = input.IsHeld(action);
    if (!down_ && (held || input.WasPressed(action))) {
        down_ = true;
        onPressed.Invoke(*this);
    }
    // Checked after the press, not instead of it: a tap over before this update has WasPressed
    // without held, and needs both calls.
    if (down_ && !held) {
        down_ = false;
        onReleased.Invoke(*this);
    }
}

}  // namespace engine
