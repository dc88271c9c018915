#pragma once
// An on-screen button for one action: interact and pause are pressed when a touch goes down on
// it, the eyes are held while one stays there.

#include "engine/input/InputTypes.h"
#include "engine/input/TouchControl.h"

namespace engine {

class TouchButton : public TouchControl {
  public:
    InputAction action = InputAction::Interact;
};

}  // namespace engine
