#pragma once
// The opening of an episode: the intro text fades in over a frozen player, its close button comes
// after 1.5 s, and closing it hands the game to the player, starts the stopwatch and logs the
// start.

#include "engine/core/Component.h"
#include "engine/core/Scheduler.h"
#include "engine/player/CharacterController.h"
#include "engine/ui/CanvasGroup.h"

namespace engine {
class TypeRegistry;
}

namespace game {

class ElapsedTime;

class StartScene : public engine::Component {
  public:
    engine::Ref<engine::CanvasGroup> buttonCloseCanvasGroup{"buttonCloseCanvasGroup"};
    engine::Ref<engine::CanvasGroup> textStartCanvasGroup{"textStartCanvasGroup"};
    engine::Ref<ElapsedTime> elapsedTime{"elapsedTime"};
    engine::Ref<engine::CharacterController> fpc{"fpc"};
    engine::ScheduleHandle scheduledEventBaseStartScene;

    void ButtonActive();
    void ButtonClose();

    static void Register(engine::TypeRegistry& registry);

  protected:
    void OnCreate() override;
    void OnStart() override;
};

}  // namespace game
