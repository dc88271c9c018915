/*
 * Holds a world's navigation mesh and answers path queries on it. Unloading a scene drops the mesh
 * and sets pending_; the next frame start, or an agent's physics step if that comes first, then
 * runs Bake, which gathers the collider triangles and gets a mesh through the cache. Agents
 * compare version_ with the number they stored to learn that they must rebuild.
 */
#include "engine/nav/NavigationSystem.h"

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/nav/LevelGeometry.h"
#include "engine/physics/PhysicsSystem.h"

namespace engine {

namespace {

const char* Describe(nav::NavMeshCache::Source source) {
    switch (source) {
        case nav::NavMeshCache::Source::Shipped:
            return "baked with the build";
        case nav::NavMeshCache::Source::Cache:
            return "read from the cache";
        case nav::NavMeshCache::Source::Baked:
            // Leaves the switch for the final return, which also covers a value outside the enum.
            break;
    }
    return "baked now";
}

}  // namespace

NavigationSystem::NavigationSystem(World& world, std::filesystem::path cacheFolder,
                                   const nav::BakeSettings& settings,
                                   std::filesystem::path shippedFolder)
    : world_(world),
      cache_(std::move(cacheFolder), std::move(shippedFolder)),
      settings_(settings) {}

nav::NavGeometry NavigationSystem::Geometry() const {
    const PhysicsSystem* physics = world_.GetSystem<PhysicsSystem>();
    if (!physics) {
        LogWarning("navigation: nothing to bake, this world has no physics system");
        return {};
    }
    return LevelGeometry(*physics);
}

void NavigationSystem::Bake() {
    // Cleared before the early return below, so a scene without level colliders is not tried again
    // every frame.
    pending_ = false;
    mesh_.reset();
    source_ = nav::NavMeshCache::Source::Baked;
    // Counts even when no mesh results, so a version names one bake and not one mesh.
    ++version_;
    const nav::NavGeometry geometry = Geometry();
    if (geometry.indices.empty()) {
        LogDebug("navigation: the scene has no level colliders; it has no navigation mesh");
        return;
    }
    nav::NavMeshCache::Result result = cache_.LoadOrBake(geometry, settings_);
    source_ = result.source;
    mesh_ = std::move(result.mesh);
    if (mesh_)
        LogDebug("navigation: {} polygons in {} tiles from {} triangles, {}", mesh_->polygonCount(),
                 mesh_->tileCount(), geometry.indices.size() / 3, Describe(source_));
}

nav::PathStatus NavigationSystem::FindPath(glm::vec3 from, glm::vec3 to,
                                           std::vector<glm::vec3>& corners) const {
    if (!mesh_) {
        // Empties the caller's vector, so corners from an earlier query cannot pass for a path.
        corners.clear();
        return nav::PathStatus::None;
    }
    return mesh_->FindPath(from, to, corners);
}

std::optional<glm::vec3> NavigationSystem::NearestPoint(glm::vec3 point) const {
    if (!mesh_) return std::nullopt;
    return mesh_->NearestPoint(point);
}

void NavigationSystem::OnFrameStart(World&) {
    BakeIfPending();
}

void NavigationSystem::OnSceneUnloaded(World&) {
    // Agents holding the old mesh share its ownership, so it stays valid for them until they let
    // go.
    mesh_.reset();
    pending_ = true;
}

}  // namespace engine
