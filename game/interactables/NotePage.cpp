/*
 * Holds the steps that notes share when they open and close a page. Derived classes write PageON
 * and PageOFF from these helpers and choose their order, passing an operation label along to Step.
 * ShowPage and HidePage mirror each other for blur, input and canvas, while the crosshair and the
 * pause flag have helpers of their own, so a note can restore them at a different moment.
 */
#include "game/interactables/NotePage.h"

#include <optional>

#include "engine/core/TypeRegistry.h"
#include "engine/player/EnableGameplayInput.h"
#include "game/core/Platform.h"
#include "game/flow/Pause.h"
#include "game/hud/GlobalHUD.h"
#include "game/hud/HUDManager.h"

namespace game {

void NotePage::Register(engine::TypeRegistry& r) {
    r.Class<NotePage>("NotePage")
        .Base<ItemInfo>()
        .Field("textDoc", &NotePage::textDoc)
        .Field("canvasDocs", &NotePage::canvasDocs)
        .Field("pageSound", &NotePage::pageSound)
        .Field("crosshair", &NotePage::crosshair)
        .Op("PageON", &NotePage::PageON)
        .Op("PageOFF", &NotePage::PageOFF)
        .FindsTag("WeaponCamera");
}

void NotePage::OnItemCreate() {
    // The player is already looked up here, because the base's OnCreate does that before it calls
    // this hook.
    fpc = player->GetComponent<engine::CharacterController>();
    if (engine::GameObject* camera = world().FindWithTag("WeaponCamera"))
        blur = camera->GetComponent<engine::BlurEffect>();
    aus = GetComponent<engine::AudioSource>();
    ps = player->GetComponent<Pause>();
}

void NotePage::SetCrosshair(const char* operation, bool shown) {
    Step(operation, [&] { crosshair->SetActive(shown); });
}

void NotePage::SetNoteHolds(const char* operation, bool holds) {
    Step(operation, [&] { ps->pause = holds; });
}

void NotePage::ShowPage(const std::string& text) {
    Step(kOpening, [&] { blur->SetEnabled(true); });
    Step(kOpening, [&] { fpc->events().Raise(engine::EnableGameplayInput{false}); });
    Step(kOpening, [&] {
        aus->SetClip(pageSound);
        aus->Play();
    });
    // The text is set before the canvas appears, so the page does not come up with an earlier
    // note's words.
    Step(kOpening, [&] { textDoc->SetText(text); });
    Step(kOpening, [&] { canvasDocs->SetActive(true); });
}

void NotePage::HidePage(const char* operation) {
    Step(operation, [&] { blur->SetEnabled(false); });
    Step(operation, [&] { fpc->events().Raise(engine::EnableGameplayInput{true}); });
    Step(operation, [&] { canvasDocs->SetActive(false); });
    // Time returns to 1.0, not to the scale it had before. ShowPage does not stop time itself; the
    // notes do that with SetTimeScale after calling it.
    SetTimeScale(operation, 1.0);
}

void NotePage::HideDialog() {
    if (HUDManager* hud = GlobalHUD::HUDManager(world())) hud->TextDialog(std::nullopt);
}

void NotePage::SetTimeScale(const char* operation, double scale) {
    Step(operation, [&] { world().SetTimeScale(scale); });
}

void NotePage::Remove(const char* operation, const engine::Ref<engine::GameObject>& object) {
    Step(operation, [&] { world().Destroy(*object); });
}

}  // namespace game
