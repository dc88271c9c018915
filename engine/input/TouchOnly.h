#pragma once
// Keeps the on-screen controls below it hidden, and lets presses through them, until the input
// system has seen a touch: a desktop player never sees a touch ring they cannot use, and a phone
// shows its controls from the first touch on. It drives the CanvasGroup on its own object, which
// nothing else should fade (put the group that other code fades on an object above it).

#include "engine/core/Component.h"

namespace engine {

class TouchOnly : public Component {
  protected:
    void OnEnable() override;
    void OnUpdate() override;

  private:
    void Apply();
};

}  // namespace engine
