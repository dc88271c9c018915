#include "engine/nav/NavigationSystem.h"

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/nav/LevelGeometry.h"
#include "engine/physics/PhysicsSystem.h"

namespace engine {

NavigationSystem::NavigationSystem(World& world, std::filesystem::path cacheFolder,
                                   const nav::BakeSettings& settings)
    : world_(world), cache_(std::move(cacheFolder)), settings_(settings) {}

void NavigationSystem::Bake() {
    pending_ = false;
    mesh_.reset();
    fromCache_ = false;
    ++version_;
    const PhysicsSystem* physics = world_.GetSystem<PhysicsSystem>();
    if (!physics) {
        LogWarning("navigation: nothing to bake, this world has no physics system");
        return;
    }
    const nav::NavGeometry geometry = LevelGeometry(*physics);
    if (geometry.indices.empty()) {
        LogDebug("navigation: the scene has no level colliders; it has no navigation mesh");
        return;
    }
    nav::NavMeshCache::Result result = cache_.LoadOrBake(geometry, settings_);
    fromCache_ = result.fromCache;
    mesh_ = std::move(result.mesh);
    if (mesh_)
        LogDebug("navigation: {} polygons from {} triangles{}", mesh_->polygonCount(),
                 geometry.indices.size() / 3, fromCache_ ? ", read from the cache" : "");
}

nav::PathStatus NavigationSystem::FindPath(glm::vec3 from, glm::vec3 to,
                                           std::vector<glm::vec3>& corners) const {
    if (!mesh_) {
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
    mesh_.reset();
    pending_ = true;
}

}  // namespace engine
