/*
 * Turns the switched-on canvases into a flat list of laid-out elements in drawing order, and
 * answers input, navigation, script checks and drawing from that list. Most entry points call
 * Collect, which sorts the root canvases and refills the shared elements_; hit tests then walk the
 * list backwards to find what is on top. A press is remembered in held_ per pointer from
 * PointerDown to PointerUp, and selected_ serves the keys. Canvases and controls are kept as Refs
 * that may have gone empty, so they are checked before use. Input is laid out for screen_, the
 * overlay for its own target size.
 */
#include "engine/ui/UiSystem.h"

#include <algorithm>
#include <cmath>
#include <span>

#include <fmt/format.h>

#include "engine/core/World.h"
#include "engine/text/TextSystem.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/PressCheck.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Slider.h"

namespace engine {

// --- Set-up --------------------------------------------------------------------------------------

UiSystem::UiSystem(World& world, text::TextSystem& text, glm::ivec2 screenSize)
    : world_(world), text_(text), screen_(screenSize), overlay_(text) {}

// Members are initialised in the order the class declares them, so ownedText_ must stay declared
// ahead of text_ and overlay_, which both refer to the object it holds.
UiSystem::UiSystem(World& world, std::unique_ptr<text::TextSystem> text, glm::ivec2 screenSize)
    : world_(world),
      ownedText_(std::move(text)),
      text_(*ownedText_),
      screen_(screenSize),
      overlay_(*ownedText_) {}

// Defined here because the header only forward-declares TextSystem, and destroying the unique_ptr
// needs the complete type.
UiSystem::~UiSystem() = default;

void UiSystem::AddCanvas(Canvas& canvas) {
    canvases_.emplace_back(&canvas);
}

void UiSystem::RemoveCanvas(Canvas& canvas) {
    // Entries whose canvas is already gone are swept out in the same pass; RemoveControl does
    // likewise.
    std::erase_if(canvases_, [&](const Ref<Canvas>& c) { return c.get() == &canvas || !c; });
}

void UiSystem::AddControl(Selectable& control) {
    controls_.emplace_back(&control);
}

void UiSystem::RemoveControl(Selectable& control) {
    std::erase_if(controls_, [&](const Ref<Selectable>& c) { return c.get() == &control || !c; });
}

void UiSystem::OnSceneUnloaded(World&) {
    std::erase_if(canvases_, [](const Ref<Canvas>& c) { return !c; });
    std::erase_if(controls_, [](const Ref<Selectable>& c) { return !c; });
    // Every press and the selection are dropped, even those on controls that survive the unload,
    // so a pointer still down must press again before it can click.
    held_.clear();
    selected_ = nullptr;
}

// The result is a reference to elements_, which the next Collect or PressableControls call
// overwrites. Don't keep it, or a pointer into it, across such a call.
const std::vector<UiElement>& UiSystem::Collect(glm::vec2 target) {
    SortCanvases();
    CollectElements(sorted_, target, elements_);
    return elements_;
}

void UiSystem::SortCanvases() {
    sorted_.clear();
    for (const Ref<Canvas>& ref : canvases_) {
        const Canvas* canvas = ref.get();
        if (!canvas || !canvas->IsActiveAndEnabled()) continue;
        // A canvas inside another is drawn as part of it.
        bool nested = false;
        // The walk goes through all ancestors, and a Canvas component on one of them counts
        // whether or not it is enabled. A canvas under a switched-off canvas is therefore not
        // promoted to a root of its own.
        for (const GameObject* o = canvas->gameObject().parent(); o && !nested; o = o->parent())
            nested = o->GetComponent<Canvas>() != nullptr;
        if (!nested) sorted_.push_back(canvas);
    }
    // The stable sort keeps canvases of equal sortOrder in the order they were switched on: orders
    // 1, 0, 1 for A, B, C give B, A, C, with C on top.
    std::stable_sort(sorted_.begin(), sorted_.end(),
                     [](const Canvas* a, const Canvas* b) { return a->sortOrder < b->sortOrder; });
}

bool UiSystem::Pressable(const Selectable& control, const UiElement& element) {
    return control.IsActiveAndEnabled() && control.interactable && element.interactable &&
           element.blocksRaycasts && element.alpha > 0.0f;
}

// --- Pointer input -------------------------------------------------------------------------------

UiHit UiSystem::HitIn(const std::vector<UiElement>& elements, glm::vec2 position) const {
    // Later elements are drawn over earlier ones, so the first match from the back is the topmost.
    for (auto it = elements.rbegin(); it != elements.rend(); ++it) {
        const UiElement& e = *it;
        const Image* image = e.image;
        if (!image || !image->enabled() || !image->raycastTarget || !e.blocksRaycasts) continue;
        // What cannot be seen cannot be pressed, and does not hide what is under it.
        if (e.alpha * image->color.a <= 0.0f || !e.screen.Contains(position)) continue;
        // The search stops here even for a plain panel or a control that cannot be pressed: either
        // one shields what lies below, and the caller tells them apart by control and pressable.
        return {e.object, e.control, e.control && Pressable(*e.control, e)};
    }
    return {};
}

UiHit UiSystem::HitTest(glm::vec2 position) {
    return HitIn(Collect(glm::vec2(screen_)), position);
}

bool UiSystem::IsHeld(const Selectable& control) const {
    return std::any_of(held_.begin(), held_.end(),
                       [&](const Held& h) { return h.control.get() == &control; });
}

void UiSystem::Release(std::int64_t pointer) {
    std::erase_if(held_, [&](const Held& h) { return h.pointer == pointer; });
}

bool UiSystem::PointerDown(std::int64_t pointer, glm::vec2 position) {
    // A pointer holds at most one control, so a press that never got its PointerUp is dropped
    // before the new one is recorded.
    Release(pointer);
    const UiHit hit = HitTest(position);
    if (!hit.control) return false;
    if (hit.pressable) {
        // Recorded before the handler runs, so IsHeld is already true inside OnPointerDown.
        held_.push_back({pointer, hit.control});
        Selectable* control = hit.control;
        world_.Guard(control, "OnPointerDown", [&] { control->OnPointerDown(position); });
    }
    return true;
}

bool UiSystem::PointerMove(std::int64_t pointer, glm::vec2 position) {
    auto it = std::find_if(held_.begin(), held_.end(),
                           [&](const Held& h) { return h.pointer == pointer; });
    if (it == held_.end()) return false;
    // The control may have gone away during the drag; the move still belongs to the UI, so the
    // result stays true.
    if (Selectable* control = it->control.get())
        world_.Guard(control, "OnPointerDrag", [&] { control->OnPointerDrag(position); });
    return true;
}

bool UiSystem::PointerUp(std::int64_t pointer, glm::vec2 position) {
    auto it = std::find_if(held_.begin(), held_.end(),
                           [&](const Held& h) { return h.pointer == pointer; });
    if (it == held_.end()) return false;
    Selectable* control = it->control.get();
    // The hold ends before OnClick runs, and the pointer is taken out of held_ even when no click
    // follows.
    held_.erase(it);
    if (!control) return true;
    // Laid out and tested afresh, so a control that moved, was covered or was disabled since the
    // press gets no click.
    const UiHit hit = HitTest(position);
    if (hit.control == control && hit.pressable)
        world_.Guard(control, "OnClick", [&] { control->OnClick(); });
    return true;
}

// --- Navigation ----------------------------------------------------------------------------------

const UiElement* UiSystem::ElementOf(const Selectable& control) const {
    // Searches whatever layout elements_ holds at the moment, so callers run Collect at screen
    // size first. The pointer is good until the list is refilled.
    for (const UiElement& e : elements_)
        if (e.object == &control.gameObject()) return &e;
    return nullptr;
}

bool UiSystem::Navigate(NavDirection direction) {
    const std::vector<UiElement>& elements = Collect(glm::vec2(screen_));
    // A control under a panel that covers it cannot be pressed by a person, so the keys skip it
    // as the pointer would.
    auto reachable = [&](const UiElement& e) {
        return Pressable(*e.control, e) && HitIn(elements, e.screen.center()).control == e.control;
    };
    Selectable* current = selected_.get();
    const UiElement* from = current ? ElementOf(*current) : nullptr;
    // With no selection, or one that is hidden or covered, the key press only picks the first
    // reachable control in drawing order, and the direction is not used.
    if (!from || !reachable(*from)) {
        for (const UiElement& e : elements)
            if (e.control && e.object == &e.control->gameObject() && reachable(e)) {
                selected_ = e.control;
                return true;
            }
        return false;
    }
    bool used = false;
    // The selected control gets the move first; if it reports the move as used, the selection
    // stays where it is.
    world_.Guard(current, "OnMove", [&] { used = current->OnMove(direction); });
    if (used) return true;

    // Screen pixels run downwards.
    const glm::vec2 way = direction == NavDirection::Up     ? glm::vec2(0.0f, -1.0f)
                          : direction == NavDirection::Down ? glm::vec2(0.0f, 1.0f)
                          : direction == NavDirection::Left ? glm::vec2(-1.0f, 0.0f)
                                                            : glm::vec2(1.0f, 0.0f);
    // Nearness and straightness both count: the score is the cosine of the angle off the
    // direction over the distance, so a control straight ahead beats a nearer one far aside.
    const glm::vec2 start = from->screen.center();
    Selectable* best = nullptr;
    float bestScore = 0.0f;
    for (const UiElement& e : elements) {
        if (!e.control || e.control == current || e.object != &e.control->gameObject() ||
            !reachable(e))
            continue;
        const glm::vec2 d = e.screen.center() - start;
        const float along = glm::dot(d, way);
        // Skips controls behind or exactly sideways. It also skips one with the same centre, where
        // d is zero and the division below would be by zero.
        if (along <= 0.0f) continue;
        // Going right, a control 200 px straight ahead scores 200 / 40000 = 0.005. One offset by
        // (50, 120) is only 130 px away but scores 50 / 16900, about 0.003, so the first wins.
        // Equal scores keep the earlier in drawing order.
        const float score = along / glm::dot(d, d);
        if (score > bestScore) {
            bestScore = score;
            best = e.control;
        }
    }
    if (!best) return false;
    selected_ = best;
    return true;
}

bool UiSystem::HasPressableSelection() {
    Selectable* current = selected_.get();
    if (!current) return false;
    // Refreshes elements_ at screen size, since BuildOverlay may have left it laid out for another
    // target and PressableControls with only some canvases.
    Collect(glm::vec2(screen_));
    const UiElement* e = ElementOf(*current);
    return e && Pressable(*current, *e);
}

bool UiSystem::Submit() {
    if (!HasPressableSelection()) return false;
    Selectable* current = selected_.get();
    world_.Guard(current, "OnSubmit", [&] { current->OnSubmit(); });
    return true;
}

bool UiSystem::Cancel() {
    const bool any = !held_.empty();
    // With the holds gone, a later PointerUp finds nothing and clicks nothing.
    held_.clear();
    return any;
}

std::vector<Selectable*> UiSystem::PressableControls() {
    // Asked every frame. Only the canvases from the lowest one holding a control switched on
    // upwards are laid out: nothing in a canvas drawn under every control can cover one.
    if (controls_.empty()) return {};
    SortCanvases();
    // Starts one past the end, which means no canvas to lay out.
    std::size_t lowest = sorted_.size();
    for (const Ref<Selectable>& ref : controls_) {
        const Selectable* control = ref.get();
        if (!control) continue;
        const Canvas* root = nullptr;
        // The loop doesn't stop at the first canvas: the last one found is the outermost, and only
        // outermost canvases appear in sorted_.
        for (const GameObject* o = &control->gameObject(); o; o = o->parent())
            if (const Canvas* c = o->GetComponent<Canvas>()) root = c;
        const auto at = std::find(sorted_.begin(), sorted_.end(), root);
        // A root that is not in sorted_, or a control with no canvas, gives the end position and
        // leaves lowest as it was. With sorted canvases HUD, Menu, Popup and controls only in
        // Menu, lowest is 1, so Menu and Popup are laid out and HUD is skipped.
        lowest = std::min(lowest, static_cast<std::size_t>(at - sorted_.begin()));
    }
    CollectElements(std::span(sorted_).subspan(lowest), glm::vec2(screen_), elements_);
    const std::vector<UiElement>& elements = elements_;
    const Rect screen{glm::vec2(0.0f), glm::vec2(screen_)};
    std::vector<Selectable*> shown;
    for (const UiElement& e : elements) {
        // An element can carry a control that sits on another object, so only the control's own
        // object is accepted here.
        if (!e.control || e.object != &e.control->gameObject() || !Pressable(*e.control, e))
            continue;
        const glm::vec2 centre = e.screen.center();
        if (e.screen.width() > 0.0f && e.screen.height() > 0.0f && screen.Contains(centre) &&
            HitIn(elements, centre).control == e.control)
            shown.push_back(e.control);
    }
    return shown;
}

// --- The play-script path ------------------------------------------------------------------------

std::string UiSystem::CheckPress(Selectable& control, glm::vec2& centre) {
    // The checks run from the control's own state to its size, its place and what covers it, and
    // the first failure is the reason returned. The centre is written only once the rectangle is
    // known to have a size.
    if (std::string why = WhyNotPressable(control); !why.empty()) return why;
    const std::string path = control.gameObject().Path();
    const Rect rect = ScreenRectOf(control.gameObject());
    // Written as a negated test so that a NaN width or height is refused as well.
    if (!(rect.width() > 0.0f && rect.height() > 0.0f))
        return fmt::format("{} is not shown: it has no size on screen", path);
    centre = rect.center();
    if (!Rect{glm::vec2(0.0f), glm::vec2(screen_)}.Contains(centre))
        return fmt::format("{} is not shown: its centre ({:.0f}, {:.0f}) is off the {} x {} screen",
                           path, centre.x, centre.y, screen_.x, screen_.y);
    const UiHit hit = HitTest(centre);
    if (hit.control == &control) return "";
    // No object at all means that not even an image of the control itself was hit there.
    if (!hit.object)
        return fmt::format(
            "{} is not shown: nothing of it can be seen at its centre ({:.0f}, {:.0f})", path,
            centre.x, centre.y);
    if (hit.control)
        return fmt::format("{} is covered by {} ({})", path, hit.control->gameObject().Path(),
                           hit.control->typeName());
    return fmt::format("{} is covered by {}", path, hit.object->Path());
}

std::string UiSystem::Click(GameObject& object) {
    Selectable* control = object.GetComponent<Selectable>();
    if (!control) return fmt::format("{} has no button, toggle or slider to press", object.Path());
    glm::vec2 centre{0.0f};
    if (std::string why = CheckPress(*control, centre); !why.empty()) return why;
    // Goes through the ordinary pointer path, so OnPointerDown runs as well as OnClick. It uses
    // the mouse's id, which ends any press the mouse was holding.
    PointerDown(kMousePointer, centre);
    PointerUp(kMousePointer, centre);
    return "";
}

std::string UiSystem::SetSliderValue(GameObject& object, float value) {
    Slider* slider = object.GetComponent<Slider>();
    if (!slider) return fmt::format("{} has no slider", object.Path());
    // NaN and infinities are refused here, before they can reach SetValue.
    if (!std::isfinite(value))
        return fmt::format("{} cannot take the value {}", object.Path(), value);
    glm::vec2 centre{0.0f};
    if (std::string why = CheckPress(*slider, centre); !why.empty()) return why;
    slider->SetValue(value);
    return "";
}

// --- Layout --------------------------------------------------------------------------------------

Rect UiSystem::ScreenRectOf(const GameObject& object) const {
    return PlaceObject(object, glm::vec2(screen_)).screen();
}

// --- Drawing -------------------------------------------------------------------------------------

void UiSystem::SetTextureMaker(SpriteTextures::Maker maker) {
    overlay_.sprites().SetMaker(std::move(maker));
}

void UiSystem::BuildOverlay(gl::Overlay& out, glm::ivec2 targetSize) {
    const std::vector<UiElement>& elements = Collect(glm::vec2(targetSize));
    // Tints are worked out anew for each overlay and keyed by image; if two controls share a
    // targetGraphic, the later in drawing order decides.
    tints_.clear();
    for (const UiElement& e : elements) {
        if (!e.control || e.object != &e.control->gameObject()) continue;
        if (const Image* target = e.control->targetGraphic.get()) {
            // Unlike Pressable, this leaves out alpha and blocksRaycasts, so a control that merely
            // lets presses through is not passed to Tint as disabled.
            const bool enabled = e.control->interactable && e.interactable && e.control->enabled();
            tints_[target] =
                e.control->Tint(enabled, IsHeld(*e.control), e.control == selected_.get());
        }
    }
    overlay_.Build(elements, tints_, language_, out);
}

}  // namespace engine
