#include "game/interactables/Docs.h"

#include "engine/core/TypeRegistry.h"

namespace game {

void Docs::Register(engine::TypeRegistry& r) {
    r.Class<Docs>("Docs")
        .Base<NotePage>()
        .Field("doorClosef", &Docs::doorClosef)
        .Field("ButtonClosed", &Docs::ButtonClosed);
}

void Docs::OnItemStart() {
    naj = false;
}

void Docs::Interact(engine::GameObject&) {
    if (!naj) PageON();
}

void Docs::PageON() {
    SetCrosshair("PageON", false);
    SetNoteHolds("PageON", true);
    naj = true;
    Step("PageON", [&] { doorClosef->SetActive(true); });
    ShowPage("doctext1");
    HideDialog();
    SetTimeScale("PageON", 0.0);
}

void Docs::PageOFF() {
    SetCrosshair("PageOFF", true);
    SetNoteHolds("PageOFF", false);
    HidePage("PageOFF");
    Remove("PageOFF", ButtonClosed);
    world().Destroy(gameObject());
}

}  // namespace game
