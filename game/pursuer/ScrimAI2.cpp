/*
 * Runs a repeating attack from two countdowns in OnUpdate: timer leads to ScrimOn, and
 * timerGameOver then leads to GameOver unless ScrimOff ends the attack or PlusTine refills it. The
 * flags a, tim, vidn and scrimActive hold the state of one attack and are cleared together in
 * ScrimOff, which readies the next. gameOver is cleared only in OnStart, so the losing sequence
 * runs once.
 */
#include "game/pursuer/ScrimAI2.h"

#include "engine/core/TypeRegistry.h"
#include "engine/core/World.h"
#include "engine/player/EnableGameplayInput.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/UiTweens.h"
#include "game/core/Platform.h"
#include "game/flow/ElapsedTime.h"
#include "game/pursuer/Vidno.h"
#include "game/pursuer/eyesClosed.h"

namespace game {

// --- Fields
// ---------------------------------------------------------------------------------------

void ScrimAI2::Register(engine::TypeRegistry& r) {
    r.Class<ScrimAI2>("ScrimAI2")
        .Field("scrim", &ScrimAI2::scrim)
        .Field("scrimSound", &ScrimAI2::scrimSound)
        .Field("timerOt", &ScrimAI2::timerOt)
        .Field("timerDo", &ScrimAI2::timerDo)
        .Field("canvasGameOver", &ScrimAI2::canvasGameOver)
        .Field("cGr", &ScrimAI2::cGr)
        .Field("ns", &ScrimAI2::ns)
        .Field("aus2", &ScrimAI2::aus2)
        .Field("deadSound", &ScrimAI2::deadSound)
        .Field("groupScrim", &ScrimAI2::groupScrim)
        .Field("ns2", &ScrimAI2::ns2)
        .Field("buttonEyes", &ScrimAI2::buttonEyes)
        .Field("_eyesClosed", &ScrimAI2::_eyesClosed)
        .Field("disableOnScrim", &ScrimAI2::disableOnScrim)
        .Field("buttonInteract", &ScrimAI2::buttonInteract)
        .Field("elapsedTime", &ScrimAI2::elapsedTime)
        .Op("ScrimOff", &ScrimAI2::ScrimOff)
        .Op("PlusTine", &ScrimAI2::PlusTine)
        .Op("MainMenu", &ScrimAI2::MainMenu)
        .FindsTag("Player");
}

// --- Life
// -----------------------------------------------------------------------------------------

void ScrimAI2::OnCreate() {
    fpc = &Require<engine::CharacterController>(RequireWithTag("Player"));
    aus = scrim->GetComponent<engine::AudioSource>();
    animatorVorgatha = scrim->GetComponent<engine::Animator>();
}

void ScrimAI2::OnStart() {
    gameOver = false;
    a = false;
    tim = false;
    vidn = false;
    scrimActive = false;
    timerGameOver = 3.0f;
    timer = DrawInterval();
}

float ScrimAI2::DrawInterval() {
    return world().random().Range(timerOt, timerDo);
}

// --- Every frame
// ----------------------------------------------------------------------------------

void ScrimAI2::OnUpdate() {
    const auto dt = static_cast<float>(world().time().deltaTime);
    timer -= dt;
    if (timer <= 0.0f) {
        // The flag a latches the attack, because the redraw at the end of this method makes timer
        // positive again while she is shown; tim keeps ScrimOn to one call per attack.
        a = true;
        if (!tim) {
            ScrimOn();
            tim = true;
        }
    }
    if (a) timerGameOver -= dt;
    // With timerGameOver at 3, the sequence starts about 3 s after ScrimOn, counted in scaled
    // frame time.
    if (timerGameOver <= 0.0f && !gameOver) StartSequence(GameOver());
    if (!scrim->activeInHierarchy()) return;
    // The scream waits until the source is free, and vidn limits it to one start per attack.
    if (!aus->IsPlaying() && !vidn) {
        aus->SetClip(scrimSound);
        aus->Play();
        vidn = true;
    }
    // While she is shown the next interval is drawn afresh every frame, so it counts from the end
    // of the attack.
    timer = DrawInterval();
}

// --- The attack
// -----------------------------------------------------------------------------------

void ScrimAI2::ScrimOn() {
    // Eyes shut when she comes are forced open first: an end of attack still pending from that
    // closing then finds no attack to end, and this one runs its full course.
    if (!_eyesClosed->IsOpen) _eyesClosed->EyesOpen();
    scrimActive = true;
    for (auto& o : disableOnScrim) o->SetActive(false);
    // Remembered so that ScrimOff puts the button back as it was, instead of showing one that was
    // hidden before the attack.
    buttonInteractState = buttonInteract->activeSelf();
    if (buttonInteractState) buttonInteract->SetActive(false);
    groupScrim->gameObject().SetActive(true);
    ns2->SetEnabled(true);
    scrim->SetActive(true);
    fpc->events().Raise(engine::EnableGameplayInput{false});
    // The last attack's fade may have left the overlay opaque, so it is made transparent before
    // fading to 1 over 1.5 s.
    groupScrim->alpha = 0.0f;
    engine::FadeAlpha(world(), *groupScrim, 1.0f, 1.5);
}

void ScrimAI2::ScrimOff() {
    // Only an attack has an end: closing the eyes between attacks changes nothing but the eyelids.
    if (!scrimActive) return;
    for (auto& o : disableOnScrim) o->SetActive(true);
    buttonInteract->SetActive(buttonInteractState);
    // Clearing a stops the game-over countdown, which is then refilled to a full 3 s for the next
    // attack.
    a = false;
    groupScrim->gameObject().SetActive(false);
    timerGameOver = 3.0f;
    ns->SetEnabled(false);
    ns2->SetEnabled(false);
    // This flag is static and shared: Shagi's OnUpdate does nothing while it is false.
    Vidno::vidnoo = false;
    fpc->events().Raise(engine::EnableGameplayInput{true});
    scrim->SetActive(false);
    vidn = false;
    tim = false;
    scrimActive = false;
}

// Refills the countdown without ending the attack: called with 0.5 s left, it gives the player 3 s
// again.
void ScrimAI2::PlusTine() {
    timerGameOver = 3.0f;
}

// --- The game over
// --------------------------------------------------------------------------------

engine::Sequence ScrimAI2::GameOver() {
    // Set before the first wait, so OnUpdate, which still sees timerGameOver at or below 0, does
    // not start a second run.
    gameOver = true;
    const std::string scene = RequireSystem<engine::SceneManager>().activeSceneName();
    // The clock is stopped before its reading goes into the event's label.
    elapsedTime->StopTime();
    Services(world()).analytics().LogEvent(engine::services::Analytics::kLevelEnd, scene,
                                           "Game_Over_(" + elapsedTime->GetElapsedTime() + ")");
    buttonEyes->gameObject().SetActive(false);
    if (!aus2->IsPlaying()) {
        aus2->SetClip(deadSound);
        aus2->Play();
    }
    animatorVorgatha->SetBool("PlayBool", true);
    co_await engine::Wait(1.7);
    canvasGameOver->SetActive(true);
    for (auto& group : cGr) group->alpha = 0.0f;
    ns->SetEnabled(true);
    // Counted from the moment the canvas appears: with a 4 s clip, the ghost goes and time stops
    // 5.7 s after the sequence began.
    co_await engine::Wait(deadSound->Length());
    scrim->SetActive(false);
    world().SetTimeScale(0.0);
}

void ScrimAI2::MainMenu() {
    RequireSystem<engine::SceneManager>().LoadScene("menu");
    // GameOver leaves the time scale at 0, so it is set back to 1 for the menu.
    world().SetTimeScale(1.0);
}

}  // namespace game
