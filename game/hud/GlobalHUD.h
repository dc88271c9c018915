#pragma once
// The one way the game reaches the scene's HUD manager. The manager found is remembered by the
// world it lives in until it is gone (after a scene change the next call finds the new one), so a
// second world, or a world that has ended, never hands out another's manager.

namespace engine {
class World;
}

namespace game {

class HUDManager;

class GlobalHUD {
  public:
    // The scene's HUD manager, or null when the scene has none (the main menu).
    static game::HUDManager* HUDManager(engine::World& world);
};

}  // namespace game
