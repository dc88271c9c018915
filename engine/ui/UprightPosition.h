#pragma once
// Where a UI object sits on a canvas taller than it is wide (a phone held upright): this
// anchored position takes the place of its RectTransform's there. Panels laid side by side for a
// wide screen stack one above the other on a narrow one. Switched off, it has no effect.

#include <glm/glm.hpp>

#include "engine/core/Component.h"

namespace engine {

class UprightPosition final : public Component {
  public:
    glm::vec2 anchoredPosition{0.0f, 0.0f};
};

}  // namespace engine
