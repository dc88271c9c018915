/*
 * Does its work in a single callback: the player test and odin decide whether the line is posted,
 * while the removal of the volume stands outside that test.
 */
#include "game/story/TriggerOutKolodec.h"

#include "engine/core/TypeRegistry.h"
#include "engine/core/World.h"
#include "game/hud/GlobalHUD.h"
#include "game/hud/HUDManager.h"

namespace game {

void TriggerOutKolodec::Register(engine::TypeRegistry& r) {
    r.Class<TriggerOutKolodec>("TriggerOutKolodec")
        .Field("playerLayer", &TriggerOutKolodec::playerLayer)
        .UsesTerm("mustreturn");
}

void TriggerOutKolodec::OnStart() {
    odin = false;
}

void TriggerOutKolodec::OnTriggerEnter(engine::GameObject& other) {
    if (IsPlayer(other, playerLayer) && !odin) {
        // Keeps the line to one showing, even if another entry arrives before the volume is gone.
        odin = true;
        if (HUDManager* hud = GlobalHUD::HUDManager(world()))
            hud->TextDialog(Tr(world(), "mustreturn"), 7.0f);
    }
    world().Destroy(gameObject());
}

}  // namespace game
