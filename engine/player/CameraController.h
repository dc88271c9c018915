#pragma once
// The head of the first-person character, on the camera object under it: the look action turns
// the character about Y and tilts this object about X, held between minPitch and maxPitch
// (degrees, positive looking down). A frozen character does not look.

#include "engine/core/Component.h"
#include "engine/core/Handle.h"

namespace engine {

class CharacterController;

class CameraController : public Component {
  public:
    float minPitch = -80.0f;
    float maxPitch = 80.0f;
    // The body it turns; the nearest one above when the scene leaves it empty.
    Ref<CharacterController> character{"character"};

    float pitch() const { return pitch_; }
    void SetPitch(float degrees);

  protected:
    void OnCreate() override;
    void OnStart() override;
    void OnUpdate() override;

  private:
    float pitch_ = 0.0f;
};

}  // namespace engine
