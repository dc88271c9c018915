#pragma once
// The options beside the pause menu's three settings, and the notes read so far. While the pause
// menu is open a bar of three buttons stands beside it: Options (captions, reduced flashes, the
// scream's loudness, the time to shut the eyes, holding or toggling the eyes, field of view,
// inverted look, subtitle size), Controls (a key for each action and a pad button for interact,
// eyes and pause, rebound by pressing one; a key or button that two actions share is marked on
// both) and Notes (each note read in this play of the scene, to read again). Each panel hides the
// pause menu's own while it is open and gives it back on Back; closing the pause menu closes them.
//
// Every choice is saved at once under its own key (game/core/PlayerOptions.h) and applied at the
// start of each scene; a player who never opens these panels plays the game as it was built.
//
// Sections: fields; life; the panels; options; bindings; notes.

#include <array>
#include <string>
#include <vector>

#include "engine/audio/AudioSource.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/input/InputBindings.h"
#include "engine/render/Camera.h"
#include "engine/render/ScreenEffect.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"

namespace engine {
class InputSystem;
class TypeRegistry;
}  // namespace engine

namespace game {

class Pause;

class Options : public engine::Component {
  public:
    // The pause menu's own panel, hidden while one of these is open.
    engine::Ref<engine::GameObject> pausePanel{"pausePanel"};
    engine::Ref<engine::GameObject> bar{"bar"};
    engine::Ref<engine::GameObject> panelOptions{"panelOptions"};
    engine::Ref<engine::GameObject> panelControls{"panelControls"};
    engine::Ref<engine::GameObject> panelNotes{"panelNotes"};

    engine::Ref<engine::Toggle> toggleCaptions{"toggleCaptions"};
    engine::Ref<engine::Toggle> toggleFlashes{"toggleFlashes"};
    engine::Ref<engine::Toggle> toggleInvert{"toggleInvert"};
    engine::Ref<engine::Slider> sliderScream{"sliderScream"};
    engine::Ref<engine::Slider> sliderFov{"sliderFov"};
    engine::Ref<engine::Text> textScream{"textScream"};
    engine::Ref<engine::Text> textFov{"textFov"};
    engine::Ref<engine::Text> textReaction{"textReaction"};
    engine::Ref<engine::Text> textEyes{"textEyes"};
    engine::Ref<engine::Text> textSubsize{"textSubsize"};

    // In the order of kBindable: forward, back, left, right, interact, eyes, pause.
    std::vector<engine::Ref<engine::Text>> keyLabels;
    // Interact, eyes, pause.
    std::vector<engine::Ref<engine::Text>> padLabels;
    engine::Color colorBinding{0.86f, 0.83f, 0.76f, 1.0f};
    engine::Color colorConflict{1.0f, 0.35f, 0.29f, 1.0f};

    // One button a note, in the order they were read; each has a Text on a child.
    std::vector<engine::Ref<engine::GameObject>> noteButtons;
    engine::Ref<engine::GameObject> noteSheet{"noteSheet"};
    engine::Ref<engine::Text> noteText{"noteText"};
    engine::Ref<engine::Text> textNoNotes{"textNoNotes"};

    engine::Ref<Pause> ps{"ps"};

    // Names the bindings are saved under ("bind.forward", "pad.eyes").
    static constexpr std::array<const char*, 7> kBindable{"forward",  "back", "left", "right",
                                                          "interact", "eyes", "pause"};
    static constexpr std::array<const char*, 3> kPadBindable{"interact", "eyes", "pause"};

    // The saved bindings, or the defaults where none is saved, put into `bindings`.
    static void LoadBindings(engine::World& world, engine::InputBindings& bindings);
    // The bindings of the rows that share a key with another row (by kBindable), and of the pad
    // rows that share a button (by kPadBindable).
    static std::vector<bool> KeyConflicts(engine::InputBindings bindings);
    static std::vector<bool> PadConflicts(engine::InputBindings bindings);

    void OpenOptions();
    void OpenControls();
    void OpenNotes();
    void Back();

    void SetCaptions(bool on);
    void SetReducedFlashes(bool on);
    void SetScreamLoudness(float value);
    void NextReaction();
    void NextEyesMode();
    void SetFieldOfView(float degrees);
    void SetInvertLook(bool on);
    void NextSubtitleSize();

    // Waits for the next key (or pad button) and binds it to the named action; Escape gives up.
    void RebindKey(std::string action);
    void RebindPad(std::string action);
    void ResetBindings();

    // A note that has just been opened, kept to be read again.
    void NoteRead(const std::string& term);
    void ReadNote(int index);

    static void Register(engine::TypeRegistry& registry);

  protected:
    void OnCreate() override;
    void OnStart() override;
    void OnUpdate() override;

  private:
    void Open(engine::GameObject* panel);
    void CloseAll();
    void Apply();
    void ShowOptions();
    void ShowBindings();
    void ShowNotes();
    void Capture(engine::InputSystem& input);
    void SaveBinding(const std::string& action, bool pad, const std::string& name);

    bool menuOpen_ = false;
    std::string capturing_;
    bool capturingPad_ = false;
    std::vector<std::string> notes_;
    // What the scene gave them, before any option changed it.
    std::vector<std::pair<engine::Ref<engine::NoiseAndScratches>, float>> noise_;
    std::vector<std::pair<engine::Ref<engine::Text>, float>> subtitles_;
    std::vector<std::pair<engine::Ref<engine::AudioSource>, float>> screams_;
    std::vector<engine::Ref<engine::Camera>> cameras_;
    float sceneFov_ = 0.0f;
};

}  // namespace game
