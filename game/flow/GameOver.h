#pragma once
// The end of a run caught by the ghost: the loss is logged and the stopwatch stopped at once, the
// scream overlay fades in with film noise, the scream camera comes on, the death sound plays, the
// game-over screen follows 3.7 s after the call, and one death-sound length later the game
// freezes behind it until a scene is loaded. The screen's links count their clicks.
//
// Sections: fields; life; the death scene; the screen's controls.

#include <string_view>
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

    // Starts the death scene; once it has started, further calls do nothing, so the kill zone
    // and the easter egg together cannot log two losses or play two deaths.
    void GameOff();
    engine::Sequence GameOffCor();
    void Vokrug();
    void MainMenu();
    void OpenURL_VK();
    void OpenURL_FB();
    void OpenURL_INST();
    void OpenURL_TIK_TOK();
    void OpenURL_RATE();
    void OpenURL_OtherGames();

    static void Register(engine::TypeRegistry& registry);

  protected:
    void OnCreate() override;

  private:
    // Opens the settings' link of that name, when it is set, and counts the click.
    void OpenLink(std::string_view link, std::string_view value);
    void LogClick(std::string_view value);

    bool dead_ = false;
};

}  // namespace game
