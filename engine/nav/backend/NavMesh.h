#pragma once
// A navigation mesh baked from level geometry with Recast and searched with Detour: the nearest
// point on the mesh, straight paths as corner points, reachability. The mesh is made of square
// tiles (BakeSettings::tileSize) that Detour joins at their borders; paths, agents and queries
// cross them as if the mesh were one piece.
//
// Queries share one Detour query object and its scratch buffers, so a mesh is used from one
// thread at a time; they are const because they leave the mesh as it was.

#include "engine/nav/backend/NavTypes.h"

#include <glm/vec3.hpp>

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <vector>

class dtNavMesh;
class dtNavMeshQuery;
class dtQueryFilter;
struct dtNavMeshParams;

namespace engine::nav {

class NavMesh {
  public:
    // Null (with the reason logged) when the geometry or settings are unusable or nothing in
    // the geometry can be walked on.
    static std::unique_ptr<NavMesh> Bake(const NavGeometry& geometry, const BakeSettings& settings);

    // The baked mesh as bytes, and back. Deserialize checks that the bytes are laid out as a
    // mesh of this build; the contents must be bytes Serialize wrote (NavMeshCache checksums
    // them on disk).
    std::vector<std::uint8_t> Serialize() const;
    static std::unique_ptr<NavMesh> Deserialize(std::span<const std::uint8_t> bytes);

    ~NavMesh();
    NavMesh(const NavMesh&) = delete;
    NavMesh& operator=(const NavMesh&) = delete;

    // How far from a point, each way, the mesh is searched for the point nearest to it.
    glm::vec3 searchExtents() const { return searchExtents_; }
    void SetSearchExtents(glm::vec3 halfExtents) { searchExtents_ = halfExtents; }

    std::optional<NavPoint> Locate(glm::vec3 point) const;
    std::optional<glm::vec3> NearestPoint(glm::vec3 point) const;

    // Replaces corners with the straight path from one point to the other, both ends included.
    // A partial path ends at the point of the mesh nearest the goal that can be reached.
    PathStatus FindPath(glm::vec3 from, glm::vec3 to, std::vector<glm::vec3>& corners) const;
    PathStatus FindPath(const NavPoint& from, const NavPoint& to,
                        std::vector<glm::vec3>& corners) const;

    // Whether an agent at `from` can walk to `to`: `to` lies within maxOffset (across, not up)
    // of the mesh, and a complete path leads there.
    bool IsReachable(glm::vec3 from, glm::vec3 to, float maxOffset = 0.5f) const;

    int polygonCount() const;
    int tileCount() const;

    // Detour underneath, for the agent and for measuring against plain Detour.
    const dtNavMesh& detourMesh() const;
    dtNavMeshQuery& detourQuery() const;
    const dtQueryFilter& detourFilter() const;

  private:
    struct Impl;
    struct Tile;
    explicit NavMesh(std::unique_ptr<Impl> impl);
    // Takes the tiles' data over, also when it fails.
    static std::unique_ptr<NavMesh> FromTiles(const dtNavMeshParams& layout,
                                              std::vector<Tile> tiles);

    std::unique_ptr<Impl> impl_;
    glm::vec3 searchExtents_{1.0f, 2.0f, 1.0f};
};

}  // namespace engine::nav
