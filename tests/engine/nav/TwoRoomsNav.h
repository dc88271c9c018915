#pragma once
// The two-room level of the physics tests, baked into a navigation mesh once per test program:
// as one tile, and in tiles of at most 4 m: a grid of 6 x 2 tiles of 3.5 x 3.3 m whose seams cross
// the level at x = -6.8, -3.3, 0.2, 3.7 and 7.2 and run down the middle of the corridor (z = 0),
// so that every query and every walk is tried over seams.

#include "engine/nav/backend/NavMesh.h"
#include "tests/engine/physics/TwoRoomsLevel.h"

#include <gtest/gtest.h>

#include <memory>
#include <ostream>
#include <string>
#include <vector>

namespace engine::test {

inline nav::NavGeometry TwoRoomsGeometry() {
    const Triangles triangles = TwoRoomsLevel::AllTriangles();
    return {triangles.vertices, triangles.indices};
}

inline constexpr nav::BakeSettings kSmallTiles{.tileSize = 4.0f};

inline const nav::NavMesh& TwoRoomsNavMesh() {
    static const std::unique_ptr<nav::NavMesh> mesh =
        nav::NavMesh::Bake(TwoRoomsGeometry(), nav::BakeSettings{});
    return *mesh;
}

inline const nav::NavMesh& TwoRoomsTiledNavMesh() {
    static const std::unique_ptr<nav::NavMesh> mesh =
        nav::NavMesh::Bake(TwoRoomsGeometry(), kSmallTiles);
    return *mesh;
}

// The two bakes, for tests that run over each.
struct TwoRoomsBake {
    std::string name;
    const nav::NavMesh& (*mesh)();
};

inline std::vector<TwoRoomsBake> TwoRoomsBakes() {
    return {{"OneTile", TwoRoomsNavMesh}, {"TilesOf4m", TwoRoomsTiledNavMesh}};
}

inline void PrintTo(const TwoRoomsBake& bake, std::ostream* out) {
    *out << bake.name;
}

inline std::string BakeName(const ::testing::TestParamInfo<TwoRoomsBake>& info) {
    return info.param.name;
}

}  // namespace engine::test
