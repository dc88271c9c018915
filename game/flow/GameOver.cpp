/*
 * Runs the death scene as one timed sequence and serves the buttons of the screen it ends on.
 * GameOff starts GameOffCor once; the sequence stops the stopwatch, logs the loss, takes input
 * away, then changes cameras, sound and panels between waits. It ends with the time scale at 0,
 * and MainMenu sets it back to 1.
 */
#include "game/flow/GameOver.h"

#include <string>

#include "engine/core/TypeRegistry.h"
#include "engine/core/World.h"
#include "engine/player/EnableGameplayInput.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/UiTweens.h"
#include "game/core/Platform.h"
#include "game/flow/ElapsedTime.h"

namespace game {

void GameOver::Register(engine::TypeRegistry& r) {
    r.Class<GameOver>("GameOver")
        .Field("scrimerCam", &GameOver::scrimerCam)
        .Field("deadSound", &GameOver::deadSound)
        .Field("canvasGameOver", &GameOver::canvasGameOver)
        .Field("crosshair", &GameOver::crosshair)
        .Field("weaponCamera", &GameOver::weaponCamera)
        .Field("cGr", &GameOver::cGr)
        .Field("ns2", &GameOver::ns2)
        .Field("groupScrim", &GameOver::groupScrim)
        .Field("elapsedTime", &GameOver::elapsedTime)
        .Op("GameOff", &GameOver::GameOff)
        .Op("Vokrug", &GameOver::Vokrug)
        .Op("MainMenu", &GameOver::MainMenu)
        .Op("OpenURL_VK", &GameOver::OpenURL_VK)
        .Op("OpenURL_FB", &GameOver::OpenURL_FB)
        .Op("OpenURL_INST", &GameOver::OpenURL_INST)
        .Op("OpenURL_TIK_TOK", &GameOver::OpenURL_TIK_TOK)
        .Op("OpenURL_RATE", &GameOver::OpenURL_RATE)
        .Op("OpenURL_OtherGames", &GameOver::OpenURL_OtherGames)
        .FindsTag("Player");
}

// --- Life ---------------------------------------------------------------------------------------

void GameOver::OnCreate() {
    // These three are not registered as fields, so they are looked up here, before GameOffCor uses
    // them.
    fpc = &Require<engine::CharacterController>(RequireWithTag("Player"));
    animator = scrimerCam->GetComponent<engine::Animator>();
    aus = GetComponent<engine::AudioSource>();
}

// --- The death scene ----------------------------------------------------------------------------

void GameOver::GameOff() {
    if (dead_) return;
    dead_ = true;
    StartSequence(GameOffCor());
}

engine::Sequence GameOver::GameOffCor() {
    // Logged before any wait: a player who quits during the death scene has still lost.
    const std::string scene = RequireSystem<engine::SceneManager>().activeSceneName();
    // Stopping keeps the sum, so the event carries the same time the stopwatch has just logged,
    // such as Game_Over_(00:12:05).
    elapsedTime->StopTime();
    Services(world()).analytics().LogEvent(engine::services::Analytics::kLevelEnd, scene,
                                           "Game_Over_(" + elapsedTime->GetElapsedTime() + ")");
    // Not waited for: the fade takes 1.5 s and runs within the 2 s wait below.
    Vokrug();
    fpc->events().Raise(engine::EnableGameplayInput{false});
    scrimerCam->SetActive(true);
    crosshair->SetActive(false);
    weaponCamera->SetActive(false);
    co_await engine::Wait(2.0);

    animator->SetBool("PlayBool", true);
    // A source that is already playing keeps its own clip; the wait further down still lasts as
    // long as deadSound.
    if (!aus->IsPlaying()) {
        aus->SetClip(deadSound);
        aus->Play();
    }
    co_await engine::Wait(1.7);

    // The groups are made invisible before the game-over canvas is switched on, so they do not
    // show over it.
    for (auto& group : cGr) group->alpha = 0.0f;
    canvasGameOver->SetActive(true);
    co_await engine::Wait(deadSound->Length());

    scrimerCam->SetActive(false);
    // The freeze comes after the last wait, when the sequence has nothing left to time.
    world().SetTimeScale(0.0);
}

// Can also be called on its own as a registered operation. Alpha goes back to 0 first, so each
// call fades in from nothing to full.
void GameOver::Vokrug() {
    groupScrim->gameObject().SetActive(true);
    ns2->SetEnabled(true);
    groupScrim->alpha = 0.0f;
    engine::FadeAlpha(world(), *groupScrim, 1.0f, 1.5);
}

// --- The screen's controls ----------------------------------------------------------------------

void GameOver::MainMenu() {
    RequireSystem<engine::SceneManager>().LoadScene("menu");
    // Undoes the freeze GameOffCor ends with; otherwise the menu would start with its game time
    // standing still.
    world().SetTimeScale(1.0);
}

void GameOver::OpenLink(std::string_view link, std::string_view value) {
    auto& services = Services(world());
    // A link the build leaves unset opens nothing; the click still counts.
    if (const std::string url = services.settings().Link(link); !url.empty())
        services.application().OpenLink(url);
    LogClick(value);
}

void GameOver::LogClick(std::string_view value) {
    // The category is fixed to this screen, which keeps its clicks apart from those the menu logs
    // under the same event name.
    Services(world()).analytics().LogEvent("open_url", "end_scene", value);
}

void GameOver::OpenURL_VK() {
    OpenLink("vk", "vk");
}

void GameOver::OpenURL_FB() {
    OpenLink("facebook", "facebook");
}

void GameOver::OpenURL_INST() {
    OpenLink("instagram", "instagram");
}

void GameOver::OpenURL_TIK_TOK() {
    OpenLink("tik_tok", "tik_tok");
}

void GameOver::OpenURL_RATE() {
    // Asks the platform for a review instead of opening a link from the settings, so it counts its
    // click itself.
    Services(world()).application().RequestStoreReview();
    LogClick("rate");
}

void GameOver::OpenURL_OtherGames() {
    OpenLink("other_games", "other_games");
}

}  // namespace game
