/*
 * Splits the look input in two: the horizontal part turns the character, the vertical part becomes
 * a clamped pitch written to this object's local rotation. The pitch is read from the transform
 * once, at creation; after that the stored value leads and the transform is overwritten from it.
 */
#include "engine/player/CameraController.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/input/InputSystem.h"
#include "engine/player/CharacterController.h"

namespace engine {

void CameraController::OnCreate() {
    const float tilt = transform().localEulerAngles().x;
    // Angles above 180 are folded to negative ones so that the clamp can work on them: a head
    // tilted up, read as 350, becomes -10.
    pitch_ = tilt > 180.0f ? tilt - 360.0f : tilt;
}

// At the first frame, when the whole character has been put together.
void CameraController::OnStart() {
    if (!character) character = gameObject().GetComponentInParent<CharacterController>();
    if (!character)
        LogWarning("CameraController on {} has no CharacterController to turn",
                   gameObject().Path());
}

void CameraController::SetPitch(float degrees) {
    pitch_ = std::clamp(degrees, minPitch, maxPitch);
    transform().SetLocalEulerAngles({pitch_, 0.0f, 0.0f});
}

void CameraController::OnUpdate() {
    const InputSystem* input = world().GetSystem<InputSystem>();
    if (!input || !character || !character->gameplayInputEnabled()) return;
    const glm::vec2 look = input->look();
    if (look == glm::vec2(0.0f)) return;
    character->AddYaw(look.x);
    SetPitch(pitch_ + look.y);
}

}  // namespace engine
