#pragma once
// The chasing ghost: she follows the player over the navigation mesh on every physics step and
// pushes open a closed door that stands in her way.

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/nav/NavMeshAgent.h"

namespace engine {
class TypeRegistry;
}

namespace game {

class ScrimAI : public engine::Component {
  public:
    engine::Ref<engine::GameObject> ForHit{"ForHit"};
    engine::Ref<engine::GameObject> player{"player"};
    engine::Ref<engine::NavMeshAgent> agent{"agent"};

    static void Register(engine::TypeRegistry& registry);

  protected:
    void OnCreate() override;
    void OnPhysicsStep() override;
};

}  // namespace game
