#include "engine/nav/LevelGeometry.h"

#include <array>
#include <cmath>
#include <cstdint>
#include <utility>
#include <variant>

#include <glm/geometric.hpp>
#include <glm/gtc/constants.hpp>

#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsSystem.h"

namespace engine {

namespace {

constexpr int kPrismSides = 12;

void AddTriangle(nav::NavGeometry& out, glm::vec3 a, glm::vec3 b, glm::vec3 c, glm::vec3 outward) {
    if (glm::dot(glm::cross(b - a, c - a), outward) < 0.0f) std::swap(b, c);
    const auto base = static_cast<std::uint32_t>(out.vertices.size());
    out.vertices.insert(out.vertices.end(), {a, b, c});
    out.indices.insert(out.indices.end(), {base, base + 1, base + 2});
}

void AddQuad(nav::NavGeometry& out, glm::vec3 a, glm::vec3 b, glm::vec3 c, glm::vec3 d,
             glm::vec3 outward) {
    AddTriangle(out, a, b, c, outward);
    AddTriangle(out, a, c, d, outward);
}

void AddBox(nav::NavGeometry& out, const physics::Pose& pose, glm::vec3 half) {
    const glm::vec3 axes[3] = {pose.rotation * glm::vec3(half.x, 0, 0),
                               pose.rotation * glm::vec3(0, half.y, 0),
                               pose.rotation * glm::vec3(0, 0, half.z)};
    for (int axis = 0; axis < 3; ++axis) {
        const glm::vec3& u = axes[(axis + 1) % 3];
        const glm::vec3& v = axes[(axis + 2) % 3];
        for (float side : {-1.0f, 1.0f}) {
            const glm::vec3 face = pose.position + side * axes[axis];
            AddQuad(out, face - u - v, face + u - v, face + u + v, face - u + v, side * axes[axis]);
        }
    }
}

// A prism round a ball or a capsule along the pose's Y, its sides touching the circle's outside.
void AddPrism(nav::NavGeometry& out, const physics::Pose& pose, float radius, float halfLength) {
    const float outer = radius / std::cos(glm::pi<float>() / kPrismSides);
    const glm::vec3 up = pose.rotation * glm::vec3(0, halfLength, 0);
    std::array<glm::vec3, kPrismSides> rim;
    for (int i = 0; i < kPrismSides; ++i) {
        const float angle = glm::two_pi<float>() * static_cast<float>(i) / kPrismSides;
        rim[i] = pose.rotation * glm::vec3(outer * std::cos(angle), 0, outer * std::sin(angle));
    }
    const glm::vec3 top = pose.position + up;
    const glm::vec3 bottom = pose.position - up;
    for (int i = 0; i < kPrismSides; ++i) {
        const glm::vec3& a = rim[i];
        const glm::vec3& b = rim[(i + 1) % kPrismSides];
        AddTriangle(out, top, top + a, top + b, up);
        AddTriangle(out, bottom, bottom + a, bottom + b, -up);
        AddQuad(out, bottom + a, bottom + b, top + b, top + a, a + b);
    }
}

}  // namespace

bool IsNavigationStatic(const Collider& c) {
    return c.hasBody() && c.bodyKind() == physics::BodyKind::Static && c.navigationStatic;
}

void AppendColliderTriangles(const Collider& collider, nav::NavGeometry& out) {
    const physics::Pose pose = collider.WorldPose();
    const physics::ConvexShape shape = collider.WorldShape();
    if (const auto* box = std::get_if<physics::BoxShape>(&shape)) {
        AddBox(out, pose, box->halfExtents);
    } else if (const auto* ball = std::get_if<physics::SphereShape>(&shape)) {
        AddPrism(out, pose, ball->radius, ball->radius);
    } else {
        const auto& capsule = std::get<physics::CapsuleShape>(shape);
        AddPrism(out, pose, capsule.radius, std::max(capsule.height, 2 * capsule.radius) / 2);
    }
}

nav::NavGeometry LevelGeometry(const PhysicsSystem& physics) {
    nav::NavGeometry geometry;
    for (const Ref<Collider>& ref : physics.colliders())
        if (const Collider* c = ref.get(); c && IsNavigationStatic(*c))
            AppendColliderTriangles(*c, geometry);
    return geometry;
}

}  // namespace engine
