/*
 * Shows and changes the player's options, key and pad bindings and the notes read so far, in
 * panels that take the pause menu's place. Each setter saves to the store, and Apply then reads
 * the store back and sets the input system, film noise, scream volume, subtitles and cameras from
 * it. OnStart must record the scene's own values before the first Apply, as they are the base for
 * every later one. A rebind spans frames: RebindKey or RebindPad names the waiting action, and
 * OnUpdate calls Capture until a press or Escape ends it.
 */
#include "game/flow/Options.h"

#include <algorithm>
#include <cmath>

#include <fmt/format.h>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/TypeRegistry.h"
#include "engine/core/World.h"
#include "engine/input/InputSystem.h"
#include "engine/render/Camera.h"
#include "engine/ui/UiSystem.h"
#include "game/core/Platform.h"
#include "game/core/PlayerOptions.h"
#include "game/flow/Pause.h"
#include "game/hud/GlobalHUD.h"
#include "game/hud/HUDManager.h"

namespace game {

namespace {

// The film noise of a scare, softened for a player who asked for reduced flashes.
constexpr float kSoftNoise = 0.35f;
// The screamer's voice, whose loudness the player may limit.
constexpr std::string_view kScreamClip = "ghost_shriek";

// The key list and pad-button list of a bindable action, by its saved name.
std::vector<engine::Key>& KeysOf(engine::InputBindings& b, std::string_view action) {
    using engine::InputAction;
    // The four directions have lists of their own, while the other actions are found by their
    // InputAction number. The list is returned by reference, so callers change the bindings in
    // place.
    if (action == "forward") return b.forward;
    if (action == "back") return b.back;
    if (action == "left") return b.left;
    if (action == "right") return b.right;
    if (action == "interact") return b.actions[static_cast<int>(InputAction::Interact)].keys;
    if (action == "eyes") return b.actions[static_cast<int>(InputAction::Eyes)].keys;
    // A name that matches nothing above ends up here too, so callers pass only names taken from
    // kBindable.
    return b.actions[static_cast<int>(InputAction::Pause)].keys;
}

std::vector<engine::GamepadButton>& PadOf(engine::InputBindings& b, std::string_view action) {
    using engine::InputAction;
    // The directions have no pad list: asking for one would give the Pause buttons. Names must
    // come from kPadBindable.
    if (action == "interact")
        return b.actions[static_cast<int>(InputAction::Interact)].gamepadButtons;
    if (action == "eyes") return b.actions[static_cast<int>(InputAction::Eyes)].gamepadButtons;
    return b.actions[static_cast<int>(InputAction::Pause)].gamepadButtons;
}

// Which of the actions share their first binding with another of them: true for both rows.
template <std::size_t N, class BindingsOf>
std::vector<bool> Conflicts(const std::array<const char*, N>& actions, BindingsOf bindingsOf) {
    std::vector<bool> out(N, false);
    for (std::size_t i = 0; i < N; ++i) {
        const auto& mine = bindingsOf(actions[i]);
        // An empty list has no front to compare. Such an action is never marked, as a search of
        // its list finds nothing either.
        if (mine.empty()) continue;
        for (std::size_t j = 0; j < N; ++j) {
            const auto& theirs = bindingsOf(actions[j]);
            // The first binding of one action is looked for in the whole list of the other. If
            // forward has W and Up and interact is set to Up, the pass for interact finds it and
            // marks both rows, though the first keys differ.
            if (i != j && std::find(theirs.begin(), theirs.end(), mine.front()) != theirs.end())
                out[i] = out[j] = true;
        }
    }
    return out;
}

// Replaces only the first binding, so further ones stay usable: W and Up with T set become T and
// Up.
template <class T>
void SetFirst(std::vector<T>& list, T value) {
    if (list.empty())
        list.push_back(value);
    else
        list.front() = value;
}

template <std::size_t N>
float NextChoice(const std::array<float, N>& choices, float current) {
    // Exact comparison works because the choices, such as 3, 1.25 and 1.5, have exact float
    // values. A reaction time goes 3, 4, 5 and back to 3; a value not in the list also gives the
    // first choice.
    const auto it = std::find(choices.begin(), choices.end(), current);
    return it == choices.end() || it + 1 == choices.end() ? choices[0] : *(it + 1);
}

std::string BindingKey(bool pad, std::string_view action) {
    return std::string(pad ? "pad." : "bind.") + std::string(action);
}

}  // namespace

// --- Fields --------------------------------------------------------------------------------------

void Options::Register(engine::TypeRegistry& r) {
    r.Class<Options>("Options")
        .Field("pausePanel", &Options::pausePanel)
        .Field("bar", &Options::bar)
        .Field("panelOptions", &Options::panelOptions)
        .Field("panelControls", &Options::panelControls)
        .Field("panelNotes", &Options::panelNotes)
        .Field("toggleCaptions", &Options::toggleCaptions)
        .Field("toggleFlashes", &Options::toggleFlashes)
        .Field("toggleInvert", &Options::toggleInvert)
        .Field("sliderScream", &Options::sliderScream)
        .Field("sliderFov", &Options::sliderFov)
        .Field("textScream", &Options::textScream)
        .Field("textFov", &Options::textFov)
        .Field("textReaction", &Options::textReaction)
        .Field("textEyes", &Options::textEyes)
        .Field("textSubsize", &Options::textSubsize)
        .Field("keyLabels", &Options::keyLabels)
        .Field("padLabels", &Options::padLabels)
        .Field("noteButtons", &Options::noteButtons)
        .Field("noteSheet", &Options::noteSheet)
        .Field("noteText", &Options::noteText)
        .Field("textNoNotes", &Options::textNoNotes)
        .Field("colorBinding", &Options::colorBinding)
        .Field("colorConflict", &Options::colorConflict)
        .Op("OpenOptions", &Options::OpenOptions)
        .Op("OpenControls", &Options::OpenControls)
        .Op("OpenNotes", &Options::OpenNotes)
        .Op("Back", &Options::Back)
        .Op("SetCaptions", &Options::SetCaptions)
        .Op("SetReducedFlashes", &Options::SetReducedFlashes)
        .Op("SetScreamLoudness", &Options::SetScreamLoudness)
        .Op("NextReaction", &Options::NextReaction)
        .Op("NextEyesMode", &Options::NextEyesMode)
        .Op("SetFieldOfView", &Options::SetFieldOfView)
        .Op("SetInvertLook", &Options::SetInvertLook)
        .Op("NextSubtitleSize", &Options::NextSubtitleSize)
        .Op("RebindKey", &Options::RebindKey)
        .Op("RebindPad", &Options::RebindPad)
        .Op("ResetBindings", &Options::ResetBindings)
        .Op("ReadNote", &Options::ReadNote)
        .UsesTerm("opt_scream")
        .UsesTerm("opt_fov")
        .UsesTerm("opt_reaction")
        .UsesTerm("opt_seconds")
        .UsesTerm("opt_eyes")
        .UsesTerm("opt_hold")
        .UsesTerm("opt_toggle")
        .UsesTerm("opt_subsize")
        .UsesTerm("bind_press_key")
        .UsesTerm("bind_press_pad")
        .UsesTerm("bind_conflict")
        .UsesTerm("note_n")
        .FindsTag("Player")
        .FindsTag("MainCamera")
        .FindsTag("WeaponCamera");
}

// --- Life ----------------------------------------------------------------------------------------

void Options::OnCreate() {
    // OnUpdate watches this component's canvas to learn when the pause menu opens and closes.
    ps = RequireWithTag("Player").GetComponent<Pause>();
}

void Options::OnStart() {
    // The scene's own values, which the defaults leave as they are.
    for (auto* noise : world().FindAll<engine::NoiseAndScratches>(true))
        noise_.emplace_back(noise, noise->intensity);
    // Matches by the start of the clip's name, so ghost_shriek_2 would count as well. Sources
    // without a clip are passed over before the name is read.
    for (auto* source : world().FindAll<engine::AudioSource>(true))
        if (source->clip && source->clip->name().starts_with(kScreamClip))
            screams_.emplace_back(source, source->volume);
    if (HUDManager* hud = GlobalHUD::HUDManager(world())) {
        for (engine::Text* text : {hud->textDialog.get(), hud->textCenter.get()})
            if (text) subtitles_.emplace_back(text, text->fontSize);
    }
    for (const char* tag : {"MainCamera", "WeaponCamera"}) {
        engine::GameObject* o = world().FindWithTag(tag);
        engine::Camera* camera = o ? o->GetComponent<engine::Camera>() : nullptr;
        if (!camera) continue;
        // Taken from the first camera found, so MainCamera decides and WeaponCamera counts only
        // when the first tag yields no camera.
        if (cameras_.empty()) sceneFov_ = camera->fieldOfView;
        cameras_.emplace_back(camera);
    }
    CloseAll();
    bar->SetActive(false);
    // Must come after the lists above are filled, because it overwrites the values they hold. A
    // volume of 0.8 recorded after a loudness of 0.5 was applied would be taken as 0.4, and the
    // next Apply would make it 0.2.
    Apply();
    ShowOptions();
}

void Options::OnUpdate() {
    const bool open = ps && ps->canvasPause && ps->canvasPause->activeSelf();
    // Acts only when the pause menu opens or closes. Setting the bar every frame would bring it
    // back over a panel, since Open hides it while the pause menu still counts as open.
    if (open != menuOpen_) {
        menuOpen_ = open;
        if (!open) CloseAll();
        bar->SetActive(open);
    }
    // Comes after the check above, which drops a waiting rebind when the menu closes, so a key
    // pressed in play is not captured.
    if (!capturing_.empty()) Capture(RequireSystem<engine::InputSystem>());
}

// --- The panels ----------------------------------------------------------------------------------

void Options::Open(engine::GameObject* panel) {
    // Goes first because it switches the pause panel on, which the next line has to undo.
    CloseAll();
    pausePanel->SetActive(false);
    bar->SetActive(false);
    panel->SetActive(true);
    // The next Tab, arrow or d-pad press picks the panel's first control, as in any menu.
    RequireSystem<engine::UiSystem>().Select(nullptr);
}

void Options::CloseAll() {
    // Leaving a panel gives up a waiting rebind; otherwise the next press would still be saved as
    // a binding.
    capturing_.clear();
    for (auto* panel : {panelOptions.get(), panelControls.get(), panelNotes.get()})
        if (panel) panel->SetActive(false);
    if (pausePanel) pausePanel->SetActive(true);
}

void Options::OpenOptions() {
    // The controls are filled before the panel appears, so it never shows old values.
    ShowOptions();
    Open(panelOptions.get());
}

void Options::OpenControls() {
    ShowBindings();
    Open(panelControls.get());
}

void Options::OpenNotes() {
    ShowNotes();
    Open(panelNotes.get());
}

void Options::Back() {
    CloseAll();
    // Open hid the bar, and OnUpdate will not restore it while the pause state stays the same.
    // Using menuOpen_ keeps it hidden if the menu is not open.
    bar->SetActive(menuOpen_);
    RequireSystem<engine::UiSystem>().Select(nullptr);
}

// --- Options -------------------------------------------------------------------------------------

void Options::Apply() {
    // Works everything out afresh from the store and the recorded scene values, so it can be
    // called after any change, and any number of times, without effects adding up. Captions,
    // reaction time and the eyes mode have nothing to set here.
    auto& input = RequireSystem<engine::InputSystem>();
    LoadBindings(world(), input.bindings());
    input.bindings().invertLookY = options::InvertLook(world());
    // A scene intensity of 2 becomes 0.7 with reduced flashes and goes back to 2 when they are
    // turned off.
    const float noise = options::ReducedFlashes(world()) ? kSoftNoise : 1.0f;
    for (auto& [effect, intensity] : noise_)
        if (effect) effect->intensity = intensity * noise;
    const float loudness = options::ScreamLoudness(world());
    for (auto& [source, volume] : screams_)
        if (source) source->volume = volume * loudness;
    const float size = options::SubtitleScale(world());
    for (auto& [text, fontSize] : subtitles_)
        if (text) text->fontSize = fontSize * size;
    const float fov = options::FieldOfView(world());
    // A field of view of 0 means the player has chosen none, so the scene's value is written back.
    for (auto& camera : cameras_)
        if (camera) camera->fieldOfView = fov > 0.0f ? fov : sceneFov_;
}

void Options::ShowOptions() {
    // The controls are set without notifying, so that filling the panel does not count as a change
    // by the player. Otherwise a field of view nobody chose could be saved just by showing it.
    toggleCaptions->SetIsOnWithoutNotify(options::Captions(world()));
    toggleFlashes->SetIsOnWithoutNotify(options::ReducedFlashes(world()));
    toggleInvert->SetIsOnWithoutNotify(options::InvertLook(world()));
    const float loudness = options::ScreamLoudness(world());
    sliderScream->SetValueWithoutNotify(loudness);
    textScream->SetText(
        fmt::format("{}: {}%", Tr(world(), "opt_scream"), std::lround(loudness * 100.0f)));
    const float fov = options::FieldOfView(world());
    // The slider needs a real angle, so the 0 that stands for no choice is replaced by the scene's
    // own.
    const float shownFov = fov > 0.0f ? fov : sceneFov_;
    sliderFov->SetValueWithoutNotify(shownFov);
    textFov->SetText(fmt::format("{}: {}°", Tr(world(), "opt_fov"), std::lround(shownFov)));
    textReaction->SetText(fmt::format("{}: {} {}", Tr(world(), "opt_reaction"),
                                      std::lround(options::ReactionSeconds(world())),
                                      Tr(world(), "opt_seconds")));
    textEyes->SetText(fmt::format(
        "{}: {}", Tr(world(), "opt_eyes"),
        options::EyesToggle(world()) ? Tr(world(), "opt_toggle") : Tr(world(), "opt_hold")));
    textSubsize->SetText(fmt::format("{}: {}%", Tr(world(), "opt_subsize"),
                                     std::lround(options::SubtitleScale(world()) * 100.0f)));
}

void Options::SetCaptions(bool on) {
    // Saving is enough, as Apply sets nothing from this option.
    options::SaveText(world(), options::kCaptions, on ? "on" : "off");
}

void Options::SetReducedFlashes(bool on) {
    options::SaveText(world(), options::kReducedFlashes, on ? "reduced" : "full");
    Apply();
}

void Options::SetScreamLoudness(float value) {
    // Checked first because clamping cannot bring not-a-number into range, and it would end up in
    // the store.
    if (!std::isfinite(value)) return;
    options::SaveFloat(world(), options::kScreamLoudness,
                       std::clamp(value, options::kMinScreamLoudness, 1.0f));
    Apply();
    // Moves the slider and its text to the value that was kept, which may differ from the one
    // passed in: 0.02 is saved as 0.1.
    ShowOptions();
}

void Options::NextReaction() {
    // Steps on from the value in force, so with nothing saved the first press goes from the
    // default 3 to 4.
    options::SaveFloat(world(), options::kReaction,
                       NextChoice(options::kReactionChoices, options::ReactionSeconds(world())));
    ShowOptions();
}

void Options::NextEyesMode() {
    options::SaveText(world(), options::kEyesMode,
                      options::EyesToggle(world()) ? "hold" : "toggle");
    ShowOptions();
}

void Options::SetFieldOfView(float degrees) {
    if (!std::isfinite(degrees)) return;
    // Rounded to whole degrees and then limited: 72.4 is saved as 72, 49.6 as 50 and 95 as 90.
    options::SaveFloat(
        world(), options::kFieldOfView,
        std::clamp(std::round(degrees), options::kMinFieldOfView, options::kMaxFieldOfView));
    Apply();
    ShowOptions();
}

void Options::SetInvertLook(bool on) {
    options::SaveText(world(), options::kInvertLook, on ? "on" : "off");
    Apply();
}

void Options::NextSubtitleSize() {
    options::SaveFloat(world(), options::kSubtitleSize,
                       NextChoice(options::kSubtitleChoices, options::SubtitleScale(world())));
    Apply();
    ShowOptions();
}

// --- Bindings ------------------------------------------------------------------------------------

void Options::LoadBindings(engine::World& world, engine::InputBindings& bindings) {
    // A freshly made set supplies the defaults. Each list is reset from it before the saved name
    // is put in, so a binding the player has dropped does not linger from an earlier call.
    engine::InputBindings defaults;
    for (const char* action : kBindable) {
        auto& keys = KeysOf(bindings, action);
        keys = KeysOf(defaults, action);
        const auto saved =
            engine::KeyFromName(options::SavedText(world, BindingKey(false, action)));
        // A name that stands for no key leaves the default in place. Escape is refused here as
        // well as in Capture, so a stored one cannot take over the key that cancels a rebind.
        if (saved && *saved != engine::Key::Escape) SetFirst(keys, *saved);
    }
    for (const char* action : kPadBindable) {
        auto& pad = PadOf(bindings, action);
        pad = PadOf(defaults, action);
        if (const auto saved =
                engine::GamepadButtonFromName(options::SavedText(world, BindingKey(true, action))))
            SetFirst(pad, *saved);
    }
}

// Takes a copy because KeysOf needs bindings it may change, so the live ones stay untouched. The
// result follows the order of kBindable, which lets ShowBindings use one index for label, action
// and clash.
std::vector<bool> Options::KeyConflicts(engine::InputBindings b) {
    return Conflicts(kBindable, [&](const char* action) -> auto& { return KeysOf(b, action); });
}

std::vector<bool> Options::PadConflicts(engine::InputBindings b) {
    // Pad buttons are compared only with each other; the indexes here follow kPadBindable.
    return Conflicts(kPadBindable, [&](const char* action) -> auto& { return PadOf(b, action); });
}

void Options::ShowBindings() {
    auto& bindings = RequireSystem<engine::InputSystem>().bindings();
    const std::vector<bool> keyClash = KeyConflicts(bindings);
    const std::vector<bool> padClash = PadConflicts(bindings);
    auto show = [&](engine::Text& label, const std::string& name, bool waiting, bool conflict,
                    const std::string& waitingText) {
        // Waiting wins over a clash: while a row asks for a press, its old binding and the warning
        // are both left out.
        label.SetText(waiting    ? waitingText
                      : conflict ? fmt::format("{} — {}", name, Tr(world(), "bind_conflict"))
                                 : name);
        label.color = conflict && !waiting ? colorConflict : colorBinding;
    };
    // Stops at the shorter of the two, so a scene with fewer labels than actions, or more, stays
    // within both lists.
    for (std::size_t i = 0; i < keyLabels.size() && i < kBindable.size(); ++i) {
        const auto& keys = KeysOf(bindings, kBindable[i]);
        // An action such as interact can be in both lists, so the name alone does not say which
        // row waits; capturingPad_ decides between key and pad.
        const bool waiting = !capturingPad_ && capturing_ == kBindable[i];
        show(*keyLabels[i], keys.empty() ? "-" : std::string(engine::KeyName(keys.front())),
             waiting, keyClash[i], Tr(world(), "bind_press_key"));
    }
    for (std::size_t i = 0; i < padLabels.size() && i < kPadBindable.size(); ++i) {
        const auto& pad = PadOf(bindings, kPadBindable[i]);
        const bool waiting = capturingPad_ && capturing_ == kPadBindable[i];
        show(*padLabels[i], pad.empty() ? "-" : std::string(engine::GamepadButtonName(pad.front())),
             waiting, padClash[i], Tr(world(), "bind_press_pad"));
    }
}

void Options::RebindKey(std::string action) {
    // The name comes in from outside as text, and an unknown one is ignored; otherwise the capture
    // would wait for an action that has no row.
    if (std::find(kBindable.begin(), kBindable.end(), action) == kBindable.end()) return;
    capturing_ = action;
    capturingPad_ = false;
    ShowBindings();
}

void Options::RebindPad(std::string action) {
    if (std::find(kPadBindable.begin(), kPadBindable.end(), action) == kPadBindable.end()) return;
    // Takes the place of any rebind still waiting, key or pad, so one action waits at a time.
    capturing_ = action;
    capturingPad_ = true;
    ShowBindings();
}

void Options::Capture(engine::InputSystem& input) {
    // Escape gives up, from a keyboard or a pad, and is never taken: it is the way out of menus.
    if (input.WasKeyPressed(engine::Key::Escape)) {
        capturing_.clear();
        ShowBindings();
        return;
    }
    if (capturingPad_) {
        // Buttons are tried in number order, so of two pressed in the same frame the lower one is
        // taken. Keys other than Escape do nothing while a pad button is awaited.
        for (int b = 0; b < static_cast<int>(engine::GamepadButton::Count); ++b) {
            const auto button = static_cast<engine::GamepadButton>(b);
            if (!input.WasGamepadButtonPressed(button)) continue;
            SaveBinding(capturing_, true, std::string(engine::GamepadButtonName(button)));
            // Has to stop here: SaveBinding has emptied capturing_, and a second button pressed in
            // this frame would be saved under no action's name.
            return;
        }
        return;
    }
    // Starts at 1, so the key numbered 0 is never taken as a binding.
    for (int k = 1; k < static_cast<int>(engine::Key::Count); ++k) {
        const auto key = static_cast<engine::Key>(k);
        if (!input.WasKeyPressed(key)) continue;
        SaveBinding(capturing_, false, std::string(engine::KeyName(key)));
        return;
    }
}

void Options::SaveBinding(const std::string& action, bool pad, const std::string& name) {
    // Must come before the clear below. Capture passes capturing_ itself by reference, so action
    // is empty from that line on.
    options::SaveText(world(), BindingKey(pad, action), name);
    capturing_.clear();
    // Puts the new name into the live bindings, which ShowBindings reads for its labels and
    // clashes.
    Apply();
    ShowBindings();
}

void Options::ResetBindings() {
    // The stored texts are changed first because Apply rebuilds the live bindings from them.
    // Clearing capturing_ also ends a rebind that was still waiting.
    for (const char* action : kBindable) options::SaveText(world(), BindingKey(false, action), "");
    for (const char* action : kPadBindable)
        options::SaveText(world(), BindingKey(true, action), "");
    capturing_.clear();
    Apply();
    ShowBindings();
}

// --- Notes ---------------------------------------------------------------------------------------

void Options::NoteRead(const std::string& term) {
    // Each note is kept once, in the order of first reading, so reading it again does not move its
    // button.
    if (std::find(notes_.begin(), notes_.end(), term) == notes_.end()) notes_.push_back(term);
}

void Options::ShowNotes() {
    // The panel opens on the list, with the sheet of the last note read put away.
    noteSheet->SetActive(false);
    textNoNotes->gameObject().SetActive(notes_.empty());
    const std::string label = Tr(world(), "note_n");
    for (std::size_t i = 0; i < noteButtons.size(); ++i) {
        engine::GameObject* button = noteButtons[i].get();
        if (!button) continue;
        // Button i stands for note i, and buttons past the last note are hidden. Notes beyond the
        // number of buttons stay in the list without one.
        button->SetActive(i < notes_.size());
        if (auto* text = button->GetComponentInChildren<engine::Text>()) {
            std::string shown = label;
            const auto at = shown.find("{}");
            const std::string number = std::to_string(i + 1);
            // The number goes where the translation has its {} mark, or after the text if it has
            // none: for the third note both "Note {}" and "Note" give "Note 3".
            text->SetText(at == std::string::npos ? shown + " " + number
                                                  : shown.replace(at, 2, number));
        }
    }
}

void Options::ReadNote(int index) {
    // The index counts from 0, one less than the number on the button. One outside the list leaves
    // the sheet as it is.
    if (index < 0 || static_cast<std::size_t>(index) >= notes_.size()) return;
    // The list holds terms, not texts, so the wording is looked up each time a note is opened.
    noteText->SetText(TrDeclared(world(), notes_[static_cast<std::size_t>(index)]));
    noteSheet->SetActive(true);
}

}  // namespace game
