#pragma once
// What buttons, sliders and toggles share: a switch that makes them pressable, tints for their
// target image in each state, and the calls the UI system makes when a person uses them. A
// control is hit where its images are (its own object's and those below it that belong to no
// other control).

#include <glm/glm.hpp>

#include "engine/core/Color.h"
#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/ui/NavDirection.h"

namespace engine {

class Image;

class Selectable : public Component {
  public:
    // Looked up on every object of the interface each frame.
    using Kind = Selectable;
    Selectable() { MarkKind<Selectable>(); }

    bool interactable = true;
    Ref<Image> targetGraphic{"targetGraphic"};
    Color normalColor = Color::White();
    Color pressedColor{0.70f, 0.70f, 0.70f, 1.0f};
    Color selectedColor{0.90f, 0.90f, 0.90f, 1.0f};
    Color disabledColor{0.55f, 0.55f, 0.55f, 0.5f};

    void SetInteractable(bool on) { interactable = on; }

    // The tint of the target image for a state; `enabled` is whether this control and every
    // opacity group above it are interactable.
    Color Tint(bool enabled, bool held, bool selected) const;

  protected:
    friend class UiSystem;
    // The UI system keeps the controls switched on, to tell at once when none can be pressed.
    void OnEnable() override;
    void OnDisable() override;
    // A pointer went down on the control, at a point in screen pixels.
    virtual void OnPointerDown(glm::vec2 position) { (void)position; }
    // The pointer that went down on the control moved.
    virtual void OnPointerDrag(glm::vec2 position) { (void)position; }
    // Released over the control it went down on.
    virtual void OnClick() {}
    // Submit pressed while the control is selected.
    virtual void OnSubmit() { OnClick(); }
    // A move while selected; true when the control used it itself.
    virtual bool OnMove(NavDirection direction) {
        (void)direction;
        return false;
    }
};

}  // namespace engine
