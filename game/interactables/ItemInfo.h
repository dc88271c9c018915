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
    // Classes that define their own creation or first-frame step call these first.
    void OnCreate() override;
    void OnStart() override;
};

}  // namespace game
