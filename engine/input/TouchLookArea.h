#pragma once
// Where a dragging touch turns the view, as the mouse does on a desktop.

#include "engine/input/TouchControl.h"

namespace engine {

class TouchLookArea : public TouchControl {};

}  // namespace engine
