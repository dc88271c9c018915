/*
 * Turns queued key, mouse, pad and touch events into the actions, move vector and look turn that
 * gameplay reads. Feed only queues; OnFrameStart clears the last frame's edges, applies the events
 * in order, then updates the touch controls and finally combines all devices. Presses are offered
 * to the interface first, and one it takes never enters the held and pressed state. OnLateFrame
 * notes whether the pointer has controls to press, and the next frame's mouse look depends on
 * that.
 */
#include "engine/input/InputSystem.h"

// Sections: touch controls and shortcuts; the pointer; events; the frame.

#include <algorithm>
#include <cmath>
#include <optional>
#include <string_view>
#include <utility>
#include <variant>

#include <glm/geometric.hpp>
#include <nlohmann/json.hpp>

#include "engine/core/World.h"
#include "engine/input/ButtonShortcut.h"
#include "engine/input/TouchButton.h"
#include "engine/input/TouchControl.h"
#include "engine/input/TouchLookArea.h"
#include "engine/input/TouchStick.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UiLayout.h"
#include "engine/ui/UiSystem.h"

namespace engine {

namespace {

// Only shortens, so a half push stays a half push: (1, 1) has length 1.41 and becomes about (0.71,
// 0.71), while (0.5, 0) is returned as it is. A zero vector is never divided.
glm::vec2 ClampLength(glm::vec2 v) {
    const float length = glm::length(v);
    return length > 1.0f ? v / length : v;
}

// Where a control lies on the screen, and its canvas's pixels per unit; nothing when it is on
// no canvas that is switched on.
std::optional<std::pair<Rect, float>> Area(const TouchControl& control, glm::vec2 screen) {
    const ObjectPlacement p = PlaceObject(control.gameObject(), screen);
    if (!p.canvas || !p.canvas->IsActiveAndEnabled()) return std::nullopt;
    return std::pair(p.screen(), p.canvas->ScaleFor(screen));
}

}  // namespace

void InputSystem::Feed(const InputEvent& event) {
    // Nothing changes until the next OnFrameStart, so everything that reads input during a frame
    // sees the same state.
    queue_.push_back(event);
}

glm::vec2 InputSystem::ScreenSize(const UiSystem* ui) const {
    // The interface's own size comes first, so that touches and canvases are measured in the same
    // pixels; screen_ serves a world without a UI system.
    return ui ? glm::vec2(ui->screenSize()) : screen_;
}

// --- Touch controls and shortcuts ---------------------------------------------------------------

void InputSystem::AddTouchControl(TouchControl& control) {
    // The order of this list matters: ControlAt walks it from the back, so where two controls
    // overlap the one added last gets the finger.
    controls_.emplace_back(&control);
}

void InputSystem::RemoveTouchControl(TouchControl& control) {
    std::erase_if(controls_, [&](const Ref<TouchControl>& c) { return c.get() == &control; });
    // Its touches stay down but drive nothing until they lift.
    for (OwnedTouch& t : owned_)
        if (t.owner.get() == &control) t.owner = nullptr;
    // Once off the list the control is no longer visited by UpdateTouchControls, so a held_ left
    // true here would stay true.
    control.held_ = false;
}

void InputSystem::AddShortcut(ButtonShortcut& shortcut) {
    shortcuts_.emplace_back(&shortcut);
}

void InputSystem::RemoveShortcut(ButtonShortcut& shortcut) {
    std::erase_if(shortcuts_,
                  [&](const Ref<ButtonShortcut>& s) { return !s || s.get() == &shortcut; });
}

bool InputSystem::ClickShortcut(InputAction action, UiSystem& ui) {
    // A click may switch shortcuts on or off; the ones to try are those there before it.
    const std::vector<Ref<ButtonShortcut>> shortcuts = shortcuts_;
    // Walks from the shortcut enabled last to the first. Each reference is looked up again at its
    // turn, because it may have died or been switched off since the copy was made. An empty answer
    // from Click means the click happened and ends the search; any other answer lets the next
    // shortcut try.
    for (auto it = shortcuts.rbegin(); it != shortcuts.rend(); ++it) {
        ButtonShortcut* s = it->get();
        if (s && s->IsActiveAndEnabled() && s->action == action &&
            ui.Click(s->gameObject()).empty())
            return true;
    }
    return false;
}

bool InputSystem::ClickShortcut(Key key, UiSystem& ui) {
    // A key may drive several actions. They are tried in the order of InputAction, and the first
    // one with a shortcut that clicks takes the press, so one press clicks at most one control.
    for (std::size_t a = 0; a < kActions; ++a) {
        const auto& keys = bindings_.actions[a].keys;
        if (std::find(keys.begin(), keys.end(), key) != keys.end() &&
            ClickShortcut(static_cast<InputAction>(a), ui))
            return true;
    }
    return false;
}

bool InputSystem::ClickShortcut(GamepadButton button, UiSystem& ui) {
    for (std::size_t a = 0; a < kActions; ++a) {
        const auto& buttons = bindings_.actions[a].gamepadButtons;
        if (std::find(buttons.begin(), buttons.end(), button) != buttons.end() &&
            ClickShortcut(static_cast<InputAction>(a), ui))
            return true;
    }
    return false;
}

TouchControl* InputSystem::ControlAt(glm::vec2 pixel, glm::vec2 screen) const {
    for (auto it = controls_.rbegin(); it != controls_.rend(); ++it) {
        TouchControl* c = it->get();
        if (!c || !c->IsActiveAndEnabled()) continue;
        if (const auto area = Area(*c, screen); area && area->first.Contains(pixel)) return c;
    }
    return nullptr;
}

// --- The pointer ---------------------------------------------------------------------------------

namespace {

// Whether the object's path is `path`, told without building the path.
bool PathIs(const GameObject& object, std::string_view path) {
    // Works from the object up to its root, cutting "/name" off the end of the path each time. For
    // "/House/Door", Door leaves "/House" and House leaves nothing, which is a match. Text left
    // over at the root means the path is longer than the object's. The size test comes first, as
    // it keeps the index of the slash in range.
    for (const GameObject* o = &object; o; o = o->parent()) {
        const std::string& name = o->name();
        if (path.size() < name.size() + 1 || !path.ends_with(name) ||
            path[path.size() - name.size() - 1] != '/')
            return false;
        path.remove_suffix(name.size() + 1);
    }
    return path.empty();
}

}  // namespace

void InputSystem::OnLateFrame(World& world) {
    UiSystem* ui = world.GetSystem<UiSystem>();
    std::vector<Selectable*> shown;
    if (ui) shown = ui->PressableControls();
    const bool free = !shown.empty();
    // Compares paths and their order, not places, so a control that only moves writes no new
    // entry.
    const auto samePaths = [&] {
        if (shown.size() != pointerControls_.size()) return false;
        for (std::size_t i = 0; i < shown.size(); ++i)
            if (!PathIs(shown[i]->gameObject(), pointerControls_[i])) return false;
        return true;
    };
    // Leaves before any path is built, so a frame with nothing new costs only the comparison.
    if (pointerLogged_ && free == pointerFree_ && samePaths()) return;
    std::vector<std::string> paths;
    paths.reserve(shown.size());
    for (const Selectable* control : shown) paths.push_back(control->gameObject().Path());
    pointerFree_ = free;
    pointerLogged_ = true;
    // Where each control can be pressed, in pixels of the screen: what a test of a real window
    // needs to click it.
    nlohmann::ordered_json controls = nlohmann::ordered_json::array();
    // ui needs no null test in here, since shown has entries only when there is a UI system.
    for (const Selectable* control : shown) {
        const glm::vec2 at = ui->ScreenRectOf(control->gameObject()).center();
        controls.push_back({{"path", control->gameObject().Path()},
                            {"at", {std::lround(at.x), std::lround(at.y)}}});
    }
    world.events().Write("pointer", {{"free", free}, {"controls", std::move(controls)}});
    pointerControls_ = std::move(paths);
}

// --- Events --------------------------------------------------------------------------------------

namespace {

std::optional<NavDirection> NavDirectionOf(Key key) {
    switch (key) {
        case Key::Up:
            return NavDirection::Up;
        case Key::Down:
            return NavDirection::Down;
        case Key::Left:
            return NavDirection::Left;
        case Key::Right:
            return NavDirection::Right;
        default:
            return std::nullopt;
    }
}

std::optional<NavDirection> NavDirectionOf(GamepadButton button) {
    switch (button) {
        case GamepadButton::DPadUp:
            return NavDirection::Up;
        case GamepadButton::DPadDown:
            return NavDirection::Down;
        case GamepadButton::DPadLeft:
            return NavDirection::Left;
        case GamepadButton::DPadRight:
            return NavDirection::Right;
        default:
            return std::nullopt;
    }
}

// Tab and the d-pad move the selection on screen; the arrow keys and Enter do so only while a
// control that can be pressed is selected, as the arrows also walk. True when the interface took
// the key, which gameplay then never sees.
bool NavigateByKey(Key key, UiSystem& ui) {
    // Tab counts as taken only when Navigate says so, unlike the arrows below, which are taken
    // whatever it answers.
    if (key == Key::Tab) return ui.Navigate(NavDirection::Down);
    if (!ui.HasPressableSelection()) return false;
    if (key == Key::Enter) return ui.Submit();
    const auto direction = NavDirectionOf(key);
    if (!direction) return false;
    // Taken even at the last control that way: the selection stays, nobody walks.
    ui.Navigate(*direction);
    return true;
}

// The confirm button (South) clicks a selected control that can be pressed, and is gameplay's
// interact otherwise; the back button (East) lets go of any press and still reaches gameplay.
bool NavigateByButton(GamepadButton button, UiSystem& ui) {
    if (const auto direction = NavDirectionOf(button)) return ui.Navigate(*direction);
    if (button == GamepadButton::South) return ui.Submit();
    if (button == GamepadButton::East) ui.Cancel();
    return false;
}

}  // namespace

void InputSystem::Apply(const KeyEvent& e, UiSystem* ui) {
    const std::size_t i = Index(e.key);
    // A second down of a held key stops here. So does the release of a key the interface took: its
    // press never set the held bit, so gameplay sees neither half.
    if (e.key == Key::Unknown || i >= keysHeld_.size() || keysHeld_[i] == e.down) return;
    if (e.down) lastDevice_ = InputDevice::KeyboardMouse;
    // Must come before the bits below are set. Selection goes first and shortcuts second, so Enter
    // on a selected control submits that control even if a shortcut listens to the same key.
    if (e.down && ui && (NavigateByKey(e.key, *ui) || ClickShortcut(e.key, *ui))) return;
    keysHeld_[i] = e.down;
    (e.down ? keysPressed_ : keysReleased_)[i] = true;
}

void InputSystem::Apply(const MouseButtonEvent& e, UiSystem* ui) {
    const std::size_t i = Index(e.button);
    if (i >= mouseHeld_.size()) return;
    if (e.down) lastDevice_ = InputDevice::KeyboardMouse;
    if (e.button == MouseButton::Left && ui) {
        // A press the interface takes belongs to it until the release, wherever the pointer is by
        // then. mouseHeld_ stays false throughout, so gameplay sees no click. A button gameplay
        // already holds is not offered again.
        if (e.down && !mouseHeld_[i] && !mouseOnUi_ &&
            ui->PointerDown(UiSystem::kMousePointer, mousePosition_)) {
            mouseOnUi_ = true;
            return;
        }
        if (!e.down && mouseOnUi_) {
            ui->PointerUp(UiSystem::kMousePointer, mousePosition_);
            mouseOnUi_ = false;
            return;
        }
    }
    if (mouseHeld_[i] == e.down) return;
    mouseHeld_[i] = e.down;
    (e.down ? mousePressed_ : mouseReleased_)[i] = true;
}

void InputSystem::Apply(const MouseMotionEvent& e, UiSystem* ui) {
    // Stored before anything else, because presses and releases of the button are passed to the
    // interface at this position.
    mousePosition_ = e.position;
    if (e.delta != glm::vec2(0.0f)) lastDevice_ = InputDevice::KeyboardMouse;
    if (mouseOnUi_ && ui) {
        // Dragging a slider is no look.
        ui->PointerMove(UiSystem::kMousePointer, e.position);
        return;
    }
    // Summed, since one frame can bring several motions; OnFrameStart sets it back to zero.
    mouseDelta_ += e.delta;
}

// The interface has nothing that scrolls, so the wheel is always gameplay's.
void InputSystem::Apply(const MouseWheelEvent& e, UiSystem*) {
    lastDevice_ = InputDevice::KeyboardMouse;
    mouseWheel_ += e.notches;
}

void InputSystem::Apply(const GamepadButtonEvent& e, UiSystem* ui) {
    const std::size_t i = Index(e.button);
    // As with keys, this also swallows the release of a button whose press the interface took.
    if (i >= padHeld_.size() || padHeld_[i] == e.down) return;
    if (e.down) lastDevice_ = InputDevice::Gamepad;
    if (e.down && ui && (NavigateByButton(e.button, *ui) || ClickShortcut(e.button, *ui))) return;
    padHeld_[i] = e.down;
    if (e.down) padPressed_[i] = true;
}

void InputSystem::Apply(const GamepadAxisEvent& e, UiSystem*) {
    const std::size_t i = Index(e.axis);
    if (i >= axes_.size()) return;
    // The value stands until the axis reports again; OnFrameStart does not reset it.
    axes_[i] = std::clamp(e.value, -1.0f, 1.0f);
    // A pad lying on the table drifts a little; that is nobody playing.
    if (std::abs(axes_[i]) > bindings_.stickDeadZone) lastDevice_ = InputDevice::Gamepad;
}

void InputSystem::Drag(OwnedTouch& t, glm::vec2 to, UiSystem* ui) {
    if (t.ui && ui) ui->PointerMove(t.touch.finger, to);
    // The step is measured from the old position, so that is overwritten only afterwards. A finger
    // going from (100, 50) to (110, 50) over a look area adds (10, 0).
    if (dynamic_cast<TouchLookArea*>(t.owner.get())) touchLook_ += to - t.touch.position;
    t.touch.position = to;
}

void InputSystem::Apply(const TouchEvent& e, UiSystem* ui) {
    // Touches arrive as fractions of the screen: (0.5, 0.5) on 1920 by 1080 is pixel (960, 540).
    const glm::vec2 pixel = e.position * ScreenSize(ui);
    auto it = std::find_if(owned_.begin(), owned_.end(),
                           [&](const OwnedTouch& t) { return t.touch.finger == e.finger; });
    switch (e.phase) {
        case TouchPhase::Down: {
            lastDevice_ = InputDevice::Touch;
            touchSeen_ = true;
            // A finger that never reported lifting is taken to have lifted.
            if (it != owned_.end()) {
                // The interface gets its release at the last known place before the new press, or
                // it would see two presses of one finger in a row.
                if (it->ui && ui) ui->PointerUp(it->touch.finger, it->touch.position);
                owned_.erase(it);
            }
            OwnedTouch t{{e.finger, pixel, pixel, true}, nullptr};
            // The interface is asked first, and a touch control gets the finger only if it
            // declined. The owner is chosen here once: a finger that slides off its stick goes on
            // driving it until it lifts.
            t.ui = ui && ui->PointerDown(e.finger, pixel);
            if (!t.ui) t.owner = ControlAt(pixel, ScreenSize(ui));
            // Noted at once, so a tap that goes down and up within one frame still presses the
            // action, although the button is never seen held.
            if (auto* button = dynamic_cast<TouchButton*>(t.owner.get()))
                touchPressed_[Index(button->action)] = true;
            owned_.push_back(t);
            break;
        }
        case TouchPhase::Move:
            if (it != owned_.end()) Drag(*it, pixel, ui);
            break;
        case TouchPhase::Up:
            if (it == owned_.end()) break;
            // The finger may have moved since its last report, and that last stretch counts as
            // well.
            Drag(*it, pixel, ui);
            if (it->ui && ui) ui->PointerUp(e.finger, pixel);
            owned_.erase(it);
            break;
    }
}

// --- The frame -----------------------------------------------------------------------------------

void InputSystem::UpdateTouchControls(glm::vec2 screen) {
    // Everything is set to rest and then built up again from the fingers still down, so lifting a
    // finger needs no undoing elsewhere.
    for (const Ref<TouchControl>& ref : controls_) {
        TouchControl* c = ref.get();
        if (!c) continue;
        c->held_ = false;
        if (auto* stick = dynamic_cast<TouchStick*>(c)) stick->value_ = glm::vec2(0.0f);
    }
    touches_.clear();
    for (const OwnedTouch& t : owned_) {
        // Fingers the interface took are kept out of touches_; those that landed on no control are
        // still listed.
        if (t.ui) continue;
        touches_.push_back(t.touch);
        TouchControl* c = t.owner.get();
        if (!c) continue;
        c->held_ = true;
        auto* stick = dynamic_cast<TouchStick*>(c);
        if (!stick) continue;
        // The stick is centred where the finger landed, so touching it off its middle pushes
        // nothing yet.
        stick->origin_ = t.touch.start;
        const auto area = Area(*stick, screen);
        // The radius is in canvas units and the push in pixels. With a radius of 100 at 2 pixels
        // per unit the reach is 200, so a finger 100 pixels right and 50 up, a push of (100, -50),
        // gives (0.5, 0.25). Without a canvas the reach is 0 and the stick stays at rest.
        const float reach = area ? stick->radius * area->second : 0.0f;
        const glm::vec2 pushed = t.touch.position - t.touch.start;
        if (reach > 0.0f) stick->value_ = ClampLength(glm::vec2(pushed.x, -pushed.y) / reach);
    }
}

glm::vec2 InputSystem::Stick(GamepadAxis x, GamepadAxis y) const {
    const glm::vec2 raw(axes_[Index(x)], axes_[Index(y)]);
    const float length = glm::length(raw);
    const float dead = bindings_.stickDeadZone;
    // For a dead zone of 0 or more this also catches a zero length, which the next line divides
    // by; a dead zone of 1 would make its other divisor zero.
    if (length <= dead || dead >= 1.0f) return glm::vec2(0.0f);
    // Measured from the edge of the dead zone, so the value grows from 0 without a jump. With a
    // dead zone of 0.15, a push of 0.575 reads (0.575 - 0.15) / 0.85 = 0.5.
    return ClampLength(raw / length * ((length - dead) / (1.0f - dead)));
}

void InputSystem::UpdateActions(double seconds) {
    const auto any = [&](const std::vector<Key>& keys) {
        return std::any_of(keys.begin(), keys.end(), [&](Key k) { return IsKeyHeld(k); });
    };
    // Opposite keys cancel out, and two keys of the same direction count once.
    const glm::vec2 keys(
        static_cast<float>(any(bindings_.right)) - static_cast<float>(any(bindings_.left)),
        static_cast<float>(any(bindings_.forward)) - static_cast<float>(any(bindings_.back)));
    glm::vec2 touchMove(0.0f);
    for (const Ref<TouchControl>& ref : controls_)
        if (auto* stick = dynamic_cast<TouchStick*>(ref.get())) touchMove += stick->value();
    // The devices are added first and limited together, so keys and stick at once move no faster
    // than either alone at full push.
    move_ = ClampLength(keys + Stick(GamepadAxis::LeftX, GamepadAxis::LeftY) + touchMove);

    // A stick gives a speed, so it is multiplied by the frame's time, while mouse and touch give
    // distances already covered. A full push at 150 degrees per second turns 3 degrees in 0.02
    // seconds. The y axis is flipped to run the same way as the pixel movements it is added to.
    const glm::vec2 stickLook = Stick(GamepadAxis::RightX, GamepadAxis::RightY) *
                                glm::vec2(1.0f, -1.0f) * bindings_.stickDegreesPerSecond *
                                static_cast<float>(seconds);
    // A pointer moving over a screen's controls turns nothing.
    const glm::vec2 mouseLook = pointerFree_ ? glm::vec2(0.0f) : mouseDelta_;
    look_ = (mouseLook * bindings_.mouseDegreesPerPixel + stickLook +
             touchLook_ * bindings_.touchDegreesPerPixel) *
            sensitivity_;
    if (bindings_.invertLookY) look_.y = -look_.y;

    for (GamepadButton b : bindings_.runClick)
        if (padPressed_[Index(b)]) runClicked_ = true;
    // Comes after the click is noted, so a click with the stick at rest starts no run.
    if (Stick(GamepadAxis::LeftX, GamepadAxis::LeftY) == glm::vec2(0.0f)) runClicked_ = false;

    for (std::size_t a = 0; a < kActions; ++a) {
        const auto action = static_cast<InputAction>(a);
        const ActionBinding& b = bindings_.of(action);
        bool held = false;
        bool pressed = touchPressed_[a];
        for (Key k : b.keys) {
            held = held || IsKeyHeld(k);
            pressed = pressed || WasKeyPressed(k);
        }
        for (MouseButton m : b.mouseButtons) {
            held = held || IsMouseButtonHeld(m);
            pressed = pressed || WasMouseButtonPressed(m);
        }
        for (GamepadButton g : b.gamepadButtons) {
            held = held || IsGamepadButtonHeld(g);
            pressed = pressed || padPressed_[Index(g)];
        }
        for (const Ref<TouchControl>& ref : controls_)
            if (auto* button = dynamic_cast<TouchButton*>(ref.get()))
                held = held || (button->action == action && button->held());
        if (action == InputAction::Eyes)
            held = held || gamepadAxis(GamepadAxis::LeftTrigger) >= bindings_.eyesTriggerThreshold;
        if (action == InputAction::Run) held = held || runClicked_;
        // The first part keeps a tap that ended before this frame, which held would miss. The
        // second covers sources without a press of their own: a trigger going from 0.4 to 0.6 past
        // a threshold of 0.5 presses the eyes action once, and at 0.7 in the next frame it is
        // merely held. A second bound key pressed while the first is down counts as a new press.
        actionPressed_[a] = pressed || (held && !actionHeld_[a]);
        // Stored last, because the line above needs the previous frame's value.
        actionHeld_[a] = held;
    }
}

void InputSystem::OnFrameStart(World& world) {
    // Presses, releases and movements last one frame; the held bits and axes carry over.
    keysPressed_.reset();
    keysReleased_.reset();
    mousePressed_.reset();
    mouseReleased_.reset();
    padPressed_.reset();
    touchPressed_.reset();
    mouseDelta_ = glm::vec2(0.0f);
    mouseWheel_ = 0.0f;
    touchLook_ = glm::vec2(0.0f);
    // Done before the events are applied, so a finger that lands now keeps began for the whole
    // frame.
    for (OwnedTouch& t : owned_) t.touch.began = false;
    UiSystem* ui = world.GetSystem<UiSystem>();
    // UI bindings run while the events are applied and may feed more; those wait a frame.
    std::vector<InputEvent> events = std::move(queue_);
    // A vector that was moved from need not be empty, so this makes sure no event is applied
    // twice.
    queue_.clear();
    for (const InputEvent& e : events) std::visit([&](const auto& x) { Apply(x, ui); }, e);
    std::erase_if(controls_, [](const Ref<TouchControl>& c) { return !c; });
    std::erase_if(shortcuts_, [](const Ref<ButtonShortcut>& s) { return !s; });
    // Must run before UpdateActions, which reads the stick values and held buttons set here.
    UpdateTouchControls(ScreenSize(ui));
    // Unscaled time keeps the stick's turning speed the same when the game is slowed or paused.
    UpdateActions(world.time().unscaledDeltaTime);
}

}  // namespace engine
