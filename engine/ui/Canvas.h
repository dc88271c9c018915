#pragma once
// A screen-space overlay root. Its rectangle is the whole target, measured in canvas units that
// scale with the target's size: a layout made for the reference resolution keeps its proportions
// on a phone held either way and on a desktop window. The scale blends between matching the
// reference width (0) and matching its height (1) geometrically, so at 0.5 a 1920 x 1080 layout
// shows at scale 1 on both a 1920 x 1080 and a 1080 x 1920 screen.
//
// Canvases draw in their sort order (lower first), canvases of equal order in the order they
// were switched on. A canvas inside another canvas is laid out and drawn as part of the outer
// one. The canvas object's own RectTransform, position and scale are ignored: the canvas drives
// them.

#include <glm/glm.hpp>

#include "engine/core/Component.h"

namespace engine {

class Canvas final : public Component {
  public:
    int sortOrder = 0;
    glm::vec2 referenceResolution{1920.0f, 1080.0f};
    float matchWidthOrHeight = 0.5f;

    // Pixels per canvas unit on a target of this size.
    float ScaleFor(glm::vec2 target) const;
    // The canvas rectangle's size in canvas units.
    glm::vec2 SizeFor(glm::vec2 target) const { return target / ScaleFor(target); }

  protected:
    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace engine
