#pragma once
// The one way the game reaches the scene's HUD manager. The manager is remembered between calls
// and looked up again once the one remembered is gone (after a scene change).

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

  private:
    static engine::Ref<game::HUDManager> _HUDManager;
};

}  // namespace game
