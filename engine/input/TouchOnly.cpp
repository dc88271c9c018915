#include "engine/input/TouchOnly.h"

#include "engine/core/World.h"
#include "engine/input/InputSystem.h"
#include "engine/ui/CanvasGroup.h"

namespace engine {

// Shown or hidden before the frame that switched it on is drawn.
void TouchOnly::OnEnable() {
    Apply();
}

void TouchOnly::OnUpdate() {
    Apply();
}

void TouchOnly::Apply() {
    const bool shown = RequireSystem<InputSystem>().touchSeen();
    CanvasGroup& group = Require<CanvasGroup>();
    group.alpha = shown ? 1.0f : 0.0f;
    group.interactable = shown;
    group.blocksRaycasts = shown;
}

}  // namespace engine
