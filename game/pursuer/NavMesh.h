#pragma once
// Walks its object's navigation agent to a fixed target, every frame while enabled.

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/nav/NavMeshAgent.h"

namespace engine {
class TypeRegistry;
}

namespace game {

class NavMesh : public engine::Component {
  public:
    engine::Ref<engine::GameObject> Target{"Target"};
    engine::Ref<engine::NavMeshAgent> NavComponent{"NavComponent"};

    static void Register(engine::TypeRegistry& registry);

  protected:
    void OnCreate() override;
    void OnUpdate() override;
};

}  // namespace game
