/*
 * Opening the page activates doorClosef, shows the text and stops game time; closing it undoes the
 * holds and destroys the note, so it can be read once.
 */
#include "game/interactables/Docs.h"

#include "engine/core/TypeRegistry.h"
#include "game/core/Platform.h"

namespace game {

void Docs::Register(engine::TypeRegistry& r) {
    r.Class<Docs>("Docs")
        .Base<NotePage>()
        .Field("doorClosef", &Docs::doorClosef)
        .Field("ButtonClosed", &Docs::ButtonClosed)
        .UsesTerm("doctext1");
}

void Docs::OnItemStart() {
    naj = false;
}

void Docs::Interact(engine::GameObject&) {
    // naj is set by PageON and not cleared on closing, so a second Interact cannot reopen the
    // page.
    if (!naj) PageON();
}

void Docs::PageON() {
    SetCrosshair(kOpening, false);
    SetNoteHolds(kOpening, true);
    naj = true;
    Step(kOpening, [&] { doorClosef->SetActive(true); });
    ShowPage(Tr(world(), "doctext1"));
    HideDialog();
    SetTimeScale(kOpening, 0.0);
}

void Docs::PageOFF() {
    SetCrosshair(kClosing, true);
    SetNoteHolds(kClosing, false);
    HidePage(kClosing);
    Remove(kClosing, ButtonClosed);
    world().Destroy(gameObject());
}

}  // namespace game
