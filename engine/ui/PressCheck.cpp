/*
 * Checks the conditions for a press one after another and returns at the first that fails:
 * inactive objects, the disabled component, the canvas, the control's own switch, then the opacity
 * groups from the control upwards. This order decides which reason is given when several hold.
 */
#include "engine/ui/PressCheck.h"

#include <fmt/format.h>

#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Selectable.h"

namespace engine {

std::string WhyNotPressable(const Selectable& control) {
    const GameObject& object = control.gameObject();
    const std::string path = object.Path();
    if (!object.activeInHierarchy()) {
        // Each inactive object met on the way up replaces the one before, so the topmost is named:
        // with a panel and the menu above it both off, the menu is reported.
        const GameObject* off = &object;
        for (const GameObject* o = &object; o; o = o->parent())
            if (!o->activeSelf()) off = o;
        return off == &object
                   ? fmt::format("{} is switched off", path)
                   : fmt::format("{} is switched off ({} is inactive)", path, off->Path());
    }
    if (!control.enabled())
        return fmt::format("{} is switched off (its {} is disabled)", path, control.typeName());

    const Canvas* canvas = nullptr;
    // The walk goes on to the root and keeps the last canvas found, because a nested canvas is
    // drawn as part of the outermost one.
    for (const GameObject* o = &object; o; o = o->parent())
        if (const Canvas* c = o->GetComponent<Canvas>()) canvas = c;
    if (!canvas) return fmt::format("{} is not shown: it is on no canvas", path);
    if (!canvas->enabled())
        return fmt::format("{} is not shown: its canvas {} is disabled", path,
                           canvas->gameObject().Path());

    if (!control.interactable) return fmt::format("{} is not interactable", path);
    for (const GameObject* o = &object; o; o = o->parent()) {
        const CanvasGroup* group = o->GetComponent<CanvasGroup>();
        if (!group || !group->enabled()) continue;
        if (group->alpha <= 0.0f)
            return fmt::format("{} is under an invisible opacity group (alpha 0) on {}", path,
                               o->Path());
        if (!group->interactable)
            return fmt::format("{} is under an opacity group that is not interactable on {}", path,
                               o->Path());
        if (!group->blocksRaycasts)
            return fmt::format(
                "{} is under an opacity group that lets presses through (blocksRaycasts is off) "
                "on {}",
                path, o->Path());
    }
    return "";
}

}  // namespace engine
