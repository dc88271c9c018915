#pragma once
// A chest whose lid a story object opens by playing its animation.

#include "engine/anim/ClipPlayer.h"
#include "engine/core/Component.h"

namespace engine {
class TypeRegistry;
}

namespace game {

class OpenChest : public engine::Component {
  public:
    engine::Ref<engine::ClipPlayer> anim{"anim"};

    void Open();

    static void Register(engine::TypeRegistry& registry);

  protected:
    void OnStart() override;
};

}  // namespace game
