#pragma once
// A jointed figure (the ghost) drawn by the mesh renderers of its parts: its switch shows or hides
// the whole figure, and its bounds cover every part, so the figure is seen or not seen as one.
// With a material of its own, every part below it is drawn with that material instead of the
// part's: a figure that fades away as one as that material's alpha goes down.

#include "engine/core/Asset.h"
#include "engine/render/Material.h"
#include "engine/render/Renderer.h"

namespace engine {

class FigureRenderer final : public Renderer {
  public:
    AssetRef<Material> material{"material"};

    bool WorldBounds(glm::vec3& center, float& radius) const override;
};

}  // namespace engine
