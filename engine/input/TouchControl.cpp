/*
 * Puts a touch control on the input system's list while it is enabled and takes it off when it is
 * disabled.
 */
#include "engine/input/TouchControl.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/input/InputSystem.h"

namespace engine {

void TouchControl::OnEnable() {
    if (InputSystem* input = world().GetSystem<InputSystem>()) {
        input->AddTouchControl(*this);
        return;
    }
    LogWarning("{} on {} has no effect: this world has no input system", typeName(),
               gameObject().Path());
}

// Without an input system there is no list to leave, so nothing happens.
void TouchControl::OnDisable() {
    if (InputSystem* input = world().GetSystem<InputSystem>()) input->RemoveTouchControl(*this);
}

}  // namespace engine
