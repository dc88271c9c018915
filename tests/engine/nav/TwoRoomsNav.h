#pragma once
// The two-room level of the physics tests, baked into a navigation mesh once per test program.

#include "engine/nav/backend/NavMesh.h"
#include "tests/engine/physics/TwoRoomsLevel.h"

#include <memory>

namespace engine::test {

inline nav::NavGeometry TwoRoomsGeometry() {
    const Triangles triangles = TwoRoomsLevel::AllTriangles();
    return {triangles.vertices, triangles.indices};
}

inline const nav::NavMesh& TwoRoomsNavMesh() {
    static const std::unique_ptr<nav::NavMesh> mesh =
        nav::NavMesh::Bake(TwoRoomsGeometry(), nav::BakeSettings{});
    return *mesh;
}

}  // namespace engine::test
