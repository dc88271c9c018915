#pragma once
// The one way the game reaches the scene's HUD manager. The manager is remembered between calls
// and looked up again once the one remembered is gone (after a scene change). A manager going
// away is forgotten at once, so what is remembered never outlives its world (one runtime after
// another in one process).

#include "engine/core/Handle.h"

namespace engine {
class World;
}

namespace game {

class HUDManager;

class GlobalHUD {
  public:
    // The scene's HUD manager, or null when the scene has none (the main menu).
    static game::HUDManager* HUDManager(engine::World& world);
    // Called by a manager as it is destroyed.
    static void Forget(const game::HUDManager& manager);

  private:
    static engine::Ref<game::HUDManager> _HUDManager;
};

}  // namespace game
