#pragma once
// The navigation mesh of the scene. At the first frame after a scene loads it is baked from the
// scene's level colliders (LevelGeometry.h) through the on-disk cache, so a level bakes once and
// later loads read it back. Meshes the build baked for the game's scenes (tools/navbake) are
// looked for first: a scene that has not changed since the build never bakes at run time. A door
// leaf or a prop whose collider is not navigationStatic stays out of the bake: the mesh runs
// through the doorway, and the door is the physics world's business.
//
// Install it after the scene manager, so that a scene loaded at the start of a frame is baked in
// that same frame; agents bake a pending mesh themselves at their first physics step otherwise.

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <vector>

#include <glm/vec3.hpp>

#include "engine/core/System.h"
#include "engine/nav/backend/NavMesh.h"
#include "engine/nav/backend/NavMeshCache.h"
#include "engine/nav/backend/NavTypes.h"

namespace engine {

class World;

class NavigationSystem : public System {
  public:
    // `shippedFolder` holds the meshes baked with the build; none when empty.
    NavigationSystem(World& world, std::filesystem::path cacheFolder,
                     const nav::BakeSettings& settings = {},
                     std::filesystem::path shippedFolder = {});

    const nav::BakeSettings& settings() const { return settings_; }
    // The level as a bake now would see it, from the colliders there are (the build's bake of
    // the scenes asks the same).
    nav::NavGeometry Geometry() const;

    // Null before the scene's bake, and for a scene with nothing to walk on. Agents hold it
    // shared, so a mesh outlives the agents that walk it.
    const std::shared_ptr<const nav::NavMesh>& mesh() const { return mesh_; }
    // Moves on with every bake.
    std::uint64_t meshVersion() const { return version_; }
    // Where the current mesh came from.
    nav::NavMeshCache::Source meshSource() const { return source_; }
    // True from a scene's load until its bake at the start of the next frame.
    bool bakePending() const { return pending_; }

    // Bakes now from the colliders there are (tools, and scenes built in code).
    void Bake();
    // Bakes if a scene has loaded since the last bake. Not while a scene is being handed over
    // (from a component's OnCreate or OnEnable), when only part of it is there.
    void BakeIfPending() {
        if (pending_) Bake();
    }

    // The straight path from one point to another; None without a mesh.
    nav::PathStatus FindPath(glm::vec3 from, glm::vec3 to, std::vector<glm::vec3>& corners) const;
    std::optional<glm::vec3> NearestPoint(glm::vec3 point) const;

    void OnFrameStart(World& world) override;
    void OnSceneUnloaded(World& world) override;

  private:
    World& world_;
    nav::NavMeshCache cache_;
    nav::BakeSettings settings_;
    std::shared_ptr<const nav::NavMesh> mesh_;
    std::uint64_t version_ = 0;
    nav::NavMeshCache::Source source_ = nav::NavMeshCache::Source::Baked;
    bool pending_ = true;
};

}  // namespace engine
