#pragma once
// The UI of a world: the canvases switched on, the screen they fill, the interface language,
// the text system every label goes through, pointer and navigation input, and the overlay the
// renderer draws. Everything but drawing works headless.
//
// Input comes in screen pixels with the origin at the top left. A press reaches the topmost
// image under it (canvases by sort order, then children over parents and later siblings over
// earlier ones) that catches presses; it presses that image's control if the control can be
// pressed. Each input call says whether the UI took it: a press on a control (even one that is
// greyed out) is the UI's, a press anywhere else falls through to gameplay.
//
// Sections: set-up; pointer input; navigation; the play-script path; layout; drawing.

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Color.h"
#include "engine/core/Handle.h"
#include "engine/core/System.h"
#include "engine/render/gl/RenderFrame.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/NavDirection.h"
#include "engine/ui/OverlayBuilder.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/SpriteTextures.h"
#include "engine/ui/UiGeometry.h"
#include "engine/ui/UiLayout.h"

namespace engine::text {
class TextSystem;
}

namespace engine {

class GameObject;
class Image;
class World;

// What a press at a point reaches.
struct UiHit {
    // The object whose image was hit (a control's or a plain panel's); null for none.
    GameObject* object = nullptr;
    // That image's control, or null for a panel.
    Selectable* control = nullptr;
    bool pressable = false;
};

class UiSystem : public System {
  public:
    // The pointer id of the mouse; touches use their finger ids.
    static constexpr std::int64_t kMousePointer = -1;

    // --- Set-up ----------------------------------------------------------------------------------
    // Installed before any canvas is switched on, so that every canvas finds it. The text system
    // must outlive the world.
    UiSystem(World& world, text::TextSystem& text, glm::ivec2 screenSize);
    UiSystem(World& world, std::unique_ptr<text::TextSystem> text, glm::ivec2 screenSize);
    ~UiSystem() override;

    text::TextSystem& text() const { return text_; }
    glm::ivec2 screenSize() const { return screen_; }
    void SetScreenSize(glm::ivec2 size) { screen_ = size; }
    // The interface language every label is shaped and broken in ("en", "ar", "zh-CN" ...).
    const std::string& language() const { return language_; }
    void SetLanguage(std::string language) { language_ = std::move(language); }

    // --- Pointer input ---------------------------------------------------------------------------
    bool PointerDown(std::int64_t pointer, glm::vec2 position);
    // True while the pointer holds a control (dragging a slider).
    bool PointerMove(std::int64_t pointer, glm::vec2 position);
    // True when the pointer's press was the UI's; a click when it ends over the control it began
    // on and that control can still be pressed.
    bool PointerUp(std::int64_t pointer, glm::vec2 position);
    UiHit HitTest(glm::vec2 position);
    bool IsHeld(const Selectable& control) const;

    // --- Navigation ------------------------------------------------------------------------------
    Selectable* selected() const { return selected_.get(); }
    void Select(Selectable* control) { selected_ = control; }
    // Moves the selection to the nearest pressable control that way (a selected slider moves
    // its value left and right instead); with nothing selected, selects the first pressable
    // control. False when nothing changed.
    bool Navigate(NavDirection direction);
    // Whether a control is selected and can be pressed now: only then do the arrow keys and the
    // confirm button belong to the interface rather than to gameplay.
    bool HasPressableSelection();
    // Clicks the selected control, if it can be pressed.
    bool Submit();
    // Lets go of every press without clicking; false when there was none, so the game can take
    // the cancel as "back".
    bool Cancel();

    // The controls a person could press now, in drawing order: switched on, interactable, with
    // their centre on screen and nothing over it. While there is one, a screen with controls is
    // up.
    std::vector<Selectable*> PressableControls();

    // --- The play-script path --------------------------------------------------------------------
    // Press the control on this object as a person would: at its centre on screen, where it
    // must be the topmost control. "" when it was pressed, else why a person could not press it.
    [[nodiscard]] std::string Click(GameObject& object);
    // The same checks, then the slider takes the value (and notifies if it changed).
    [[nodiscard]] std::string SetSliderValue(GameObject& object, float value);

    // --- Layout ----------------------------------------------------------------------------------
    // Where the object's rectangle lies on the screen, in pixels.
    Rect ScreenRectOf(const GameObject& object) const;

    // --- Drawing ---------------------------------------------------------------------------------
    // How sprite textures are made: the renderer's CreateTexture.
    void SetTextureMaker(SpriteTextures::Maker maker);
    // Appends the canvases' quads, laid out for a target of this size, and hands over the text
    // atlas with what changed in it since the last call.
    void BuildOverlay(gl::Overlay& out, glm::ivec2 targetSize);

    void OnSceneUnloaded(World& world) override;

  private:
    friend class Canvas;
    friend class Selectable;
    void AddCanvas(Canvas& canvas);
    void RemoveCanvas(Canvas& canvas);
    void AddControl(Selectable& control);
    void RemoveControl(Selectable& control);

    struct Held {
        std::int64_t pointer;
        Ref<Selectable> control;
    };

    const std::vector<UiElement>& Collect(glm::vec2 target);
    // The canvases switched on that are drawn on their own (not inside another), by sort order.
    void SortCanvases();
    static bool Pressable(const Selectable& control, const UiElement& element);
    UiHit HitIn(const std::vector<UiElement>& elements, glm::vec2 position) const;
    // The element of the control's own object, when it is laid out this frame.
    const UiElement* ElementOf(const Selectable& control) const;
    // "" when a person could press the control now, with its centre on screen.
    std::string CheckPress(Selectable& control, glm::vec2& centre);
    void Release(std::int64_t pointer);

    World& world_;
    std::unique_ptr<text::TextSystem> ownedText_;
    text::TextSystem& text_;
    glm::ivec2 screen_;
    std::string language_ = "en";
    std::vector<Ref<Canvas>> canvases_;      // In the order they were switched on.
    std::vector<Ref<Selectable>> controls_;  // Switched on, on active objects.
    std::vector<Held> held_;
    Ref<Selectable> selected_;
    std::vector<UiElement> elements_;
    std::vector<const Canvas*> sorted_;
    std::unordered_map<const Image*, Color> tints_;
    OverlayBuilder overlay_;
};

}  // namespace engine
