#pragma once
// A shine that sweeps across its parent button at intervals while the button pulses.

#include "engine/core/Component.h"

namespace engine {
class TypeRegistry;
}

namespace game {

class ShineEffectUI : public engine::Component {
  public:
    float endPosition = 150.0f;
    float speed = 1.0f;
    float delay = 6.0f;

    void StartEffect();

    static void Register(engine::TypeRegistry& registry);

  protected:
    void OnStart() override;
};

}  // namespace game
