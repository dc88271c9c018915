/*
 * Finds the platform services of a world and looks up translated terms through them.
 */
#include "game/core/Platform.h"

namespace game {

engine::services::PlatformServices& Services(engine::World& world) {
    auto* services = engine::services::PlatformServices::Of(world);
    // Throwing here lets callers use the returned reference without a null check.
    if (!services)
        throw engine::MissingReference("platform services",
                                       typeid(engine::services::PlatformServices).name());
    return *services;
}

std::string Tr(engine::World& world, std::string_view term) {
    return Services(world).translations().Lookup(term);
}

// The lookup is the same as in Tr; only the name tells the two uses apart.
std::string TrDeclared(engine::World& world, std::string_view term) {
    return Services(world).translations().Lookup(term);
}

}  // namespace game
