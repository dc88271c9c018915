#include "game/flow/GameOver.h"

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
        .Op("MainMenu", &GameOver::MainMenu)
        .FindsTag("Player");
}

void GameOver::OnCreate() {
    fpc = &Require<engine::CharacterController>(RequireWithTag("Player"));
    aus = GetComponent<engine::AudioSource>();
    animator = scrimerCam->GetComponent<engine::Animator>();
}

void GameOver::GameOff() {
    if (IsRunning(running_)) return;
    running_ = StartSequence(GameOffCor());
}

engine::Sequence GameOver::GameOffCor() {
    const std::string scene = RequireSystem<engine::SceneManager>().activeSceneName();
    elapsedTime->StopTime();
    Services(world()).analytics().LogEvent(engine::services::Analytics::kLevelEnd, scene,
                                           "Game_Over_(" + elapsedTime->GetElapsedTime() + ")");
    Vokrug();
    fpc->events().Raise(engine::EnableGameplayInput{false});
    scrimerCam->SetActive(true);
    crosshair->SetActive(false);
    weaponCamera->SetActive(false);
    co_await engine::Wait(2.0);
    animator->SetBool("PlayBool", true);
    if (!aus->isPlaying()) {
        aus->SetClip(deadSound);
        aus->Play();
    }
    co_await engine::Wait(1.7);
    for (auto& group : cGr) group->alpha = 0.0f;
    canvasGameOver->SetActive(true);
    co_await engine::Wait(deadSound->Length());
    scrimerCam->SetActive(false);
    world().SetTimeScale(0.0);
}

void GameOver::Vokrug() {
    groupScrim->gameObject().SetActive(true);
    ns2->SetEnabled(true);
    groupScrim->alpha = 0.0f;
    engine::FadeAlpha(world(), *groupScrim, 1.0f, 1.5);
}

void GameOver::MainMenu() {
    RequireSystem<engine::SceneManager>().LoadScene("menu");
    world().SetTimeScale(1.0);
}

}  // namespace game
