#pragma once
// The game's reach into the platform: the services of the world a component lives in, and the
// translation of a term at the moment it is shown.

#include <string>
#include <string_view>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/physics/backend/PhysicsTypes.h"
#include "engine/services/PlatformServices.h"

namespace game {

// The services of the world; a world built without them (a bare test) ends the step asking.
engine::services::PlatformServices& Services(engine::World& world);

// The text of a translation term in the current language (English, then the term itself, when a
// table lacks it).
std::string Tr(engine::World& world, std::string_view term);

// The same for a term picked at run time from a list the class declares with .UsesTerm (a sound's
// caption, a note kept for reading again): the content check holds every table to that list.
std::string TrDeclared(engine::World& world, std::string_view term);

// The player test of trigger volumes: the entering object is on the player's layer. Every
// playerLayer field starts at the layer the character's collider is on.
inline bool IsPlayer(const engine::GameObject& other, int playerLayer) {
    return other.layer() == playerLayer;
}
inline constexpr int kPlayerLayer = engine::physics::kPlayerLayer;

}  // namespace game
