#pragma once
// Old floorboards crack once under whatever steps on them first.

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"

namespace engine {
class TypeRegistry;
}

namespace game {

class floorcrackingAudio : public engine::Component {
  public:
    engine::Ref<engine::GameObject> floorCrackingAudio{"floorCrackingAudio"};
    bool inTrigger = false;

    static void Register(engine::TypeRegistry& registry);

  protected:
    void OnStart() override;
    void OnTriggerEnter(engine::GameObject& other) override;
};

}  // namespace game
