#pragma once
// A UI object's rectangle, placed against its parent's rectangle: the anchors pick points of the
// parent (fractions of its size, 0,0 at its bottom left), the pivot is the point of this
// rectangle that sits at the anchored position, and the size is the anchors' span plus
// sizeDelta. All in canvas units with y up.
//
// The object's transform adds to this: its local position moves the rectangle and its local
// scale scales it (and its children) about the pivot, so a tween of local X sweeps a shine
// across a button and a tween of vertical scale closes an eyelid. Rotation is not applied to UI.
//
// An object under a canvas without a RectTransform fills its parent's rectangle.

#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/ui/UiGeometry.h"

namespace engine {

class RectTransform final : public Component {
  public:
    glm::vec2 anchorMin{0.5f, 0.5f};
    glm::vec2 anchorMax{0.5f, 0.5f};
    glm::vec2 pivot{0.5f, 0.5f};
    glm::vec2 anchoredPosition{0.0f, 0.0f};
    glm::vec2 sizeDelta{100.0f, 100.0f};

    // The rectangle in its own space: canvas units, origin at the pivot, before the local scale.
    Rect rect() const;
    float width() const { return rect().width(); }
    float height() const { return rect().height(); }
    // Set the size along one axis keeping the anchors, as code that sizes a panel to its text
    // wants: sizeDelta takes whatever the anchors' span does not give.
    void SetWidth(float width);
    void SetHeight(float height);

  private:
    Rect ParentRect() const;
};

}  // namespace engine
