#include "game/flow/Pause.h"

#include <cmath>
#include <limits>
#include <string>

#include <fmt/format.h>

#include "engine/audio/AudioSystem.h"
#include "engine/core/Log.h"
#include "engine/core/TypeRegistry.h"
#include "engine/core/World.h"
#include "engine/input/InputSystem.h"
#include "engine/player/EnableGameplayInput.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/UiTweens.h"
#include "game/core/Platform.h"

namespace game {

void Pause::Register(engine::TypeRegistry& r) {
    r.Class<Pause>("Pause")
        .Field("canvasPause", &Pause::canvasPause)
        .Field("groupPanelBlack", &Pause::groupPanelBlack)
        .Field("textSlVol", &Pause::textSlVol)
        .Field("textSliderSens", &Pause::textSliderSens)
        .Field("sld", &Pause::sld)
        .Field("sliderSens", &Pause::sliderSens)
        .Field("fpsGO", &Pause::fpsGO)
        .Field("toggle", &Pause::toggle)
        .Op("PauseOn", &Pause::PauseOn)
        .Op("PauseOff", &Pause::PauseOff)
        .Op("VolumeGame", &Pause::VolumeGame)
        .Op("Sensitivity", &Pause::Sensitivity)
        .Op("ToggleFPS", &Pause::ToggleFPS)
        .Op("Replay", &Pause::Replay)
        .Op("MainMenu", &Pause::MainMenu)
        .Op("Exit", &Pause::Exit)
        .Op("PauseSound", &Pause::PauseSound)
        .Op("StartPanelBlack", &Pause::StartPanelBlack)
        .UsesTerm("volume")
        .UsesTerm("sens")
        .FindsTag("Player");
}

// --- Life ---------------------------------------------------------------------------------------

void Pause::OnCreate() {
    aus = groupPanelBlack->GetComponent<engine::AudioSource>();
    fpc = &Require<engine::CharacterController>(RequireWithTag("Player"));
}

void Pause::OnStart() {
    auto& saved = Services(world()).saved();
    if (saved.HasKey("toggle") && saved.LoadText("toggle") == "on") {
        fpsGO->SetActive(true);
        b = false;
        toggle->SetIsOn(true);
    } else {
        fpsGO->SetActive(false);
        // From on to off this calls ToggleFPS, which keeps `b` in step with the toggle.
        toggle->SetIsOn(false);
    }

    const float volume =
        saved.HasKey("volume") ? LoadSetting("volume", 0.0f, 1.0f, kDefaultVolume) : kDefaultVolume;
    valueSave = volume * 100.0f;
    // The slider applies it through VolumeGame only when its value changes; a volume equal to
    // the slider's value in the scene must be applied all the same.
    RequireSystem<engine::AudioSystem>().SetMasterVolume(volume);
    sld->SetValue(volume);

    const float sens = saved.HasKey("sens") ? LoadSetting("sens", 1.0f, 12.0f, kDefaultSensitivity)
                                            : kDefaultSensitivity;
    Sensitivity(sens);
    sliderSens->SetValue(sens);

    pause = false;
    // Half to even, as the label has always rounded the saved value.
    ShowVolume(std::lrint(valueSave));
}

void Pause::OnUpdate() {
    if (!RequireSystem<engine::InputSystem>().WasPressed(engine::InputAction::Pause)) return;
    if (canvasPause->activeSelf()) {
        PauseOff();
        return;
    }
    // Only over a running game or an open note: the intro, a death scene and the end screens
    // stop the game for good, and closing the menu would set them going again.
    const bool running = fpc->gameplayInputEnabled() && world().time().timeScale > 0.0;
    if (running || pause) PauseOn();
}

float Pause::LoadSetting(const char* key, float low, float high, float fallback) {
    auto& saved = Services(world()).saved();
    // A number that no float holds, or a value of another type, reads as the not-a-number
    // given here.
    const float value = saved.LoadFloat(key, std::numeric_limits<float>::quiet_NaN());
    if (std::isfinite(value) && value >= low && value <= high) return value;
    engine::LogWarning(
        "The saved setting \"{}\" is damaged (it should be a number from {} to {}); using {} "
        "instead and saving that over it.",
        key, low, high, fallback);
    saved.SaveFloat(key, fallback);
    return fallback;
}

// --- Opening and closing ------------------------------------------------------------------------

void Pause::PauseOn() {
    for (engine::AudioSource* source : world().FindAll<engine::AudioSource>()) {
        if (!source->IsPlaying()) continue;
        masAus.emplace_back(source);
        source->Pause();
    }
    canvasPause->SetActive(true);
    aus->Play();
    if (pause) return;
    world().SetTimeScale(0.0);
    fpc->events().Raise(engine::EnableGameplayInput{false});
}

void Pause::PauseOff() {
    // Play resumes a paused source where it was; a source gone since is skipped.
    for (auto& source : masAus)
        if (source) source->Play();
    masAus.clear();
    canvasPause->SetActive(false);
    if (pause) return;
    world().SetTimeScale(1.0);
    fpc->events().Raise(engine::EnableGameplayInput{true});
}

// --- Settings -----------------------------------------------------------------------------------

void Pause::VolumeGame(float i) {
    if (std::isnan(i)) return;
    i = std::clamp(i, 0.0f, 1.0f);
    RequireSystem<engine::AudioSystem>().SetMasterVolume(i);
    ShowVolume(std::lround(i * 100.0f));
    Services(world()).saved().SaveFloat("volume", i);
}

void Pause::ShowVolume(long percent) {
    textSlVol->SetText(fmt::format("{}: {}%", Tr(world(), "volume"), percent));
}

void Pause::Sensitivity(float sensValue) {
    if (!std::isfinite(sensValue)) return;
    // Only the whole steps of the slider mean anything; another value is kept as it is.
    if (sensValue >= 1.0f && sensValue <= 12.0f && sensValue == std::floor(sensValue))
        RequireSystem<engine::InputSystem>().SetLookSensitivity(
            kSensitivitySteps[static_cast<int>(sensValue) - 1]);
    Services(world()).saved().SaveFloat("sens", sensValue);
    textSliderSens->SetText(fmt::format("{}: {}", Tr(world(), "sens"), sensValue));
}

void Pause::ToggleFPS() {
    const bool old = b;
    b = !b;
    fpsGO->SetActive(old);
    Services(world()).saved().SaveText("toggle", old ? "on" : "off");
}

// --- Leaving ------------------------------------------------------------------------------------

void Pause::Replay() {
    auto& scenes = RequireSystem<engine::SceneManager>();
    scenes.LoadScene(scenes.activeSceneName());
    world().SetTimeScale(1.0);
}

void Pause::MainMenu() {
    // No fade of this scene may run on into the menu.
    world().tweens().KillAll();
    RequireSystem<engine::SceneManager>().LoadScene("menu");
    world().SetTimeScale(1.0);
}

void Pause::Exit() {
    Services(world()).application().Quit();
}

void Pause::PauseSound() {
    aus->Play();
}

void Pause::StartPanelBlack() {
    groupPanelBlack->alpha = 1.0f;
    world().tweens().Rewind(*groupPanelBlack);
    // Unscaled: the panel also fades over a stopped game.
    engine::FadeAlpha(world(), *groupPanelBlack, 0.0f, 0.5).Unscaled();
}

}  // namespace game
