/*
 * Turns a camera into view and projection matrices, and their product into six planes that
 * bounding spheres are tested against. TransformBounds first takes a mesh's sphere to world space,
 * where Intersects compares it with the planes.
 */
#include "engine/render/gl/CameraMath.h"

#include <glm/geometric.hpp>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/trigonometric.hpp>

#include <algorithm>

namespace engine::gl {

glm::mat4 ViewMatrix(const Camera& camera) {
    const glm::vec3 forward = camera.rotation * glm::vec3(0.0f, 0.0f, 1.0f);
    const glm::vec3 up = camera.rotation * glm::vec3(0.0f, 1.0f, 0.0f);
    return glm::lookAtLH(camera.position, camera.position + forward, up);
}

glm::mat4 ProjectionMatrix(const Camera& camera, float aspect) {
    return glm::perspectiveLH_NO(glm::radians(camera.verticalFov), aspect, camera.nearClip,
                                 camera.farClip);
}

Frustum::Frustum(const glm::mat4& m) {
    // Gribb and Hartmann: each plane is the fourth row plus or minus another row.
    const glm::vec4 r0{m[0][0], m[1][0], m[2][0], m[3][0]};
    const glm::vec4 r1{m[0][1], m[1][1], m[2][1], m[3][1]};
    const glm::vec4 r2{m[0][2], m[1][2], m[2][2], m[3][2]};
    const glm::vec4 r3{m[0][3], m[1][3], m[2][3], m[3][3]};
    // The order is left, right, bottom, top, near, far. Near is r3 + r2 because ProjectionMatrix
    // maps depth to -1..1.
    planes_ = {r3 + r0, r3 - r0, r3 + r1, r3 - r1, r3 + r2, r3 - r2};
    // Dividing w along with the normal leaves the plane where it is and makes its distances
    // comparable with a radius.
    for (glm::vec4& p : planes_) p /= glm::length(glm::vec3(p));
}

// A sphere near a corner of the frustum can pass while lying outside it.
bool Frustum::Intersects(const BoundingSphere& sphere) const {
    for (const glm::vec4& p : planes_)
        if (glm::dot(glm::vec3(p), sphere.center) + p.w < -sphere.radius) return false;
    return true;
}

BoundingSphere TransformBounds(const BoundingSphere& local, const glm::mat4& world) {
    const float scale =
        std::max({glm::length(glm::vec3(world[0])), glm::length(glm::vec3(world[1])),
                  glm::length(glm::vec3(world[2]))});
    return {glm::vec3(world * glm::vec4(local.center, 1.0f)), local.radius * scale};
}

}  // namespace engine::gl
