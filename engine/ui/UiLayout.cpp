/*
 * Computes where UI objects land by carrying a rectangle and a placement from the canvas down,
 * parent to child. PlaceCanvas starts the walk and PlaceChild makes each further step. PlaceObject
 * climbs from one object to its outermost canvas and replays the steps down, while CollectElements
 * visits whole canvases and also hands down opacity, input flags and the nearest control.
 */
#include "engine/ui/UiLayout.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "engine/ui/UprightPosition.h"

namespace engine {

namespace {

struct Placed {
    Rect rect;
    Placement placement;
    // The canvas is taller than it is wide.
    bool upright = false;
};

Placed PlaceCanvas(const Canvas& canvas, glm::vec2 target) {
    const float scale = canvas.ScaleFor(target);
    // Canvas units go up, pixels go down: the canvas's bottom-left corner is the target's
    // bottom-left pixel.
    const glm::vec2 size = canvas.SizeFor(target);
    // With a scale of 2, a size of 960 x 540 and a target 1080 pixels high, (0, 0) maps to pixel
    // (0, 1080) and (960, 540) to (1920, 0).
    return {{glm::vec2(0.0f), size}, {{scale, -scale}, {0.0f, target.y}}, size.y > size.x};
}

Placed PlaceChild(const Placed& parent, const GameObject& child) {
    // Without a RectTransform an object fills its parent.
    const RectTransform* rt = child.GetComponent<RectTransform>();
    const glm::vec2 anchorMin = rt ? rt->anchorMin : glm::vec2(0.0f);
    const glm::vec2 anchorMax = rt ? rt->anchorMax : glm::vec2(1.0f);
    const glm::vec2 pivot = rt ? rt->pivot : glm::vec2(0.5f);
    glm::vec2 anchoredPosition = rt ? rt->anchoredPosition : glm::vec2(0.0f);
    // Only the position is replaced; anchors, pivot and size still come from the RectTransform.
    // The flag is the canvas's, handed down unchanged whatever shape the parents have.
    if (parent.upright)
        if (const UprightPosition* up = child.GetComponent<UprightPosition>(); up && up->enabled())
            anchoredPosition = up->anchoredPosition;
    const glm::vec2 sizeDelta = rt ? rt->sizeDelta : glm::vec2(0.0f);

    const Rect& p = parent.rect;
    const glm::vec2 lowAnchor = p.min + anchorMin * p.size();
    const glm::vec2 highAnchor = p.min + anchorMax * p.size();
    // Equal anchors cancel out and leave sizeDelta as the size. Anchors 0 and 1 in a parent 400
    // wide, with a sizeDelta of -20, give 380.
    const glm::vec2 size = highAnchor - lowAnchor + sizeDelta;
    const Transform& t = child.transform();
    const glm::vec2 at = lowAnchor + (highAnchor - lowAnchor) * pivot + anchoredPosition +
                         glm::vec2(t.localPosition());
    // The pivot is the origin, so scaling leaves it in place: a width of 100 with pivot 0.25 runs
    // from -25 to 75.
    return {{-pivot * size, (glm::vec2(1.0f) - pivot) * size},
            parent.placement.Then(at, glm::vec2(t.localScale())),
            parent.upright};
}

}  // namespace

ObjectPlacement PlaceObject(const GameObject& object, glm::vec2 target) {
    std::vector<const GameObject*> chain;
    std::size_t canvasAt = 0;
    const Canvas* canvas = nullptr;
    for (const GameObject* o = &object; o; o = o->parent()) {
        if (const Canvas* c = o->GetComponent<Canvas>()) {
            // Overwritten by each canvas further up, so the outermost one wins.
            canvas = c;
            canvasAt = chain.size();
        }
        chain.push_back(o);
    }
    Placed placed;
    std::size_t next = chain.size();
    if (canvas) {
        placed = PlaceCanvas(*canvas, target);
        // The loop decrements before use, so it starts just below the canvas, which is already
        // placed, and does nothing when the object is that canvas.
        next = canvasAt;
    }
    while (next-- > 0) placed = PlaceChild(placed, *chain[next]);
    return {placed.rect, placed.placement, canvas};
}

namespace {

void Visit(GameObject& object, const Placed& placed, const UiElement& above,
           std::vector<UiElement>& out) {
    // Copied from the parent to inherit its canvas, opacity, flags and control; image and text are
    // reset below because they belong to one object only.
    UiElement e = above;
    e.object = &object;
    e.rect = placed.rect;
    e.placement = placed.placement;
    e.screen = placed.placement.Apply(placed.rect);
    // The first of each kind, found in one pass: the parts every element has are told by their
    // class keys, so that only the rest are asked whether they are controls.
    const CanvasGroup* group = nullptr;
    Selectable* control = nullptr;
    e.image = nullptr;
    e.text = nullptr;
    for (const auto& owned : object.components()) {
        Component* c = owned.get();
        if (GameObject::As<RectTransform>(c)) continue;
        if (Image* image = GameObject::As<Image>(c)) {
            if (!e.image) e.image = image;
        } else if (Text* text = GameObject::As<Text>(c)) {
            if (!e.text) e.text = text;
        } else if (const CanvasGroup* g = GameObject::As<CanvasGroup>(c)) {
            if (!group) group = g;
        } else if (!control) {
            control = GameObject::As<Selectable>(c);
        }
    }
    if (group && group->enabled()) {
        // Nested groups multiply, 0.5 inside 0.5 giving 0.25, while a flag switched off above
        // cannot be switched on again below.
        e.alpha *= std::clamp(group->alpha, 0.0f, 1.0f);
        e.interactable = e.interactable && group->interactable;
        e.blocksRaycasts = e.blocksRaycasts && group->blocksRaycasts;
    }
    if (control) e.control = control;
    out.push_back(e);
    for (const auto& child : object.children())
        if (child->activeSelf()) Visit(*child, PlaceChild(placed, *child), e, out);
}

}  // namespace

void CollectElements(std::span<const Canvas* const> canvases, glm::vec2 target,
                     std::vector<UiElement>& out) {
    out.clear();
    for (const Canvas* canvas : canvases) {
        UiElement root;
        root.canvas = canvas;
        Visit(canvas->gameObject(), PlaceCanvas(*canvas, target), root, out);
    }
}

}  // namespace engine
