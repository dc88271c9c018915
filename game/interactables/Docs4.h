#pragma once
// The fourth note: closing it makes the book usable. A dialog that is showing when it opens
// stays on screen.

#include "game/interactables/NotePage.h"

namespace game {

class TakeBook;

class Docs4 : public NotePage {
  public:
    bool naj = false;
    engine::Ref<engine::GameObject> ButtonClosed{"ButtonClosed"};
    engine::Ref<engine::GameObject> buttonInteract{"buttonInteract"};
    bool buttonInteractState = false;
    engine::Ref<TakeBook> takeBook{"takeBook"};

    void Interact(engine::GameObject& character) override;
    void PageON() override;
    void PageOFF() override;

    static void Register(engine::TypeRegistry& registry);

  protected:
    void OnItemStart() override;
};

}  // namespace game
