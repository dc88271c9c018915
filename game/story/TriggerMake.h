#pragma once
// In the outbuilding: walking in lets the ghost loose, and a second later the player says so. The
// volume is gone with its line.

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "game/core/Platform.h"

namespace engine {
class TypeRegistry;
}

namespace game {

class TriggerMake : public engine::Component {
  public:
    engine::Ref<engine::GameObject> scrimer{"scrimer"};
    int playerLayer = kPlayerLayer;

    static void Register(engine::TypeRegistry& registry);

  protected:
    void OnTriggerEnter(engine::GameObject& other) override;

  private:
    engine::Sequence Dial();
};

}  // namespace game
