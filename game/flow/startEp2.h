#pragma once
// Goes from the end of episode 1 straight into episode 2.

#include "engine/core/Component.h"
#include "engine/ui/Text.h"

namespace engine {
class TypeRegistry;
}

namespace game {

class startEp2 : public engine::Component {
  public:
    engine::Ref<engine::Text> textStartEpisode2{"textStartEpisode2"};

    void StartScene2();

    static void Register(engine::TypeRegistry& registry);
};

}  // namespace game
