#pragma once
// Baked navigation meshes kept on disk, so that a level bakes once and later loads read it back.
// A file is named by a hash of the geometry and the bake settings: changing either bakes anew.
// A file that does not check out (cut short, damaged, from another build) is baked again and
// replaced; it never reaches Detour.
//
// A second folder, of meshes baked with the build (tools/navbake), is looked in first and never
// written: a level the build baked loads at once even on the first start. When the level has
// changed since, its hash names no file there, and the cache's own folder serves as before.

#include "engine/nav/backend/NavMesh.h"
#include "engine/nav/backend/NavTypes.h"

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>

namespace engine::nav {

class NavMeshCache {
  public:
    explicit NavMeshCache(std::filesystem::path directory, std::filesystem::path shipped = {});

    enum class Source : std::uint8_t { Baked, Cache, Shipped };
    struct Result {
        std::unique_ptr<NavMesh> mesh;  // Null only when the bake itself fails.
        Source source = Source::Baked;
    };
    // A cache that cannot be written (a read-only folder, a full disk) still bakes; the reason
    // is logged.
    Result LoadOrBake(const NavGeometry& geometry, const BakeSettings& settings) const;

    // Writes the mesh as the file of this geometry and these settings in the cache's own folder;
    // false with the reason. What the build's bake uses to fill the folder of shipped meshes.
    bool Store(const NavGeometry& geometry, const BakeSettings& settings, const NavMesh& mesh,
               std::string& problem) const;

    std::filesystem::path FileFor(const NavGeometry& geometry, const BakeSettings& settings) const;
    static std::uint64_t Key(const NavGeometry& geometry, const BakeSettings& settings);
    // What every file's name starts with and ends with, for telling them from other files.
    static constexpr const char* kFilePrefix = "navmesh-";
    static constexpr const char* kFileExtension = ".bin";

  private:
    std::filesystem::path directory_;
    std::filesystem::path shipped_;
};

}  // namespace engine::nav
