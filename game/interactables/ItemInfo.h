#pragma once
// The base of every object the player uses by facing it and pressing interact: a display name that
// is translated on the first frame, the player, and the default answers to what the interaction
// ability asks.

#include <string>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/player/Interactable.h"

namespace engine {
class TypeRegistry;
}

namespace game {

class ItemInfo : public engine::Component, public engine::Interactable {
  public:
    // A translation term until the first frame; the translated name from then on.
    std::string itemName;
    engine::Ref<engine::GameObject> player{"player"};

    bool CanInteract(engine::GameObject& character) override;
    std::string AbilityMessage() override;

    static void Register(engine::TypeRegistry& registry);

  protected:
    // The base's creation and first-frame steps run first, then the derived class's own.
    void OnCreate() final;
    void OnStart() final;
    virtual void OnItemCreate() {}
    virtual void OnItemStart() {}
};

}  // namespace game
