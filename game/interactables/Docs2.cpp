/*
 * Opening the page stores the interact button's state, takes control from the player and stops
 * time. Closing it restores the button, switches on the objects and component held in its fields,
 * and destroys the note.
 */
#include "game/interactables/Docs2.h"

#include "engine/core/TypeRegistry.h"
#include "game/core/Platform.h"

namespace game {

void Docs2::Register(engine::TypeRegistry& r) {
    r.Class<Docs2>("Docs2")
        .Base<NotePage>()
        .Field("ButtonClosed2", &Docs2::ButtonClosed2)
        .Field("CanvasEyes", &Docs2::CanvasEyes)
        .Field("scr2", &Docs2::scr2)
        .Field("goPosleDC2", &Docs2::goPosleDC2)
        .Field("buttonInteract", &Docs2::buttonInteract)
        .UsesTerm("doctext2");
}

bool Docs2::CanInteract(engine::GameObject&) {
    // This refuses the player's offer only; a direct call to Interact or PageON still opens the
    // page.
    return false;
}

void Docs2::Interact(engine::GameObject&) {
    PageON();
}

void Docs2::PageON() {
    Step(kOpening, [&] {
        // Saved before the button is hidden, so PageOFF can bring back a button that was showing
        // without turning on one that was not.
        buttonInteractState = buttonInteract->activeSelf();
        if (buttonInteractState) buttonInteract->SetActive(false);
    });
    SetCrosshair(kOpening, false);
    SetNoteHolds(kOpening, true);
    Step(kOpening, [&] { ButtonClosed2->SetInteractable(true); });
    ShowPage(Tr(world(), "doctext2"));
    HideDialog();
    SetTimeScale(kOpening, 0.0);
}

void Docs2::PageOFF() {
    Step(kClosing, [&] { buttonInteract->SetActive(buttonInteractState); });
    SetCrosshair(kClosing, true);
    for (auto& object : goPosleDC2) Step(kClosing, [&] { object->SetActive(true); });
    SetNoteHolds(kClosing, false);
    Step(kClosing, [&] { CanvasEyes->SetActive(true); });
    Step(kClosing, [&] { scr2->SetEnabled(true); });
    HidePage(kClosing);
    Step(kClosing, [&] { world().Destroy(ButtonClosed2->gameObject()); });
    // Comes last, since the steps above read this component's fields.
    world().Destroy(gameObject());
}

}  // namespace game
