#pragma once

namespace game {

// Registers every component class of the game with the type registry, for scene files.
void RegisterGameTypes();

}  // namespace game
