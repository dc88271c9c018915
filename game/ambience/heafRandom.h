#pragma once
// A head that twitches: twenty times a second its nod angle jumps to a new whole number of degrees.

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"

namespace engine {
class TypeRegistry;
}

namespace game {

class heafRandom : public engine::Component {
  public:
    engine::Ref<engine::GameObject> Head{"Head"};
    int pozX = 0;

    void Pos();

    static void Register(engine::TypeRegistry& registry);

  protected:
    void OnStart() override;
    void OnUpdate() override;
};

}  // namespace game
