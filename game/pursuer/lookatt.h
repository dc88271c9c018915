#pragma once
// Keeps its object's forward axis on a target, every frame.

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"

namespace engine {
class TypeRegistry;
}

namespace game {

class lookatt : public engine::Component {
  public:
    engine::Ref<engine::GameObject> target{"target"};

    static void Register(engine::TypeRegistry& registry);

  protected:
    void OnUpdate() override;
};

}  // namespace game
