#pragma once
// The navigation module's entry: the agent class for scene files, and the navigation system for a
// world.
//
//     RegisterNavTypes();
//     InstallNavigation(world, dataFolder / "navmesh");   // after the scene manager

#include <filesystem>

#include "engine/nav/backend/NavTypes.h"

namespace engine {

class NavigationSystem;
class World;

// NavMeshAgent and its fields. Safe to call more than once.
void RegisterNavTypes();

// Baked meshes are kept in `cacheFolder`, made when first written to; the meshes baked with the
// build, when there are any, are in `shippedFolder`.
NavigationSystem& InstallNavigation(World& world, const std::filesystem::path& cacheFolder,
                                    const nav::BakeSettings& settings = {},
                                    const std::filesystem::path& shippedFolder = {});

}  // namespace engine
