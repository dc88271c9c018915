#pragma once
// Camera matrices and visibility tests, in the engine's left-handed convention.

#include "engine/render/gl/MeshData.h"
#include "engine/render/gl/RenderFrame.h"

#include <glm/mat4x4.hpp>
#include <glm/vec4.hpp>

#include <array>

namespace engine::gl {

glm::mat4 ViewMatrix(const Camera& camera);
glm::mat4 ProjectionMatrix(const Camera& camera, float aspect);

// The six planes of a view-projection matrix, each pointing inwards and normalised, so a plane
// gives signed distances in metres.
class Frustum {
  public:
    explicit Frustum(const glm::mat4& viewProjection);
    bool Intersects(const BoundingSphere& sphere) const;

  private:
    std::array<glm::vec4, 6> planes_;
};

// The sphere around a mesh's bounds after the world matrix (scaled by its largest axis).
BoundingSphere TransformBounds(const BoundingSphere& local, const glm::mat4& world);

}  // namespace engine::gl
