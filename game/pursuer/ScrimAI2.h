#pragma once
// The screamer attack cycle of episode 1: every 50 to 70 s of game time the ghost shows up with a
// scream over a film-noise overlay and the player freezes; closing the eyes within 3 s ends the
// attack, and a player who does not loses through this component's own game-over sequence. It runs
// only while enabled: the second note starts it, the last note of the episode stops it.
//
// Sections: fields; life; every frame; the attack; the game over.

#include <vector>

#include "engine/anim/Animator.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Asset.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/input/TouchButton.h"
#include "engine/player/CharacterController.h"
#include "engine/render/ScreenEffect.h"
#include "engine/ui/CanvasGroup.h"

namespace engine {
class TypeRegistry;
}

namespace game {

class ElapsedTime;
class eyesClosed;

class ScrimAI2 : public engine::Component {
  public:
    engine::Ref<engine::GameObject> scrim{"scrim"};
    engine::AssetRef<engine::AudioClip> scrimSound{"scrimSound"};
    float timerOt = 50.0f;
    float timerDo = 70.0f;
    engine::Ref<engine::GameObject> canvasGameOver{"canvasGameOver"};
    std::vector<engine::Ref<engine::CanvasGroup>> cGr;
    engine::Ref<engine::NoiseAndScratches> ns{"ns"};
    engine::Ref<engine::AudioSource> aus2{"aus2"};
    engine::AssetRef<engine::AudioClip> deadSound{"deadSound"};
    engine::Ref<engine::CanvasGroup> groupScrim{"groupScrim"};
    engine::Ref<engine::NoiseAndScratches> ns2{"ns2"};
    engine::Ref<engine::TouchButton> buttonEyes{"buttonEyes"};
    engine::Ref<eyesClosed> _eyesClosed{"_eyesClosed"};
    std::vector<engine::Ref<engine::GameObject>> disableOnScrim;
    engine::Ref<engine::GameObject> buttonInteract{"buttonInteract"};
    engine::Ref<ElapsedTime> elapsedTime{"elapsedTime"};
    engine::Ref<engine::CharacterController> fpc{"fpc"};
    engine::Ref<engine::AudioSource> aus{"aus"};
    bool vidn = false;
    float timer = 0.0f;
    bool tim = false;
    float timerGameOver = 3.0f;
    bool gameOver = false;
    bool a = false;
    bool buttonInteractState = false;
    bool scrimActive = false;
    engine::Ref<engine::Animator> animatorVorgatha{"animatorVorgatha"};

    void ScrimOn();
    void ScrimOff();
    void PlusTine();
    engine::Sequence GameOver();
    void MainMenu();

    static void Register(engine::TypeRegistry& registry);

  protected:
    void OnCreate() override;
    void OnStart() override;
    void OnUpdate() override;

  private:
    float DrawInterval();
};

}  // namespace game
