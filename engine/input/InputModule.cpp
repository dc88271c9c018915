/*
 * Describes the input components to the type registry, with the fields a scene file can set, and
 * adds the input system to a world. Registration happens once for the whole process, while each
 * world needs its own InstallInput call.
 */
#include "engine/input/InputModule.h"

#include "engine/core/TypeRegistry.h"
#include "engine/core/World.h"
#include "engine/input/ActionEvents.h"
#include "engine/input/ButtonShortcut.h"
#include "engine/input/InputSystem.h"
#include "engine/input/TouchButton.h"
#include "engine/input/TouchLookArea.h"
#include "engine/input/TouchOnly.h"
#include "engine/input/TouchStick.h"

namespace engine {

void RegisterInputTypes() {
    // The registry is shared by all worlds, so a second call must not describe the same types
    // again.
    static bool registered = false;
    if (registered) return;
    registered = true;
    auto& r = TypeRegistry::Get();
    r.Enum<InputAction>("InputAction", {{"Interact", InputAction::Interact},
                                        {"Eyes", InputAction::Eyes},
                                        {"Pause", InputAction::Pause},
                                        {"Run", InputAction::Run}});
    r.Class<TouchControl>("TouchControl");
    r.Class<TouchStick>("TouchStick").Base<TouchControl>().Field("radius", &TouchStick::radius);
    r.Class<TouchLookArea>("TouchLookArea").Base<TouchControl>();
    r.Class<TouchButton>("TouchButton").Base<TouchControl>().Field("action", &TouchButton::action);
    r.Class<ActionEvents>("ActionEvents")
        .Field("action", &ActionEvents::action)
        .Field("onPressed", &ActionEvents::onPressed)
        .Field("onReleased", &ActionEvents::onReleased);
    r.Class<ButtonShortcut>("ButtonShortcut").Field("action", &ButtonShortcut::action);
    r.Class<TouchOnly>("TouchOnly");
}

InputSystem& InstallInput(World& world) {
    // Meant for one call per world: AddSystem would keep a second system beside the first, and
    // GetSystem would find only the newer.
    return world.AddSystem<InputSystem>();
}

}  // namespace engine
