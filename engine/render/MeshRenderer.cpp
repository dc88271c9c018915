/*
 * Works out whether a mesh part is drawn, with which material and within what bounds. The first
 * two depend on figures found by climbing from the part's own object to the root; the bounds are
 * cached.
 */
#include "engine/render/MeshRenderer.h"

#include "engine/core/GameObject.h"
#include "engine/render/FigureRenderer.h"
#include "engine/render/gl/CameraMath.h"

namespace engine {

namespace {
// Spheres around a unit square and a unit cube: half the diagonals, about 0.70711 and 0.86603,
// rounded up so the corners stay inside.
gl::BoundingSphere LocalBounds(gl::PrimitiveShape shape) {
    switch (shape) {
        case gl::PrimitiveShape::Plane:
            return {{0, 0, 0}, 0.7072f};
        case gl::PrimitiveShape::Quad:
            return {{0, 0, 0}, 0.7072f};
        default:
            return {{0, 0, 0}, 0.8661f};
    }
}
}  // namespace

bool MeshRenderer::Drawn() const {
    if (!IsActiveAndEnabled()) return false;
    for (const GameObject* o = &gameObject(); o; o = o->parent())
        if (const FigureRenderer* f = o->GetComponent<FigureRenderer>(); f && !f->enabled())
            return false;
    return true;
}

const Material* MeshRenderer::DrawnMaterial() const {
    // The climb stops at the first figure with a material, so an inner figure wins over an outer
    // one.
    for (const GameObject* o = &gameObject(); o; o = o->parent())
        if (const FigureRenderer* f = o->GetComponent<FigureRenderer>(); f && f->material)
            return f->material.get();
    return material.get();
}

bool MeshRenderer::WorldBounds(glm::vec3& center, float& radius) const {
    const std::uint64_t version = transform().version();
    // Mesh and model are public fields with no setter to mark a change, so the cached sphere is
    // checked against the values it was made from.
    if (!boundsValid_ || boundsVersion_ != version || boundsMesh_ != mesh ||
        boundsModel_ != model.get()) {
        bounds_ = gl::TransformBounds(model ? model->bounds() : LocalBounds(mesh),
                                      transform().localToWorld());
        boundsValid_ = true;
        boundsVersion_ = version;
        boundsMesh_ = mesh;
        boundsModel_ = model.get();
    }
    center = bounds_.center;
    radius = bounds_.radius;
    return true;
}

}  // namespace engine
