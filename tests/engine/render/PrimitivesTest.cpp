/*
 * Builds primitive meshes and checks their geometry directly, without creating a renderer. One
 * parameterised test holds the listed shapes to the same rules on size, normals, winding and
 * bounds, a second pins exact normals and an index count, and the last feeds CheckMeshData damaged
 * copies of a good quad. An empty string from CheckMeshData means the mesh passed; otherwise the
 * text describes the fault.
 */
#include "engine/render/gl/Primitives.h"

#include <gtest/gtest.h>
#include <glm/geometric.hpp>

#include <cmath>

namespace engine::gl {
namespace {

class EveryPrimitive : public ::testing::TestWithParam<PrimitiveShape> {};

TEST_P(EveryPrimitive, IsValidFitsTheUnitCubeAndFacesOutwards) {
    const MeshData mesh = MakePrimitive(GetParam());
    EXPECT_EQ(CheckMeshData(mesh), "");
    for (std::size_t i = 0; i < mesh.positions.size(); ++i) {
        const glm::vec3 p = mesh.positions[i];
        EXPECT_LE(std::abs(p.x), 0.5f + 1e-5f);
        EXPECT_LE(std::abs(p.y), 0.5f + 1e-5f);
        EXPECT_LE(std::abs(p.z), 0.5f + 1e-5f);
        EXPECT_NEAR(glm::length(mesh.normals[i]), 1.0f, 1e-4f);
    }
    // Back faces are culled, so a triangle wound the wrong way is a hole in the shape.
    for (std::size_t t = 0; t < mesh.indices.size(); t += 3) {
        const glm::vec3 a = mesh.positions[mesh.indices[t]];
        const glm::vec3 b = mesh.positions[mesh.indices[t + 1]];
        const glm::vec3 c = mesh.positions[mesh.indices[t + 2]];
        // The three vertex normals are summed to stand for the way the face points. The sum stays
        // unnormalised because the check needs just the sign of the dot product. A triangle of
        // zero area has a zero cross product and fails too.
        const glm::vec3 n = mesh.normals[mesh.indices[t]] + mesh.normals[mesh.indices[t + 1]] +
                            mesh.normals[mesh.indices[t + 2]];
        EXPECT_GT(glm::dot(glm::cross(b - a, c - a), n), 0.0f) << "triangle " << t / 3;
    }
    const BoundingSphere bounds = ComputeBounds(mesh);
    for (const glm::vec3& p : mesh.positions)
        EXPECT_LE(glm::distance(p, bounds.center), bounds.radius + 1e-5f);
}

INSTANTIATE_TEST_SUITE_P(Shapes, EveryPrimitive,
                         ::testing::Values(PrimitiveShape::Box, PrimitiveShape::Plane,
                                           PrimitiveShape::Cylinder, PrimitiveShape::Sphere,
                                           PrimitiveShape::Quad, PrimitiveShape::Capsule,
                                           PrimitiveShape::Cone, PrimitiveShape::Gown,
                                           PrimitiveShape::Blob));

TEST(Primitives, FacesPointTheDocumentedWay) {
    EXPECT_EQ(MakePrimitive(PrimitiveShape::Plane).normals[0], glm::vec3(0, 1, 0));
    EXPECT_EQ(MakePrimitive(PrimitiveShape::Quad).normals[0], glm::vec3(0, 0, -1));
    // Six faces of two triangles with three indices each: 6 * 2 * 3 = 36.
    EXPECT_EQ(MakePrimitive(PrimitiveShape::Box).indices.size(), 36u);
}

TEST(CheckMeshData, RejectsMeshesTheGpuCouldNotDrawSafely) {
    const MeshData good = MakePrimitive(PrimitiveShape::Quad);
    struct Case {
        const char* what;
        void (*spoil)(MeshData&);
        const char* mentions;
    };
    // Each message must contain the given words, so a mesh refused for some other reason still
    // fails. The quad has four vertices, hence "only 4" for index 99.
    const Case cases[] = {
        {"an index past the vertices", [](MeshData& m) { m.indices[4] = 99; }, "only 4"},
        {"a missing normal", [](MeshData& m) { m.normals.pop_back(); }, "normals"},
        {"a broken triangle", [](MeshData& m) { m.indices.pop_back(); }, "whole number"},
        {"no triangles", [](MeshData& m) { m.indices.clear(); }, "no triangles"},
        {"a position that is not a number", [](MeshData& m) { m.positions[1].y = NAN; }, "finite"},
    };
    for (const Case& c : cases) {
        // Spoiling a fresh copy keeps one case's damage out of the next.
        MeshData mesh = good;
        c.spoil(mesh);
        EXPECT_NE(CheckMeshData(mesh).find(c.mentions), std::string::npos)
            << c.what << ": " << CheckMeshData(mesh);
    }
}

}  // namespace
}  // namespace engine::gl
