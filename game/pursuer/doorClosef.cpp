/*
 * Stages a one-time scare around a door in two parts, divided by the player's own action.
 * OnTriggerEnter shuts the door, hooks ScrimerActivated to its opening message and starts Trig,
 * which disables the door for a time taken from its closing sound. When the door sends the
 * message, ScrimerActivated starts Scrimer, which runs the rest by timed waits and destroys the
 * object at the end. The flags trig and activeScrimer hold each part to one run.
 */
#include "game/pursuer/doorClosef.h"

#include "engine/core/TypeRegistry.h"
#include "engine/core/World.h"
#include "engine/player/EnableGameplayInput.h"
#include "engine/ui/UiTweens.h"
#include "game/hud/GlobalHUD.h"
#include "game/hud/HUDManager.h"
#include "game/interactables/Docs2.h"
#include "game/interactables/Doors.h"

namespace game {

namespace {
// The same vertical scale that eyesClosed shuts to, held here as a separate copy, so change both
// together.
constexpr float kShut = 2.3f;
}

// --- Fields
// ---------------------------------------------------------------------------------------

void doorClosef::Register(engine::TypeRegistry& r) {
    r.Class<doorClosef>("doorClosef")
        .Field("playerLayer", &doorClosef::playerLayer)
        .Field("imageOne", &doorClosef::imageOne)
        .Field("imageTwo", &doorClosef::imageTwo)
        .Field("closeTime", &doorClosef::closeTime)
        .Field("door", &doorClosef::door)
        .Field("scrimer", &doorClosef::scrimer)
        .Field("groupScrim", &doorClosef::groupScrim)
        .Field("aud", &doorClosef::aud)
        .Field("aud2", &doorClosef::aud2)
        .Field("dc2", &doorClosef::dc2)
        .Field("doc", &doorClosef::doc)
        .Field("canvasEyesDemo", &doorClosef::canvasEyesDemo)
        .Field("disableOnScrim", &doorClosef::disableOnScrim)
        .Field("buttonInteract", &doorClosef::buttonInteract)
        .Field("noiseEffect", &doorClosef::noiseEffect)
        .Op("ScrimerActivated", &doorClosef::ScrimerActivated)
        .UsesTerm("closeeyesdialog")
        .FindsTag("Player");
}

// --- Life
// -----------------------------------------------------------------------------------------

void doorClosef::OnCreate() {
    aus = GetComponent<engine::AudioSource>();
    player = &RequireWithTag("Player");
    fpc = &Require<engine::CharacterController>(*player);
}

void doorClosef::OnStart() {
    audioDlina = static_cast<float>(door->doorClosed->Length());
    trig = false;
    activeScrimer = false;
}

// --- The volume
// -----------------------------------------------------------------------------------

void doorClosef::OnTriggerEnter(engine::GameObject& other) {
    if (!IsPlayer(other, playerLayer) || trig) return;
    trig = true;
    if (door->open) {
        door->open = false;
        door->OpenCloseDoor();
    }
    // Hooked up only after the closing call above, so that call runs before the message is set.
    // The string has to match the name registered with Op.
    door->useSendMessage = true;
    door->sendMessageType = Doors::SendMessageType::Open;
    door->sendMessageGameObject = &gameObject();
    door->sendMessageForOpen = "ScrimerActivated";
    StartSequence(Trig());
}

// --- The door's message
// ---------------------------------------------------------------------------

void doorClosef::ScrimerActivated() {
    if (activeScrimer) return;
    activeScrimer = true;
    // The door reports its first opening only.
    door->useSendMessage = false;
    StartSequence(Scrimer());
}

// --- Sequences
// ------------------------------------------------------------------------------------

engine::Sequence doorClosef::Trig() {
    // Out of use until the slam has died away.
    co_await engine::Wait(0.1);
    door->SetEnabled(false);
    // With a closing sound of 1.2 s the door is off for 1.6 s, from 0.1 s to 1.7 s after the
    // player entered.
    co_await engine::Wait(audioDlina + 0.4);
    door->SetEnabled(true);
}

engine::Sequence doorClosef::Scrimer() {
    co_await engine::Wait(1.0);
    aus->SetClip(aud);
    aus->Play();
    // Both clips share one source, so the second is set only after the first has had its full
    // length.
    co_await engine::Wait(aud->Length());
    aus->SetClip(aud2);
    aus->Play();
    co_await engine::Wait(aud2->Length());

    for (auto& o : disableOnScrim) o->SetActive(false);
    // Remembered so that a button hidden before the scream stays hidden after it. The objects in
    // disableOnScrim get no such record and all come back active.
    buttonInteractState = buttonInteract->activeSelf();
    if (buttonInteractState) buttonInteract->SetActive(false);
    canvasEyesDemo->SetActive(true);
    groupScrim->gameObject().SetActive(true);
    groupScrim->alpha = 0.0f;
    engine::FadeAlpha(world(), *groupScrim, 1.0f, 1.5);
    noiseEffect->SetEnabled(true);
    scrimer->SetActive(true);
    Require<engine::AudioSource>(*scrimer).Play();
    fpc->events().Raise(engine::EnableGameplayInput{false});
    co_await engine::Wait(1.5);

    for (auto& o : disableOnScrim) o->SetActive(true);
    buttonInteract->SetActive(buttonInteractState);
    groupScrim->gameObject().SetActive(false);
    // The eyes close by themselves: this is what the player is to do.
    world().tweens().ScaleY(*imageOne, kShut, closeTime);
    world().tweens().ScaleY(*imageTwo, kShut, closeTime);
    scrimer->SetActive(false);
    noiseEffect->SetEnabled(false);
    // Counted from the start of the shutting: with closeTime at 0.2 the lids stay shut for about
    // 0.8 s. A closeTime above 1 would start the opening while the shutting still runs.
    co_await engine::Wait(1.0);

    world().tweens().ScaleY(*imageOne, 1.0f, closeTime);
    world().tweens().ScaleY(*imageTwo, 1.0f, closeTime);
    co_await engine::Wait(1.0);

    world().Destroy(*canvasEyesDemo);
    // Input has been off for 3.5 s by now: 1.5 for the scream and 1 for each eye movement.
    fpc->events().Raise(engine::EnableGameplayInput{true});
    if (HUDManager* hud = GlobalHUD::HUDManager(world()))
        hud->TextDialog(Tr(world(), "closeeyesdialog"), 10.0f);
    dc2->SetActive(true);
    // As long as the 10 given to TextDialog, so the note follows the line.
    co_await engine::Wait(10.0);

    doc->PageON();
    world().Destroy(gameObject());
}

}  // namespace game
