#include "game/hud/GlobalHUD.h"

#include "engine/core/World.h"
#include "game/hud/HUDManager.h"

namespace game {

game::HUDManager* GlobalHUD::HUDManager(engine::World& world) {
    return world.FindFirstRemembered<game::HUDManager>();
}

}  // namespace game
