/*
 * Ends the game on the player's first entry into the volume; da turns away later entries until
 * OnStart clears it.
 */
#include "game/pursuer/VorgathaMakeDead.h"

#include "engine/core/TypeRegistry.h"
#include "game/flow/GameOver.h"

namespace game {

void VorgathaMakeDead::Register(engine::TypeRegistry& r) {
    r.Class<VorgathaMakeDead>("VorgathaMakeDead")
        .Field("gOver", &VorgathaMakeDead::gOver)
        .Field("vorgathaRen", &VorgathaMakeDead::vorgathaRen)
        .Field("aus", &VorgathaMakeDead::aus)
        .Field("playerLayer", &VorgathaMakeDead::playerLayer);
}

void VorgathaMakeDead::OnStart() {
    da = false;
}

void VorgathaMakeDead::OnTriggerEnter(engine::GameObject& other) {
    if (!IsPlayer(other, playerLayer) || da) return;
    // Set before GameOff, so an entry arriving during that call cannot start the game over twice.
    da = true;
    gOver->GameOff();
    vorgathaRen->SetEnabled(false);
    for (auto& source : aus) source->Stop();
}

}  // namespace game
