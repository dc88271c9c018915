/*
 * Shows a note once and, when it is closed, enables takeBook. Interact opens the page through
 * PageON, which keeps the interact button's state in buttonInteractState; PageOFF writes that
 * state back, ends the hold on the game and destroys the note's object.
 */
#include "game/interactables/Docs4.h"

#include "engine/core/TypeRegistry.h"
#include "game/core/Platform.h"
#include "game/interactables/TakeBook.h"

namespace game {

void Docs4::Register(engine::TypeRegistry& r) {
    r.Class<Docs4>("Docs4")
        .Base<NotePage>()
        .Field("ButtonClosed", &Docs4::ButtonClosed)
        .Field("buttonInteract", &Docs4::buttonInteract)
        .Field("takeBook", &Docs4::takeBook)
        .UsesTerm("doctext4");
}

void Docs4::OnItemStart() {
    naj = false;
}

void Docs4::Interact(engine::GameObject&) {
    if (!naj) PageON();
}

void Docs4::PageON() {
    Step(kOpening, [&] {
        // The button may already be hidden; keeping its state lets PageOFF leave it hidden instead
        // of showing it.
        buttonInteractState = buttonInteract->activeSelf();
        if (buttonInteractState) buttonInteract->SetActive(false);
    });
    SetCrosshair(kOpening, false);
    SetNoteHolds(kOpening, true);
    naj = true;
    ShowPage(Tr(world(), "doctext4"));
    SetTimeScale(kOpening, 0.0);
}

void Docs4::PageOFF() {
    Step(kClosing, [&] { buttonInteract->SetActive(buttonInteractState); });
    SetCrosshair(kClosing, true);
    Step(kClosing, [&] { takeBook->SetEnabled(true); });
    SetNoteHolds(kClosing, false);
    HidePage(kClosing);
    Remove(kClosing, ButtonClosed);
    // The object goes last, since the steps above still read its fields.
    world().Destroy(gameObject());
}

}  // namespace game
