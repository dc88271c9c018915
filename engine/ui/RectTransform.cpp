/*
 * Computes rectangles on request through PlaceObject and the current screen size, and turns a
 * wanted width or height into sizeDelta.
 */
#include "engine/ui/RectTransform.h"

#include "engine/core/World.h"
#include "engine/ui/UiLayout.h"
#include "engine/ui/UiSystem.h"

namespace engine {

namespace {

// Falls back to a zero size when the component is detached or its world has no UI system.
glm::vec2 TargetSize(const Component& c) {
    const UiSystem* ui = c.attached() ? c.world().GetSystem<UiSystem>() : nullptr;
    return ui ? glm::vec2(ui->screenSize()) : glm::vec2(0.0f);
}

}  // namespace

Rect RectTransform::rect() const {
    return PlaceObject(gameObject(), TargetSize(*this)).rect;
}

Rect RectTransform::ParentRect() const {
    const GameObject* parent = gameObject().parent();
    return parent ? PlaceObject(*parent, TargetSize(*this)).rect : Rect{};
}

void RectTransform::SetWidth(float width) {
    // Anchors 0.25 to 0.75 in a 400-wide parent span 200, so a width of 260 needs a sizeDelta.x of
    // 60.
    sizeDelta.x = width - (anchorMax.x - anchorMin.x) * ParentRect().width();
}

void RectTransform::SetHeight(float height) {
    sizeDelta.y = height - (anchorMax.y - anchorMin.y) * ParentRect().height();
}

}  // namespace engine
