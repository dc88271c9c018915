/*
 * Turns a physics world's static colliders into one list of triangles and picks the XZ rectangle
 * worth baking. LevelGeometry walks the colliders once: AppendColliderTriangles adds each surface
 * to the shared vertex and index lists, and the vertices just added give that collider's
 * footprint. WalkableGrounds needs the footprints of the whole level, so it runs after the loop.
 * Both shape builders reach the lists through AddTriangle, which settles the winding.
 */
#include "engine/nav/LevelGeometry.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <optional>
#include <span>
#include <utility>
#include <variant>
#include <vector>

#include <glm/geometric.hpp>
#include <glm/gtc/constants.hpp>

#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsSystem.h"

namespace engine {

namespace {

constexpr int kPrismSides = 12;

// A cross product pointing against `outward` means the corners run the wrong way round, and
// swapping two of them turns the triangle over. Only the sign counts, so `outward` need not be of
// unit length.
void AddTriangle(nav::NavGeometry& out, glm::vec3 a, glm::vec3 b, glm::vec3 c, glm::vec3 outward) {
    if (glm::dot(glm::cross(b - a, c - a), outward) < 0.0f) std::swap(b, c);
    // Read before the insert, so that the indices name the three vertices about to be added.
    // Triangles share no vertices.
    const auto base = static_cast<std::uint32_t>(out.vertices.size());
    out.vertices.insert(out.vertices.end(), {a, b, c});
    out.indices.insert(out.indices.end(), {base, base + 1, base + 2});
}

// The corners must follow one another round the rim, in either direction, because the quad is
// split along the diagonal from a to c.
void AddQuad(nav::NavGeometry& out, glm::vec3 a, glm::vec3 b, glm::vec3 c, glm::vec3 d,
             glm::vec3 outward) {
    AddTriangle(out, a, b, c, outward);
    AddTriangle(out, a, c, d, outward);
}

void AddBox(nav::NavGeometry& out, const physics::Pose& pose, glm::vec3 half) {
    const glm::vec3 axes[3] = {pose.rotation * glm::vec3(half.x, 0, 0),
                               pose.rotation * glm::vec3(0, half.y, 0),
                               pose.rotation * glm::vec3(0, 0, half.z)};
    // The axes are already scaled by the half extents, so one step along an axis reaches the
    // face's centre. For axis 2 the modulo wraps, and the face is spanned by axes 0 and 1.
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
    // The middle of a side lies at outer * cos(pi / 12), so this division puts it exactly on the
    // radius. A radius of 1 gives corners at about 1.035.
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
        // Both rim vectors have the same length, so their sum points out through the middle of the
        // side.
        AddQuad(out, bottom + a, bottom + b, top + b, top + a, a + b);
    }
}

}  // namespace

// The body is checked first, so the kind is asked only of a collider that has one.
bool IsNavigationStatic(const Collider& c) {
    return c.HasBody() && c.bodyKind() == physics::BodyKind::Static && c.navigationStatic;
}

void AppendColliderTriangles(const Collider& collider, nav::NavGeometry& out) {
    const physics::Pose pose = collider.WorldPose();
    const physics::ConvexShape shape = collider.WorldShape();
    if (const auto* box = std::get_if<physics::BoxShape>(&shape)) {
        AddBox(out, pose, box->halfExtents);
    } else if (const auto* ball = std::get_if<physics::SphereShape>(&shape)) {
        AddPrism(out, pose, ball->radius, ball->radius);
    } else {
        // std::get throws on another alternative, so a new kind of shape needs a branch of its own
        // above.
        const auto& capsule = std::get<physics::CapsuleShape>(shape);
        // The height is taken from end to end and is at least the diameter: height 0.5 with radius
        // 0.4 gives a half length of 0.4, the same prism as a ball's.
        AddPrism(out, pose, capsule.radius, std::max(capsule.height, 2 * capsule.radius) / 2);
    }
}

namespace {

// Slack for footprints that meet edge to edge (a floor and the walls standing on its rim).
constexpr float kFootprintSlack = 0.01f;

// Needs at least one vertex, as the first one seeds the bounds. Height is ignored.
nav::NavArea Footprint(std::span<const glm::vec3> vertices) {
    nav::NavArea f{vertices[0].x, vertices[0].z, vertices[0].x, vertices[0].z};
    for (const glm::vec3& v : vertices) {
        f.minX = std::min(f.minX, v.x);
        f.minZ = std::min(f.minZ, v.z);
        f.maxX = std::max(f.maxX, v.x);
        f.maxZ = std::max(f.maxZ, v.z);
    }
    return f;
}

void Include(std::optional<nav::NavArea>& into, const nav::NavArea& f) {
    if (!into) {
        into = f;
        return;
    }
    into->minX = std::min(into->minX, f.minX);
    into->minZ = std::min(into->minZ, f.minZ);
    into->maxX = std::max(into->maxX, f.maxX);
    into->maxZ = std::max(into->maxZ, f.maxZ);
}

// An outer maxX of 5 still holds an inner maxX of 5.005, but not one of 5.02.
bool Holds(const nav::NavArea& outer, const nav::NavArea& inner) {
    return outer.minX <= inner.minX + kFootprintSlack &&
           outer.minZ <= inner.minZ + kFootprintSlack &&
           outer.maxX >= inner.maxX - kFootprintSlack && outer.maxZ >= inner.maxZ - kFootprintSlack;
}

// The level's walkable grounds, or nothing when they are all of it.
std::optional<nav::NavArea> WalkableGrounds(const std::vector<nav::NavArea>& footprints) {
    std::optional<nav::NavArea> all;
    for (const nav::NavArea& f : footprints) Include(all, f);
    if (!all) return std::nullopt;
    // The ground under the level holds every other collider's footprint, so it holds all of
    // them together; what is left is the level.
    std::optional<nav::NavArea> level;
    for (const nav::NavArea& f : footprints)
        if (!Holds(f, *all)) Include(level, f);
    // Each footprint spans the whole, as with a lone floor, so there is nothing to measure a
    // margin from and no limit is set.
    if (!level) return std::nullopt;
    // A ground from -100 to 100 under a house from -8 to 8 is cut to -18 to 18. Where the ground
    // ends nearer than the margin, its own edge wins.
    const nav::NavArea grounds{std::max(all->minX, level->minX - kOpenGround),
                               std::max(all->minZ, level->minZ - kOpenGround),
                               std::min(all->maxX, level->maxX + kOpenGround),
                               std::min(all->maxZ, level->maxZ + kOpenGround)};
    if (Holds(grounds, *all)) return std::nullopt;
    return grounds;
}

}  // namespace

nav::NavGeometry LevelGeometry(const PhysicsSystem& physics) {
    nav::NavGeometry geometry;
    std::vector<nav::NavArea> footprints;
    for (const Collider* c : physics.colliders()) {
        if (c && IsNavigationStatic(*c)) {
            // Marks where this collider's vertices begin, so the footprint leaves out those of
            // earlier colliders.
            const std::size_t first = geometry.vertices.size();
            AppendColliderTriangles(*c, geometry);
            footprints.push_back(Footprint(std::span(geometry.vertices).subspan(first)));
        }
    }
    geometry.area = WalkableGrounds(footprints);
    return geometry;
}

}  // namespace engine
