#pragma once
// The smoke of the finale drifting along its path: towards each point in turn it covers, each
// frame, half the frame time's share of the remaining way (the distance shrinks as about e^(-t/2)
// in game time), and a point counts as reached within 0.5 of it. The last one reached lets the
// finale go on.

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"

namespace engine {
class TypeRegistry;
}

namespace game {

class TheEnd;

class SmokePos : public engine::Component {
  public:
    static constexpr float kReached = 0.5f;

    std::vector<engine::Ref<engine::GameObject>> pos;
    int a = 0;
    engine::Ref<TheEnd> theEnd{"theEnd"};

    static void Register(engine::TypeRegistry& registry);

  protected:
    void OnStart() override;
    void OnUpdate() override;
};

}  // namespace game
