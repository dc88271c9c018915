#pragma once
// The first note. Opening it arms the door-closing scare, which stays armed however soon the
// note is closed again.

#include "game/interactables/NotePage.h"

namespace game {

class Docs : public NotePage {
  public:
    engine::Ref<engine::GameObject> doorClosef{"doorClosef"};
    engine::Ref<engine::GameObject> ButtonClosed{"ButtonClosed"};
    bool naj = false;

    void Interact(engine::GameObject& character) override;
    void PageON() override;
    void PageOFF() override;

    static void Register(engine::TypeRegistry& registry);

  protected:
    void OnItemStart() override;
};

}  // namespace game
