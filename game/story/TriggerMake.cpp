/*
 * Couples the player's entry to two effects a second apart. The trigger callback switches scrimer
 * on at once and starts Dial, which waits, posts the line and destroys the object that carries
 * this component.
 */
#include "game/story/TriggerMake.h"

#include "engine/core/TypeRegistry.h"
#include "engine/core/World.h"
#include "game/hud/GlobalHUD.h"
#include "game/hud/HUDManager.h"

namespace game {

void TriggerMake::Register(engine::TypeRegistry& r) {
    r.Class<TriggerMake>("TriggerMake")
        .Field("scrimer", &TriggerMake::scrimer)
        .Field("playerLayer", &TriggerMake::playerLayer)
        .UsesTerm("evilinkor");
}

void TriggerMake::OnTriggerEnter(engine::GameObject& other) {
    if (!IsPlayer(other, playerLayer)) return;
    scrimer->SetActive(true);
    StartSequence(Dial());
}

engine::Sequence TriggerMake::Dial() {
    co_await engine::Wait(1.0);
    // Without a HUD the line is skipped, but the volume is still destroyed.
    if (HUDManager* hud = GlobalHUD::HUDManager(world()))
        hud->TextDialog(Tr(world(), "evilinkor"), 10.0f);
    // Going, the volume takes a second entry's line with it.
    world().Destroy(gameObject());
}

}  // namespace game
