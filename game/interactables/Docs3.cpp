#include "game/interactables/Docs3.h"

#include <string>

#include "engine/core/TypeRegistry.h"
#include "engine/scene/SceneManager.h"
#include "game/core/Platform.h"
#include "game/flow/ElapsedTime.h"
#include "game/flow/Pause.h"

namespace game {

void Docs3::Register(engine::TypeRegistry& r) {
    r.Class<Docs3>("Docs3")
        .Base<NotePage>()
        .Field("ButtonClosed3", &Docs3::ButtonClosed3)
        .Field("canvasEnd", &Docs3::canvasEnd)
        .Field("aud", &Docs3::aud)
        .Field("buttonCloseEyes", &Docs3::buttonCloseEyes)
        .Field("elapsedTime", &Docs3::elapsedTime)
        .Field("scr2", &Docs3::scr2)
        .UsesTerm("doctext3");
}

void Docs3::OnItemStart() {
    naj = false;
    interactDisable = false;
}

bool Docs3::CanInteract(engine::GameObject&) {
    return !interactDisable;
}

void Docs3::Interact(engine::GameObject&) {
    if (!naj) PageON();
}

void Docs3::PageON() {
    // The play time counts up to the reading of the note, not to its closing.
    Step(kOpening, [&] {
        const std::string scene = RequireSystem<engine::SceneManager>().activeSceneName();
        elapsedTime->StopTime();
        Services(world()).analytics().LogEvent(
            engine::services::Analytics::kLevelEnd, scene,
            "Episode_Complete_(" + elapsedTime->GetElapsedTime() + ")");
    });
    interactDisable = true;
    SetCrosshair(kOpening, false);
    // The ghost's attacks are over: the control to close the eyes does not come back.
    Step(kOpening, [&] { buttonCloseEyes->SetActive(false); });
    SetNoteHolds(kOpening, true);
    naj = true;
    Step(kOpening, [&] { ButtonClosed3->SetInteractable(true); });
    ShowPage(Tr(world(), "doctext3"));
    HideDialog();
    SetTimeScale(kOpening, 0.0);
}

void Docs3::PageOFF() {
    SetCrosshair(kClosing, true);
    StartSequence(OffPage());
}

engine::Sequence Docs3::OffPage() {
    SetNoteHolds(kEnding, false);
    Step(kEnding, [&] { scr2->SetEnabled(false); });
    HidePage(kEnding);
    Step(kEnding, [&] { world().Destroy(ButtonClosed3->gameObject()); });
    // The player walks on for two seconds of game time before the end.
    co_await engine::Wait(2.0);

    Step(kEnding, [&] {
        if (aus->IsPlaying()) return;
        aus->SetClip(aud);
        aus->Play();
    });
    SetTimeScale(kEnding, 0.0);
    Services(world()).saved().SaveInt("Ep2", 1);
    canvasEnd->SetActive(true);
    // Scaled time stands still under the end screen: this ends only if something sets the game
    // going again while the scene is still loaded.
    co_await engine::Wait(aud->Length());
    world().Destroy(gameObject());
}

}  // namespace game
