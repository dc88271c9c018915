#pragma once
// The second note, never offered to the player: the door-closing scare opens it at its end.
// Closing it lets the ghost's attacks begin and shows the close-eyes control.

#include <vector>

#include "engine/ui/Button.h"
#include "game/interactables/NotePage.h"

namespace game {

class Docs2 : public NotePage {
  public:
    engine::Ref<engine::Button> ButtonClosed2{"ButtonClosed2"};
    engine::Ref<engine::GameObject> CanvasEyes{"CanvasEyes"};
    // The screamer attack cycle; only its enable switch is used.
    engine::Ref<engine::Component> scr2{"scr2"};
    std::vector<engine::Ref<engine::GameObject>> goPosleDC2;
    engine::Ref<engine::GameObject> buttonInteract{"buttonInteract"};
    bool buttonInteractState = false;

    bool CanInteract(engine::GameObject& character) override;
    void Interact(engine::GameObject& character) override;
    void PageON() override;
    void PageOFF() override;

    static void Register(engine::TypeRegistry& registry);
};

}  // namespace game
