#pragma once
// The plain vocabulary of navigation: the geometry a mesh is baked from, the bake's parameters,
// points on the mesh and what a path search found. Nothing here names Recast or Detour.

#include <glm/vec3.hpp>

#include <cstdint>
#include <optional>
#include <vector>

namespace engine::nav {

// A rectangle across the level, in x and z.
struct NavArea {
    float minX = 0.0f;
    float minZ = 0.0f;
    float maxX = 0.0f;
    float maxZ = 0.0f;
};

// Level geometry as triangles a, b, c. A triangle faces up, and can be walked on, when
// (b - a) x (c - a) points up (+Y); everything else is an obstacle or nothing.
struct NavGeometry {
    std::vector<glm::vec3> vertices;
    std::vector<std::uint32_t> indices;
    // Where the mesh is wanted. The bake covers the part of the geometry inside it and nothing
    // beyond, so a ground that runs on far past the level costs only the part inside. Unset, the
    // bake covers all of the geometry.
    std::optional<NavArea> area = std::nullopt;
};

// Distances in metres, angles in degrees. The cell size and height set the bake's resolution:
// a third of the agent's radius across, half that upwards, is a good start. The level is baked
// in tiles of at most tileSize, evened out to fill it in whole cells, a few at a time, so the
// bake's memory is that of a few tiles however large the level.
struct BakeSettings {
    float agentRadius = 0.3f;
    float agentHeight = 1.9f;
    float maxClimb = 0.35f;
    float maxSlopeDegrees = 45.0f;
    float cellSize = 0.1f;
    float cellHeight = 0.05f;
    float tileSize = 25.6f;
};

// A point on the mesh and the polygon it lies in: what a search starts from and ends at.
struct NavPoint {
    std::uint64_t polygon = 0;
    glm::vec3 position{0.0f};
};

enum class PathStatus : std::uint8_t {
    None,      // No path: a point is off the mesh, or the search found nothing.
    Partial,   // The goal cannot be reached; the path ends as close to it as the mesh allows.
    Complete,  // The path ends at the goal.
};

}  // namespace engine::nav
