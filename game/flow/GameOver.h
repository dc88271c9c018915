#pragma once
// The end of a run caught by the ghost: the scream overlay and film noise, the death scene on the
// scream camera and the death sound, then the game-over screen over a frozen game. The loss is
// logged and the stopwatch stopped before anything waits. A second GameOff while the death scene
// runs does nothing, so a loss is logged once whoever calls.

#include <vector>

#include "engine/anim/Animator.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Asset.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/player/CharacterController.h"
#include "engine/render/ScreenEffect.h"
#include "engine/ui/CanvasGroup.h"

namespace engine {
class TypeRegistry;
}

namespace game {

class ElapsedTime;

class GameOver : public engine::Component {
  public:
    engine::Ref<engine::GameObject> scrimerCam{"scrimerCam"};
    engine::AssetRef<engine::AudioClip> deadSound{"deadSound"};
    engine::Ref<engine::GameObject> canvasGameOver{"canvasGameOver"};
    engine::Ref<engine::GameObject> crosshair{"crosshair"};
    engine::Ref<engine::GameObject> weaponCamera{"weaponCamera"};
    std::vector<engine::Ref<engine::CanvasGroup>> cGr;
    engine::Ref<engine::NoiseAndScratches> ns2{"ns2"};
    engine::Ref<engine::CanvasGroup> groupScrim{"groupScrim"};
    engine::Ref<ElapsedTime> elapsedTime{"elapsedTime"};
    engine::Ref<engine::CharacterController> fpc{"fpc"};
    engine::Ref<engine::Animator> animator{"animator"};
    engine::Ref<engine::AudioSource> aus{"aus"};

    void GameOff();
    engine::Sequence GameOffCor();
    void Vokrug();
    void MainMenu();

    static void Register(engine::TypeRegistry& registry);

  protected:
    void OnCreate() override;

  private:
    engine::SequenceHandle running_;
};

}  // namespace game
