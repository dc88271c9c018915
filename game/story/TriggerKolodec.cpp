/*
 * Handles the single use of the well: Interact latches da, makes its changes in one go and
 * schedules Text for the end of the clip. Switching the component off makes CanInteract refuse
 * from then on.
 */
#include "game/story/TriggerKolodec.h"

#include "engine/core/TypeRegistry.h"
#include "engine/core/World.h"
#include "game/core/Platform.h"
#include "game/hud/GlobalHUD.h"
#include "game/hud/HUDManager.h"
#include "game/interactables/KeyEnd.h"
#include "game/interactables/OpenChest.h"

namespace game {

void TriggerKolodec::Register(engine::TypeRegistry& r) {
    r.Class<TriggerKolodec>("TriggerKolodec")
        .Base<ItemInfo>()
        .Field("triggerPobeg", &TriggerKolodec::triggerPobeg)
        .Field("key", &TriggerKolodec::key)
        .Field("chest", &TriggerKolodec::chest)
        .Field("clip", &TriggerKolodec::clip)
        .Op("Text", &TriggerKolodec::Text)
        .UsesTerm("wellsuccess");
}

void TriggerKolodec::OnItemCreate() {
    aus = GetComponent<engine::AudioSource>();
}

void TriggerKolodec::OnItemStart() {
    da = false;
}

bool TriggerKolodec::CanInteract(engine::GameObject&) {
    return enabled();
}

void TriggerKolodec::Interact(engine::GameObject&) {
    // CanInteract looks only at enabled(), so da is what turns away a second direct call.
    if (da) return;
    da = true;
    triggerPobeg->SetActive(false);
    key->SetEnabled(true);
    chest->Open();
    aus->SetClip(clip);
    aus->Play();
    // On this component's clock, which switching the component off below leaves running.
    After(clip->Length(), &TriggerKolodec::Text);
    SetEnabled(false);
}

void TriggerKolodec::Text() {
    // With no HUD the line is skipped; the chest and key were dealt with earlier, in Interact.
    if (HUDManager* hud = GlobalHUD::HUDManager(world()))
        hud->TextDialog(Tr(world(), "wellsuccess"), 12.0f);
}

}  // namespace game
