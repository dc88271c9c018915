/*
 * Walks a capsule through the physics backend and copies the result to the object's transform. The
 * mover exists from OnEnable to OnDisable; each physics step first takes up outside changes to the
 * transform, then moves and writes the new position back. The last written position and rotation
 * are remembered, so a transform that differs from them was changed by someone else.
 */
#include "engine/player/CharacterController.h"

#include <cmath>

#include <glm/trigonometric.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/input/InputSystem.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/player/CameraController.h"
#include "engine/player/EnableGameplayInput.h"
#include "engine/player/KinematicObjectManager.h"

namespace engine {

void CharacterController::OnCreate() {
    events_.Subscribe<EnableGameplayInput>(
        *this, [this](const EnableGameplayInput& e) { inputEnabled_ = e.enable; });
}

CameraController* CharacterController::camera() {
    if (!cameraController)
        cameraController = gameObject().GetComponentInChildren<CameraController>();
    return cameraController.get();
}

// At the first frame, when the whole character has been put together.
void CharacterController::OnStart() {
    camera();
    manager_ = GetComponent<KinematicObjectManager>();
}

void CharacterController::OnEnable() {
    PhysicsSystem* physics = world().GetSystem<PhysicsSystem>();
    if (!physics) {
        LogWarning("CharacterController on {} cannot move: this world has no physics system",
                   gameObject().Path());
        return;
    }
    physics::CharacterSettings settings;
    settings.radius = radius;
    settings.height = height;
    settings.stepHeight = stepHeight;
    settings.maxSlopeDegrees = slopeLimit;
    settings.layer = gameObject().layer();
    // The owner id has to exist before the mover, which is built with it; OnDisable hands the same
    // id back.
    bodyOwner_ = physics->AddBodyOwner(*this);
    mover_ = std::make_unique<physics::CharacterMover>(physics->backend(), settings,
                                                       transform().position(), bodyOwner_);
    yaw_ = transform().eulerAngles().y;
    placedPosition_ = transform().position();
    placedRotation_ = transform().rotation();
}

void CharacterController::OnDisable() {
    if (!mover_) return;
    // Volumes hear the character leave while its object is still there to be named.
    if (PhysicsSystem* physics = world().GetSystem<PhysicsSystem>())
        physics->RemoveBodyOwner(bodyOwner_);
    mover_.reset();
}

void CharacterController::FollowTransform() {
    const Transform& t = transform();
    if (t.rotation() != placedRotation_) {
        // Only the turn about Y is taken up. A tilt given from outside stays on the object until
        // the next AddYaw or Teleport writes a rotation made from yaw alone.
        yaw_ = t.eulerAngles().y;
        placedRotation_ = t.rotation();
    }
    if (t.position() != placedPosition_) {
        if (mover_) mover_->Teleport(t.position());
        placedPosition_ = t.position();
    }
}

void CharacterController::Place(glm::vec3 position) {
    Transform& t = transform();
    t.SetPosition(position);
    // Read back instead of copied from the argument, because FollowTransform compares exactly: any
    // rounding inside the transform would otherwise pass for an outside move and teleport the
    // mover on the next step.
    placedPosition_ = t.position();
}

void CharacterController::Teleport(glm::vec3 position, const glm::quat& rotation) {
    if (mover_) mover_->Teleport(position);
    Place(position);
    yaw_ = EulerFromQuat(rotation).y;
    transform().SetRotation(QuatFromEuler({0.0f, yaw_, 0.0f}));
    placedRotation_ = transform().rotation();
}

void CharacterController::AddYaw(float degrees) {
    // Without this, a turn given from outside since the last step would be lost, overwritten by
    // the old yaw plus degrees.
    FollowTransform();
    // The remainder keeps its sign, so yaw stays between -360 and 360, both excluded: 350 plus 20
    // gives 10, and -350 minus 20 gives -10.
    yaw_ = std::fmod(yaw_ + degrees, 360.0f);
    transform().SetRotation(QuatFromEuler({0.0f, yaw_, 0.0f}));
    placedRotation_ = transform().rotation();
}

void CharacterController::OnPhysicsStep() {
    if (!mover_) return;
    FollowTransform();
    // Tested after FollowTransform, so a cut-scene's placements still reach the mover while
    // walking is switched off. A character without a manager always moves.
    if (manager_ && !manager_->enabled()) return;
    glm::vec2 move(0.0f);
    float speed = walkSpeed;
    // With input frozen or absent, move stays zero but the mover is still stepped, so gravity goes
    // on acting.
    if (const InputSystem* input = world().GetSystem<InputSystem>(); input && inputEnabled_) {
        move = input->move();
        if (input->IsHeld(InputAction::Run)) speed = runSpeed;
    }
    const float turn = glm::radians(yaw_);
    // Yaw 0 faces +Z with +X on the right; yaw 90 faces +X with -Z on the right.
    const glm::vec3 forward(std::sin(turn), 0.0f, std::cos(turn));
    const glm::vec3 right(std::cos(turn), 0.0f, -std::sin(turn));
    mover_->Move((right * move.x + forward * move.y) * speed,
                 static_cast<float>(world().time().deltaTime));
    Place(mover_->position());
}

}  // namespace engine
