#pragma once
// A coloured rectangle or procedural shape. Its colour is multiplied by the opacity groups above
// it and, when it is a control's target graphic, by the control's tint. Switching the component
// off stops this image drawing and catching presses; its object's children are not affected.

#include "engine/core/Color.h"
#include "engine/core/Component.h"
#include "engine/ui/SpriteShape.h"

namespace engine {

class Image final : public Component {
  public:
    Color color = Color::White();
    SpriteShape sprite = SpriteShape::Rectangle;
    // Corner radius of a rounded rectangle, in canvas units (at most half the shorter side).
    float radius = 16.0f;
    // Line width of a ring, in canvas units.
    float thickness = 4.0f;
    // Turns the shape upside down: the lower eyelid is the upper one flipped.
    bool flipVertical = false;
    // Off for decoration (a vignette, a glow) that should let presses through to what is below.
    bool raycastTarget = true;
};

}  // namespace engine
