#pragma once
// Says whether the ghost is in view: the renderer on its object coming into and going out of view
// of any camera sets and clears one flag for the whole game. With several of them the latest
// notice wins; the end of a screamer attack clears it too.

#include "engine/core/Component.h"

namespace engine {
class TypeRegistry;
}

namespace game {

class Vidno : public engine::Component {
  public:
    static inline bool vidnoo = false;

    static void Register(engine::TypeRegistry& registry);

  protected:
    void OnStart() override;
    void OnBecameVisible() override;
    void OnBecameInvisible() override;
};

}  // namespace game
