/*
 * Joins the input system's shortcut list on enable and leaves it on disable; enabling again puts
 * the shortcut at the end, which is tried first.
 */
#include "engine/input/ButtonShortcut.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/input/InputSystem.h"

namespace engine {

void ButtonShortcut::OnEnable() {
    if (InputSystem* input = world().GetSystem<InputSystem>()) {
        input->AddShortcut(*this);
        return;
    }
    LogWarning("ButtonShortcut on {} has no effect: this world has no input system",
               gameObject().Path());
}

void ButtonShortcut::OnDisable() {
    if (InputSystem* input = world().GetSystem<InputSystem>()) input->RemoveShortcut(*this);
}

}  // namespace engine
