#include "game/hud/GlobalHUD.h"

#include "engine/core/World.h"
#include "game/hud/HUDManager.h"

namespace game {

engine::Ref<game::HUDManager> GlobalHUD::_HUDManager;

game::HUDManager* GlobalHUD::HUDManager(engine::World& world) {
    // A handle to a destroyed manager reads empty, so a scene change is noticed here. A manager of
    // another world (two worlds in one test) is not this world's.
    game::HUDManager* cached = _HUDManager.get();
    if (!cached || &cached->world() != &world) {
        cached = world.FindFirst<game::HUDManager>();
        _HUDManager = cached;
    }
    return cached;
}

void GlobalHUD::Forget(const game::HUDManager& manager) {
    if (_HUDManager.get() == &manager) _HUDManager = nullptr;
}

}  // namespace game
