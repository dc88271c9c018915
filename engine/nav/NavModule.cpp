/*
 * Registers NavMeshAgent's fields and its ResetPath operation under string names, and adds a
 * navigation system to a world.
 */
#include "engine/nav/NavModule.h"

#include "engine/core/TypeRegistry.h"
#include "engine/core/World.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/nav/NavigationSystem.h"

namespace engine {

void RegisterNavTypes() {
    // One flag serves the whole process, so later calls return before they touch the registry.
    static bool registered = false;
    if (registered) return;
    registered = true;
    TypeRegistry::Get()
        .Class<NavMeshAgent>("NavMeshAgent")
        .Field("speed", &NavMeshAgent::speed)
        .Field("angularSpeed", &NavMeshAgent::angularSpeed)
        .Field("acceleration", &NavMeshAgent::acceleration)
        .Field("stoppingDistance", &NavMeshAgent::stoppingDistance)
        .Field("radius", &NavMeshAgent::radius)
        .Field("height", &NavMeshAgent::height)
        .Field("isStopped", &NavMeshAgent::isStopped)
        .Op("ResetPath", &NavMeshAgent::ResetPath);
}

NavigationSystem& InstallNavigation(World& world, const std::filesystem::path& cacheFolder,
                                    const nav::BakeSettings& settings,
                                    const std::filesystem::path& shippedFolder) {
    // The world appears twice because the system's constructor takes it too and keeps a reference,
    // through which it later finds the physics system.
    return world.AddSystem<NavigationSystem>(world, cacheFolder, settings, shippedFolder);
}

}  // namespace engine
