#pragma once
// Lets the keys and pad buttons of an action click the button (or toggle) on this object: E or
// the pad's South closes the intro, Escape or Start resumes from the pause menu. The press clicks
// only when a person could click the button now with the pointer (shown, on top, interactable),
// and gameplay never sees a press that clicked; a press that did not is the game's as usual.
// Where several could take it, the one enabled last does.

#include "engine/core/Component.h"
#include "engine/input/InputTypes.h"

namespace engine {

class ButtonShortcut : public Component {
  public:
    InputAction action = InputAction::Interact;

  protected:
    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace engine
