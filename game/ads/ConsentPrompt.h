#pragma once
// Puts the advert consent question up when the menu opens and the player has not answered it yet.
// Answering, and asking again later from the menu, are the dialog's own controls.

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"

namespace engine {
class TypeRegistry;
}

namespace game {

class ConsentPrompt : public engine::Component {
  public:
    engine::Ref<engine::GameObject> dialog{"dialog"};

    static void Register(engine::TypeRegistry& registry);

  protected:
    void OnStart() override;
};

}  // namespace game
