#pragma once
// A clock on the screen in minutes and seconds of game time since the game started, rewritten
// once a second; it stands still while the game is paused.

#include <string>

#include "engine/core/Component.h"
#include "engine/ui/Text.h"

namespace engine {
class TypeRegistry;
}

namespace game {

class timerTime : public engine::Component {
  public:
    engine::Ref<engine::Text> timer{"timer"};
    float vrem = 0.0f;

    void Timer();
    // "m:ss": whole minutes, as many digits as they take, and the seconds cut, not rounded.
    static std::string Format(float seconds);

    static void Register(engine::TypeRegistry& registry);

  protected:
    void OnStart() override;
};

}  // namespace game
