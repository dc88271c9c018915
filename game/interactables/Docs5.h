#pragma once
// The fifth note, which the book brings out: it only tells. A dialog that is showing when it
// opens stays on screen.

#include "game/interactables/NotePage.h"

namespace game {

class Docs5 : public NotePage {
  public:
    bool naj = false;
    engine::Ref<engine::GameObject> ButtonClosed{"ButtonClosed"};
    engine::Ref<engine::GameObject> buttonInteract{"buttonInteract"};
    bool buttonInteractState = false;

    void Interact(engine::GameObject& character) override;
    void PageON() override;
    void PageOFF() override;

    static void Register(engine::TypeRegistry& registry);

  protected:
    void OnItemStart() override;
};

}  // namespace game
