#pragma once
// Calls its bindings when an action goes down and when it is let go, whatever drives it: a key, a
// mouse or gamepad button, or a touch held on the action's on-screen button. The eyes control is
// one: it shuts the eyes while any of them is held.
//
//     {"type": "ActionEvents", "action": "Eyes",
//      "onPressed": [{"target": "..", "component": "Eyes", "operation": "Close"}],
//      "onReleased": [{"target": "..", "component": "Eyes", "operation": "Open"}]}
//
// A press and release between two frames calls both, in that order, in the next frame. Switched
// off it hears nothing and forgets the action was down: one still held when it is switched on
// again goes down then.

#include "engine/core/Component.h"
#include "engine/input/InputTypes.h"
#include "engine/ui/UiEvent.h"

namespace engine {

class ActionEvents : public Component {
  public:
    InputAction action = InputAction::Eyes;
    UiEvent<> onPressed{"onPressed"};
    UiEvent<> onReleased{"onReleased"};

  protected:
    void OnUpdate() override;
    void OnDisable() override { down_ = false; }

  private:
    bool down_ = false;
};

}  // namespace engine
