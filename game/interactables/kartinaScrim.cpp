/*
 * Sends one line to the HUD when an object that passes IsPlayer first enters the volume; InTrigger
 * then stays set and turns later entries away.
 */
#include "game/interactables/kartinaScrim.h"

#include "engine/core/TypeRegistry.h"
#include "engine/core/World.h"
#include "game/hud/GlobalHUD.h"
#include "game/hud/HUDManager.h"

namespace game {

void kartinaScrim::Register(engine::TypeRegistry& r) {
    r.Class<kartinaScrim>("kartinaScrim")
        .Field("playerLayer", &kartinaScrim::playerLayer)
        .Field("InTrigger", &kartinaScrim::InTrigger)
        .UsesTerm("textkartina");
}

void kartinaScrim::OnStart() {
    InTrigger = false;
}

void kartinaScrim::OnTriggerEnter(engine::GameObject& other) {
    if (InTrigger || !IsPlayer(other, playerLayer)) return;
    InTrigger = true;
    // Without a HUD the line is skipped, and the entry still counts as the first.
    if (HUDManager* hud = GlobalHUD::HUDManager(world()))
        hud->TextDialog(Tr(world(), "textkartina"), 10.0f);
}

}  // namespace game
