#pragma once
// Shuts and locks a row of doors behind the player, one a second, each time the player walks in.

#include <vector>

#include "engine/core/Component.h"
#include "game/core/Platform.h"

namespace engine {
class TypeRegistry;
}

namespace game {

class Doors;

class closeExit : public engine::Component {
  public:
    std::vector<engine::Ref<Doors>> doors;
    int playerLayer = kPlayerLayer;

    static void Register(engine::TypeRegistry& registry);

  protected:
    void OnTriggerEnter(engine::GameObject& other) override;

  private:
    engine::Sequence CloseDoor();
};

}  // namespace game
