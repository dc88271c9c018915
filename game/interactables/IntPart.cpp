/*
 * Shows the shared count partCol and reacts when it reaches the goal. PartPlus only reads the
 * count, so whoever takes a part must raise it before calling; at the goal it runs Vse, which
 * speaks and activates the objects in GO.
 */
#include "game/interactables/IntPart.h"

#include <string>

#include "engine/core/TypeRegistry.h"
#include "engine/core/World.h"
#include "game/ambience/rainAI.h"
#include "game/core/Platform.h"
#include "game/hud/GlobalHUD.h"
#include "game/hud/HUDManager.h"

namespace game {

std::int32_t IntPart::partCol = 0;

void IntPart::Register(engine::TypeRegistry& r) {
    r.Class<IntPart>("IntPart")
        .Field("textPart", &IntPart::textPart)
        .Field("GO", &IntPart::GO)
        .Op("PartPlus", &IntPart::PartPlus)
        .Op("Vse", &IntPart::Vse)
        .UsesTerm("foundpath")
        .UsesTerm("iz")
        .UsesTerm("endep11")
        .UsesTerm("endep12");
}

void IntPart::OnStart() {
    // The count is static and outlives this component, so without the reset a reloaded scene would
    // begin with the old number.
    partCol = 0;
    PartPlus();
}

void IntPart::PartPlus() {
    // The goal of 13 is written out, not counted from the scene: a fourteenth part shows 14 of 13.
    textPart->SetText(Tr(world(), "foundpath") + ": " + std::to_string(partCol) + " " +
                      Tr(world(), "iz") + " 13");
    if (partCol == 13) Vse();
}

void IntPart::Vse() {
    if (HUDManager* hud = GlobalHUD::HUDManager(world()))
        hud->TextDialog(Tr(world(), rainAI::inKitchen ? "endep11" : "endep12"), 10.0f);
    // The objects are activated even when there is no HUD to speak the words.
    for (auto& object : GO) object->SetActive(true);
}

}  // namespace game
