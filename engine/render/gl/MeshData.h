#pragma once
// The CPU side of a mesh: what a caller uploads and what the primitives are made of.
//
// Winding: a triangle's front face is the one from which its vertices run clockwise, the
// engine's left-handed convention; put differently, cross(b - a, c - a) points out of the front.

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include <cstdint>
#include <vector>

namespace engine::gl {

// What a material gives every pixel of a draw, carried by each vertex instead, so that one mesh
// can join things of many colours (StaticBatches).
struct VertexSurface {
    glm::vec4 baseColor{1.0f};  // Linear
    glm::vec3 emissive{0.0f};   // Linear
    glm::vec3 shine{0.0f};      // Highlight strength, glossiness, pattern scale

    friend bool operator==(const VertexSurface&, const VertexSurface&) = default;
};

struct MeshData {
    std::vector<glm::vec3> positions;
    std::vector<glm::vec3> normals;      // One per position, unit length
    std::vector<glm::vec2> uvs;          // One per position
    std::vector<std::uint32_t> indices;  // Three per triangle
    // Empty, or one per position; when given, they stand in for the draw's material's colours,
    // highlights and pattern scale (its pattern still comes from the material).
    std::vector<VertexSurface> surfaces;
};

// Every primitive fits the unit cube centred on the origin, so a world matrix's scale is the
// object's size in metres.
enum class PrimitiveShape {
    Box,       // 1 x 1 x 1
    Plane,     // 1 x 1 in XZ, facing +Y (floors, ground)
    Cylinder,  // Height 1 along Y, diameter 1, capped
    Sphere,    // Diameter 1
    Quad,      // 1 x 1 in XY, facing -Z (towards a camera looking along +Z)
    Capsule,   // Height 1 along Y, diameter 0.5
    Cone,      // Height 1 along Y, base diameter 1 at the bottom, tip at the top
    // A long dress, height 1 along Y: a quarter of its width at the top, flaring in folds to the
    // full width at a hem torn into seven points; open below, its inside shaded too.
    Gown,
    // A coarse sphere of diameter 1, eight facets round: a clump of leaves, a sack, a stone,
    // where a smooth sphere's hundreds of triangles would go unseen.
    Blob,
};

inline constexpr int kPrimitiveShapeCount = static_cast<int>(PrimitiveShape::Blob) + 1;

struct BoundingSphere {
    glm::vec3 center{0.0f};
    float radius = 0.0f;
};

}  // namespace engine::gl
