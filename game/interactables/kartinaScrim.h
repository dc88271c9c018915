#pragma once
// A volume before the painting: the first time the player walks in, a hint that it is worth a
// closer look.

#include <cstdint>

#include "engine/core/Component.h"
#include "game/core/Platform.h"

namespace engine {
class TypeRegistry;
}

namespace game {

class kartinaScrim : public engine::Component {
  public:
    std::int32_t playerLayer = kPlayerLayer;
    bool InTrigger = false;

    static void Register(engine::TypeRegistry& registry);

  protected:
    void OnStart() override;
    void OnTriggerEnter(engine::GameObject& other) override;
};

}  // namespace game
