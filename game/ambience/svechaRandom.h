#pragma once
// A candle's wavering light: a new intensity every frame, paused game or not.

#include "engine/core/Component.h"
#include "engine/render/Light.h"

namespace engine {
class TypeRegistry;
}

namespace game {

class svechaRandom : public engine::Component {
  public:
    engine::Ref<engine::Light> svecha{"svecha"};
    float minIntensity = 0.9f;
    float maxIntensity = 1.2f;

    static void Register(engine::TypeRegistry& registry);

  protected:
    void OnUpdate() override;
};

}  // namespace game
