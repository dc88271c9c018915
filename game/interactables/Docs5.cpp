/*
 * Shows a note once, with no effect on other objects beyond the page and its buttons. Interact
 * opens it through PageON, which stops time and keeps the interact button's state; PageOFF
 * restores both and destroys the object.
 */
#include "game/interactables/Docs5.h"

#include "engine/core/TypeRegistry.h"
#include "game/core/Platform.h"

namespace game {

void Docs5::Register(engine::TypeRegistry& r) {
    r.Class<Docs5>("Docs5")
        .Base<NotePage>()
        .Field("ButtonClosed", &Docs5::ButtonClosed)
        .Field("buttonInteract", &Docs5::buttonInteract)
        .UsesTerm("doctext5");
}

void Docs5::OnItemStart() {
    naj = false;
}

void Docs5::Interact(engine::GameObject&) {
    if (!naj) PageON();
}

void Docs5::PageON() {
    Step(kOpening, [&] {
        buttonInteractState = buttonInteract->activeSelf();
        if (buttonInteractState) buttonInteract->SetActive(false);
    });
    SetCrosshair(kOpening, false);
    SetNoteHolds(kOpening, true);
    naj = true;
    ShowPage(Tr(world(), "doctext5"));
    SetTimeScale(kOpening, 0.0);
}

void Docs5::PageOFF() {
    // Writes back what PageON found: a button that was hidden before the note opened gets false
    // here and stays hidden.
    Step(kClosing, [&] { buttonInteract->SetActive(buttonInteractState); });
    SetCrosshair(kClosing, true);
    SetNoteHolds(kClosing, false);
    HidePage(kClosing);
    Remove(kClosing, ButtonClosed);
    world().Destroy(gameObject());
}

}  // namespace game
