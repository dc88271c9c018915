#pragma once
// Marks a rain sound of the house; it does nothing itself.

#include "engine/core/Component.h"

namespace engine {
class TypeRegistry;
}

namespace game {

class RainSoundAI : public engine::Component {
  public:
    static void Register(engine::TypeRegistry& registry);
};

}  // namespace game
