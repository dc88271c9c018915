/*
 * Chooses a control's tint and registers the control with the UI system while it is enabled.
 */
#include "engine/ui/Selectable.h"

#include "engine/core/World.h"
#include "engine/ui/UiSystem.h"

namespace engine {

// Disabled outranks held, and held outranks selected, so a selected control shows the pressed
// colour while held.
Color Selectable::Tint(bool enabled, bool held, bool selected) const {
    if (!enabled) return disabledColor;
    if (held) return pressedColor;
    return selected ? selectedColor : normalColor;
}

void Selectable::OnEnable() {
    if (UiSystem* ui = world().GetSystem<UiSystem>()) ui->AddControl(*this);
}

void Selectable::OnDisable() {
    if (UiSystem* ui = world().GetSystem<UiSystem>()) ui->RemoveControl(*this);
}

}  // namespace engine
