#pragma once
// The move stick: a touch that goes down in the area becomes the stick's centre, and dragging it
// `radius` canvas units away walks at full speed in that direction.

#include <glm/vec2.hpp>

#include "engine/input/TouchControl.h"

namespace engine {

class TouchStick : public TouchControl {
  public:
    float radius = 150.0f;

    // Where the stick is pushed: x right, y forward (up the screen), length at most 1.
    glm::vec2 value() const { return value_; }
    // Where the touch went down, in screen pixels: where a drawn stick is centred.
    glm::vec2 origin() const { return origin_; }

  private:
    friend class InputSystem;
    glm::vec2 value_{0.0f};
    glm::vec2 origin_{0.0f};
};

}  // namespace engine
