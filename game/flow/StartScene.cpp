/*
 * Withholds the player's input with an event raised on the controller that OnCreate finds by tag,
 * and gives it back with the same event in ButtonClose. OnStart begins the text's 3 s fade and
 * schedules ButtonActive at 1.5 s; the button's own 1.5 s fade then brings both to full alpha
 * together, at 3 s. ButtonClose ends the sequence by destroying this object.
 */
#include "game/flow/StartScene.h"

#include "engine/core/TypeRegistry.h"
#include "engine/core/World.h"
#include "engine/player/EnableGameplayInput.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/UiTweens.h"
#include "game/core/Platform.h"
#include "game/flow/ElapsedTime.h"

namespace game {

void StartScene::Register(engine::TypeRegistry& r) {
    r.Class<StartScene>("StartScene")
        .Field("buttonCloseCanvasGroup", &StartScene::buttonCloseCanvasGroup)
        .Field("textStartCanvasGroup", &StartScene::textStartCanvasGroup)
        .Field("elapsedTime", &StartScene::elapsedTime)
        .Op("ButtonActive", &StartScene::ButtonActive)
        .Op("ButtonClose", &StartScene::ButtonClose)
        .FindsTag("Player");
}

void StartScene::OnCreate() {
    fpc = &Require<engine::CharacterController>(RequireWithTag("Player"));
}

void StartScene::OnStart() {
    fpc->events().Raise(engine::EnableGameplayInput{false});
    // Inactive as well as transparent, until ButtonActive turns it on.
    buttonCloseCanvasGroup->gameObject().SetActive(false);
    textStartCanvasGroup->alpha = 0.0f;
    buttonCloseCanvasGroup->alpha = 0.0f;
    engine::FadeAlpha(world(), *textStartCanvasGroup, 1.0f, 3.0);
    scheduledEventBaseStartScene = After(1.5, &StartScene::ButtonActive);
}

void StartScene::ButtonActive() {
    buttonCloseCanvasGroup->gameObject().SetActive(true);
    buttonCloseCanvasGroup->alpha = 0.0f;
    engine::FadeAlpha(world(), *buttonCloseCanvasGroup, 1.0f, 1.5);
}

void StartScene::ButtonClose() {
    const std::string scene = RequireSystem<engine::SceneManager>().activeSceneName();
    fpc->events().Raise(engine::EnableGameplayInput{true});
    elapsedTime->StartTime();
    Services(world()).analytics().LogEvent(engine::services::Analytics::kLevelStart,
                                           engine::services::Analytics::kLevelName, scene);
    // Kept last, since this component goes with its object and the steps above use its fields.
    world().Destroy(gameObject());
}

}  // namespace game
