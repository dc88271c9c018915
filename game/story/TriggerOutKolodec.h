#pragma once
// A line by the well, said once: the first thing to walk in takes the volume away, and only the
// player hears the line.

#include "engine/core/Component.h"
#include "game/core/Platform.h"

namespace engine {
class TypeRegistry;
}

namespace game {

class TriggerOutKolodec : public engine::Component {
  public:
    int playerLayer = kPlayerLayer;
    bool odin = false;

    static void Register(engine::TypeRegistry& registry);

  protected:
    void OnStart() override;
    void OnTriggerEnter(engine::GameObject& other) override;
};

}  // namespace game
