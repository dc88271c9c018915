#pragma once
// The pause menu of an episode and the three settings it keeps: the master volume, the look
// sensitivity (mouse, touch and gamepad alike) and the frame-rate display. Each is saved the
// moment it changes and restored on the first frame of the next episode scene. Opening the menu
// stops the game and pauses every sound that plays; closing it brings both back, unless a note is
// open, which keeps the game stopped under it (`pause`).
//
// The menu's controls call the operations; Escape and the gamepad's Start open and close it too,
// but only over a game that is running or a note, never over the intro, a death scene or an end
// screen, which stop the game for good.
//
// Sections: fields; life; opening and closing; settings; leaving.

#include <vector>

#include "engine/audio/AudioSource.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/player/CharacterController.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"

namespace engine {
class TypeRegistry;
}

namespace game {

class Pause : public engine::Component {
  public:
    // The look-sensitivity multiplier of each whole slider value from 1 to 12.
    static constexpr float kSensitivitySteps[12] = {0.01f, 0.05f, 0.1f, 0.25f, 0.5f, 1.0f,
                                                    2.0f,  3.0f,  4.0f, 5.0f,  6.0f, 7.0f};
    static constexpr float kDefaultVolume = 1.0f;
    static constexpr float kDefaultSensitivity = 6.0f;

    engine::Ref<engine::GameObject> canvasPause{"canvasPause"};
    engine::Ref<engine::CanvasGroup> groupPanelBlack{"groupPanelBlack"};
    engine::Ref<engine::Text> textSlVol{"textSlVol"};
    engine::Ref<engine::Text> textSliderSens{"textSliderSens"};
    engine::Ref<engine::Slider> sld{"sld"};
    engine::Ref<engine::Slider> sliderSens{"sliderSens"};
    engine::Ref<engine::GameObject> fpsGO{"fpsGO"};
    engine::Ref<engine::Toggle> toggle{"toggle"};
    float valueSave = 100.0f;
    engine::Ref<engine::CharacterController> fpc{"fpc"};
    std::vector<engine::Ref<engine::AudioSource>> masAus;
    bool b = false;
    engine::Ref<engine::AudioSource> aus{"aus"};
    bool pause = false;

    void PauseOn();
    void PauseOff();
    // A volume outside 0 to 1 is taken as the nearest end; not-a-number changes nothing.
    void VolumeGame(float i);
    // Not-a-number and the infinities change nothing: they can be neither shown nor saved.
    void Sensitivity(float sensValue);
    void ToggleFPS();
    void Replay();
    void MainMenu();
    void Exit();
    void PauseSound();
    void StartPanelBlack();

    static void Register(engine::TypeRegistry& registry);

  protected:
    void OnCreate() override;
    void OnStart() override;
    void OnUpdate() override;

  private:
    // The saved value under `key` if it is a number from `low` to `high`; else `fallback`, with
    // one line saying what was wrong, and the fallback saved over the damage.
    float LoadSetting(const char* key, float low, float high, float fallback);
    void ShowVolume(long percent);
};

}  // namespace game
