#pragma once
// The player's eyes: two eyelid images that shut (vertical scale 2.3) and open (1) in closeTime,
// driven by the eyes control. Closing them during an attack ends it closeTime later; opening them
// sooner ends it at once.

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scheduler.h"

namespace engine {
class TypeRegistry;
}

namespace game {

class ScrimAI2;

class eyesClosed : public engine::Component {
  public:
    engine::Ref<engine::GameObject> imageOne{"imageOne"};
    engine::Ref<engine::GameObject> imageTwo{"imageTwo"};
    engine::Ref<ScrimAI2> scr2{"scr2"};
    float closeTime = 0.2f;
    bool IsOpen = true;
    engine::ScheduleHandle scheduledEventBase;

    void EyesClose();
    void EyesOpen();

    static void Register(engine::TypeRegistry& registry);

  protected:
    void OnStart() override;
};

}  // namespace game
