#pragma once
// Where UI objects land on a target of a given size: one object on demand (a label asking for
// its width, code sizing a panel), or every object of the canvases at once, in drawing order,
// for hit-testing, navigation and drawing. Both walk from the canvas down, so an object's
// rectangle never depends on the last frame.

#include <span>
#include <vector>

#include <glm/glm.hpp>

#include "engine/ui/UiGeometry.h"

namespace engine {

class Canvas;
class GameObject;
class Image;
class Selectable;
class Text;

struct ObjectPlacement {
    // In the object's own space: canvas units, origin at its pivot.
    Rect rect;
    Placement placement;
    // The outermost canvas above the object (or on it); null when it is on none, and then the
    // object is placed against an empty rectangle at the origin.
    const Canvas* canvas = nullptr;

    Rect screen() const { return placement.Apply(rect); }
};

ObjectPlacement PlaceObject(const GameObject& object, glm::vec2 target);

// One active object under a canvas, with what the opacity groups at and above it say. The
// pointers are good only until the scene changes: use the list within the call that made it.
struct UiElement {
    GameObject* object = nullptr;
    const Canvas* canvas = nullptr;
    Image* image = nullptr;
    Text* text = nullptr;
    // The control on this object or the nearest one above it within the canvas.
    Selectable* control = nullptr;
    Rect rect;
    Placement placement;
    Rect screen;
    float alpha = 1.0f;
    bool interactable = true;
    bool blocksRaycasts = true;
};

// The objects of each canvas in drawing order: canvases in the order given, and in each one a
// parent before its children and earlier siblings before later ones. `canvases` are the roots;
// objects switched off are left out with everything under them.
void CollectElements(std::span<const Canvas* const> canvases, glm::vec2 target,
                     std::vector<UiElement>& out);

}  // namespace engine
