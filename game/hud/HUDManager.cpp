/*
 * Turns interaction messages and dialog requests into text that fades in and out. The player's
 * Interact ability reaches the screen through OnAbilityCanStart and TextCenter, and other callers
 * speak through TextDialog. In both, a new text stops the sequence still running before it starts
 * its own, and the older fade is killed so that one fade owns the alpha. boolTextCenter and
 * boolTextDialog mark a sequence that has not finished, and OnUpdate leaves the prompt alone while
 * the first is set, so an old text can fade out undisturbed.
 */
#include "game/hud/HUDManager.h"

#include <cmath>

#include "engine/core/TypeRegistry.h"
#include "engine/core/World.h"
#include "engine/input/InputSystem.h"
#include "engine/ui/UiTweens.h"
#include "game/hud/KeyLabel.h"

namespace game {

namespace {

// One Russian paragraph about the engine, cut to the lengths the debug keys show.
const char* const kPlaceholder =
    "Движок игры написан с нуля: сцены, компоненты, последовательности и звуки живут в одном мире, "
    "который шаг за шагом ведёт каждый кадр. Дом, дождь и ночь собраны из простых фигур и света, "
    "а каждое слово на экране проходит через таблицы перевода на пятнадцать языков, чтобы любой "
    "игрок прочёл, что его ждёт за дверью, которую лучше бы не открывать никогда, ни днём, ни "
    "ночью.";

std::string Prefix(std::size_t characters) {
    // Counted in characters, not bytes: the text is Cyrillic.
    std::string text = kPlaceholder;
    std::size_t bytes = 0;
    for (std::size_t n = 0; n < characters && bytes < text.size(); ++n) {
        unsigned char c = static_cast<unsigned char>(text[bytes]);
        // The lead byte of a UTF-8 character tells its length, so the cut never falls inside a
        // character: the first 2 characters here, "Дв", take 4 bytes. A count past the end of the
        // text gives all of it.
        bytes += c < 0x80 ? 1 : c < 0xE0 ? 2 : c < 0xF0 ? 3 : 4;
    }
    return text.substr(0, bytes);
}

}  // namespace

void HUDManager::Register(engine::TypeRegistry& r) {
    auto c = r.Class<HUDManager>("HUDManager");
    // fpc and imageCanvasGroupTextDialog are not listed, since OnCreate finds them itself.
    c.Field("imageCrosshair", &HUDManager::imageCrosshair)
        .Field("defaultCrosshairColor", &HUDManager::defaultCrosshairColor)
        .Field("colorInteract", &HUDManager::colorInteract)
        .Field("buttonInteract", &HUDManager::buttonInteract)
        .Field("textCenter", &HUDManager::textCenter)
        .Field("canvasGroupTextCenter", &HUDManager::canvasGroupTextCenter)
        .Field("textDialog", &HUDManager::textDialog)
        .Field("canvasGroupTextDialog", &HUDManager::canvasGroupTextDialog)
        .Field("defaultTextDialogTime", &HUDManager::defaultTextDialogTime)
        .Field("fadeTimeTextDialog", &HUDManager::fadeTimeTextDialog)
        .Field("fadeTimeTextCenter", &HUDManager::fadeTimeTextCenter)
        .FindsTag("Player");
    // ShowPrompt reaches these terms through KeyLabel, so this class declares them as its own.
    for (std::string_view term : kKeyTerms) c.UsesTerm(std::string(term));
}

// --- Life ----------------------------------------------------------------------------------------

void HUDManager::OnCreate() {
    fpc = &Require<engine::CharacterController>(RequireWithTag("Player"));
    imageCanvasGroupTextDialog = canvasGroupTextDialog->GetComponent<engine::RectTransform>();
    // The subscription ends with this component.
    fpc->events().Subscribe<engine::AbilityMessageCanStart>(
        *this, [this](const engine::AbilityMessageCanStart& e) { OnAbilityCanStart(e); });
}

// Sets the empty state directly, with no fade and no log event, so the first message fades in from
// alpha 0.
void HUDManager::OnStart() {
    buttonInteract->SetActive(false);
    textCenter->SetText("");
    textDialog->SetText("");
    canvasGroupTextCenter->alpha = 0.0f;
    canvasGroupTextDialog->alpha = 0.0f;
    imageCrosshair->color = defaultCrosshairColor;
}

// --- The interaction event -----------------------------------------------------------------------

void HUDManager::OnAbilityCanStart(const engine::AbilityMessageCanStart& event) {
    // A message from an ability with another state name leaves the HUD as it is.
    if (event.ability->stateName() != "Interact") return;
    engine::RectTransform& crosshair = Require<engine::RectTransform>(imageCrosshair->gameObject());
    if (event.canStart) {
        TextCenter(event.ability->message());
        imageCrosshair->color = colorInteract;
        buttonInteract->SetActive(true);
        // The division in the other branch undoes this growth, 100 to 110 and back to 100, so the
        // size is kept as long as the two messages alternate.
        crosshair.sizeDelta *= 1.1f;
    } else {
        TextCenter(std::nullopt);
        imageCrosshair->color = defaultCrosshairColor;
        buttonInteract->SetActive(false);
        crosshair.sizeDelta /= 1.1f;
    }
}

// --- Centre text ---------------------------------------------------------------------------------

void HUDManager::TextCenter(std::optional<std::string> text) {
    const bool clear = !text || text->empty();
    // The newest fade decides the alpha; the older ones would only fight it.
    world().tweens().Kill(*canvasGroupTextCenter);
    engine::FadeAlpha(world(), *canvasGroupTextCenter, clear ? 0.0f : 1.0f, fadeTimeTextCenter);
    // The flag is set from the start of ShowTextCenter until it writes its text. Without this
    // stop, an earlier call still waiting would write its text over the newer one.
    if (boolTextCenter) StopSequence(coroutineTextCenter);
    // Cleared, the old text stays while it fades; a new one is written on the next frame.
    coroutineTextCenter =
        StartSequence(ShowTextCenter(std::move(text), clear ? fadeTimeTextCenter : 0.0f));
}

engine::Sequence HUDManager::ShowTextCenter(std::optional<std::string> text, float fadeTime) {
    boolTextCenter = true;
    co_await engine::Wait(fadeTime);
    // Kept without the key so that ShowPrompt can build the line again when the device changes.
    centerMessage_ = text.value_or("");
    ShowPrompt();
    boolTextCenter = false;
    world().events().Write("center", {{"text", text.value_or("")}});
}

// What the player faces, and the key that uses it: "Open [E]", or "Open [A]" on a pad.
void HUDManager::ShowPrompt() {
    // A cleared message asks for no key, or the screen would show "[E]" alone. KeyLabel may also
    // return nothing, and then the message stands without brackets.
    const std::string key =
        centerMessage_.empty() ? std::string() : KeyLabel(world(), engine::InputAction::Interact);
    std::string shown = key.empty() ? centerMessage_ : centerMessage_ + " [" + key + "]";
    // OnUpdate comes here every frame, so the label is written only when the line differs.
    if (textCenter->text != shown) textCenter->SetText(std::move(shown));
}

// --- Dialog --------------------------------------------------------------------------------------

float HUDManager::PanelHeightFor(int height) {
    // Each line of text adds 49 to the label and 50 to the panel, except that five lines measure
    // 246. The match is exact: a preferred height of 98.6 is rounded down to 98 and gives 150,
    // while 99 gives 0.
    switch (height) {
        case 49:
            return 100.0f;
        case 98:
            return 150.0f;
        case 147:
            return 200.0f;
        case 196:
            return 250.0f;
        case 246:
            return 300.0f;
        default:
            return 0.0f;
    }
}

void HUDManager::TextDialog(std::optional<std::string> text, float time) {
    // Written as a negated comparison so that a NaN time is refused too.
    if (!text || !(time > 0.0f)) return;
    // Stopping the earlier dialog also cancels its pending HideText, which would otherwise hide
    // the new text too early.
    if (boolTextDialog) StopSequence(coroutineTextDialog);
    coroutineTextDialog = StartSequence(ShowTextDialog(std::move(*text), time));
}

void HUDManager::TextDialog(std::optional<std::string> text) {
    if (!text || text->empty()) {
        if (coroutineTextDialog.IsSet()) StopSequence(coroutineTextDialog);
        // Runs even when no dialog is up, so the "hidden" event is logged on each such call.
        HideText();
        return;
    }
    if (boolTextDialog && coroutineTextDialog.IsSet()) StopSequence(coroutineTextDialog);
    coroutineTextDialog = StartSequence(ShowTextDialog(std::move(*text), defaultTextDialogTime));
}

void HUDManager::FadeDialog(float to) {
    world().tweens().Kill(*canvasGroupTextDialog);
    // Unscaled, so a dialog shown over a paused game still fades in.
    engine::FadeAlpha(world(), *canvasGroupTextDialog, to, fadeTimeTextDialog).Unscaled();
}

engine::Sequence HUDManager::ShowTextDialog(std::string text, float time) {
    boolTextDialog = true;
    // A fade-out left from the previous dialog would pull the new one back to 0, so it ends before
    // the alpha restarts.
    world().tweens().Kill(*canvasGroupTextDialog);
    canvasGroupTextDialog->alpha = 0.0f;
    textDialog->SetText(text);
    // Measured after SetText, because the height depends on the new text.
    const float panel = PanelHeightFor(static_cast<int>(std::floor(textDialog->PreferredHeight())));
    if (panel > 0.0f) imageCanvasGroupTextDialog->SetHeight(panel);
    FadeDialog(1.0f);
    world().events().Write("dialog", {{"text", text}, {"seconds", time}});
    // The fade-in runs inside this time: with the defaults of 7 and 0.5 seconds, an unpaused
    // dialog is fully opaque for about 6.5 seconds, then fades out.
    co_await engine::Wait(time);
    HideText();
}

void HUDManager::HideText() {
    FadeDialog(0.0f);
    // Cleared at once, while the text is still fading, so the next TextDialog sees no dialog
    // waiting to end.
    boolTextDialog = false;
    world().events().Write("dialog", {{"hidden", true}});
}

// --- Every frame: the prompt's key, debug keys
// ----------------------------------------------------

void HUDManager::OnUpdate() {
    // A prompt names the key of the device the player has just picked up.
    if (!boolTextCenter && !centerMessage_.empty()) ShowPrompt();
    auto* input = world().GetSystem<engine::InputSystem>();
    // A world without input (a bare test) has no debug keys; that is not a fault.
    if (!input || !input->IsKeyHeld(engine::Key::J)) return;
    struct Test {
        engine::Key key;
        std::size_t characters;
        float time;
    };
    static const Test kTests[] = {{engine::Key::Digit1, 0, 5},
                                  {engine::Key::Digit2, 160, 7},
                                  {engine::Key::Digit3, 197, 9},
                                  {engine::Key::Digit4, 267, 12},
                                  {engine::Key::Digit5, 345, 15}};
    for (const Test& t : kTests) {
        if (!input->WasKeyPressed(t.key)) continue;
        // A count of 0 picks the short fixed text; the others cut the paragraph, so Digit2 shows
        // 160 characters for 7 seconds.
        TextDialog(t.characters == 0 ? std::string("Тестовый текст") : Prefix(t.characters),
                   t.time);
    }
}

}  // namespace game
