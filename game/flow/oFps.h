#pragma once
// Asks for 60 frames a second when the scene starts.

#include "engine/core/Component.h"

namespace engine {
class TypeRegistry;
}

namespace game {

class oFps : public engine::Component {
  public:
    static void Register(engine::TypeRegistry& registry);

  protected:
    void OnCreate() override;
};

}  // namespace game
