#pragma once
// Baked navigation meshes kept on disk, so that a level bakes once and later loads read it back.
// A file is named by a hash of the geometry and the bake settings: changing either bakes anew.
// A file that does not check out (cut short, damaged, from another build) is baked again and
// replaced; it never reaches Detour.

#include "engine/nav/backend/NavMesh.h"
#include "engine/nav/backend/NavTypes.h"

#include <cstdint>
#include <filesystem>
#include <memory>

namespace engine::nav {

class NavMeshCache {
  public:
    explicit NavMeshCache(std::filesystem::path directory);

    struct Result {
        std::unique_ptr<NavMesh> mesh;  // Null only when the bake itself fails.
        bool fromCache = false;
    };
    // A cache that cannot be written (a read-only folder, a full disk) still bakes; the reason
    // is logged.
    Result LoadOrBake(const NavGeometry& geometry, const BakeSettings& settings) const;

    std::filesystem::path FileFor(const NavGeometry& geometry, const BakeSettings& settings) const;
    static std::uint64_t Key(const NavGeometry& geometry, const BakeSettings& settings);

  private:
    std::filesystem::path directory_;
};

}  // namespace engine::nav
