#pragma once
// Draws one primitive mesh, or a model built of them (Model.h), with a material at its object's
// transform (the primitives fill the unit cube, so the object's scale is its size in metres).

#include <cstdint>

#include "engine/core/Asset.h"
#include "engine/render/Material.h"
#include "engine/render/Model.h"
#include "engine/render/Renderer.h"
#include "engine/render/gl/MeshData.h"

namespace engine {

class FigureRenderer;

class MeshRenderer final : public Renderer {
  public:
    gl::PrimitiveShape mesh = gl::PrimitiveShape::Box;
    // Drawn instead of `mesh` when set.
    AssetRef<Model> model{"model"};
    AssetRef<Material> material{"material"};

    bool WorldBounds(glm::vec3& center, float& radius) const override;
    // Whether it is drawn this frame: enabled, on an active object, and no figure above it hidden.
    bool Drawn() const;
    // What it is drawn with: the material of the nearest figure above it that has one, else its
    // own.
    const Material* DrawnMaterial() const;

  private:
    // The bounds are asked for every frame and change only with the transform or the mesh.
    mutable bool boundsValid_ = false;
    mutable std::uint64_t boundsVersion_ = 0;
    mutable gl::PrimitiveShape boundsMesh_ = gl::PrimitiveShape::Box;
    mutable const Model* boundsModel_ = nullptr;
    mutable gl::BoundingSphere bounds_;
};

}  // namespace engine
