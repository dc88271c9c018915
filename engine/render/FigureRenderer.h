#pragma once
// A jointed figure (the ghost) drawn by the mesh renderers of its parts: its switch shows or hides
// the whole figure, and its bounds cover every part, so the figure is seen or not seen as one.

#include "engine/render/Renderer.h"

namespace engine {

class FigureRenderer : public Renderer {
  public:
    bool WorldBounds(glm::vec3& center, float& radius) const override;
};

}  // namespace engine
