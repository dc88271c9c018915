#pragma once
// The first-person character: a capsule walked (or run) by the move action over the level with the
// physics backend's character mover (gravity, steps, slopes), turned about Y by the camera
// controller's look. Its object is the player: tagged "Player" on layer 31 in the scene, so the
// game's trigger volumes know it; the capsule takes the object's layer.
//
// The story talks to it through its event bus (EnableGameplayInput freezes and frees the
// player's moving, looking and interacting), places it with Teleport, and stops it moving with
// the KinematicObjectManager's switch. An object placed by anyone else is walked on from there.

#include <cstdint>
#include <memory>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/physics/backend/CharacterMover.h"
#include "engine/physics/backend/PhysicsTypes.h"
#include "engine/player/EventBus.h"

namespace engine {

class CameraController;
class KinematicObjectManager;

class CharacterController : public Component {
  public:
    float walkSpeed = 2.0f;  // Metres per second at a full push.
    // While the run action is held (Shift, a click of the left stick).
    float runSpeed = 3.4f;
    float radius = 0.3f;
    float height = 1.8f;  // Feet to crown; the object's position is the feet.
    float stepHeight = 0.3f;
    float slopeLimit = 45.0f;  // Degrees.
    // The camera on the head; the first one among the children when the scene leaves it empty.
    Ref<CameraController> cameraController{"cameraController"};

    // The head: cameraController, or the first camera controller among the children.
    CameraController* camera();

    EventBus& events() { return events_; }
    bool gameplayInputEnabled() const { return inputEnabled_; }

    // Puts the character's feet at `position` at once, through anything, facing the way the
    // rotation turns it about Y, and starts it from rest.
    void Teleport(glm::vec3 position, const glm::quat& rotation);
    // Turns the character about Y; positive turns right.
    void AddYaw(float degrees);
    float yaw() const { return yaw_; }

    bool grounded() const { return mover_ && mover_->grounded(); }
    // What the last physics step achieved, per second.
    glm::vec3 velocity() const { return mover_ ? mover_->velocity() : glm::vec3(0.0f); }
    // The capsule, while the component is enabled: rays from the head leave it out.
    physics::BodyId body() const { return mover_ ? mover_->body() : physics::BodyId{}; }

  protected:
    void OnCreate() override;
    void OnStart() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnPhysicsStep() override;

  private:
    // Takes up a place or a turn someone else gave the object.
    void FollowTransform();
    void Place(glm::vec3 position);

    EventBus events_;
    std::unique_ptr<physics::CharacterMover> mover_;
    physics::UserId bodyOwner_ = 0;
    Ref<KinematicObjectManager> manager_;
    bool inputEnabled_ = true;
    float yaw_ = 0.0f;
    glm::vec3 placedPosition_{0.0f};
    glm::quat placedRotation_{1.0f, 0.0f, 0.0f, 0.0f};
};

}  // namespace engine
