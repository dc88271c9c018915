#pragma once
// Plays a controller's states on its object and the objects below it, switching between them as
// its boolean parameters change. Transitions are looked at once a frame, after the components'
// updates, so a parameter set in an update takes effect in the same frame. A transition does not
// fire again while its target is the current state.
//
//     {"type": "Animator", "controller": "DoorController"}
//
// Switching the animator (or its object) off freezes the pose, the state and its time; switching
// it on again goes on from there. Parameters keep their values meanwhile.

#include <string>
#include <vector>

#include "engine/anim/AnimatorController.h"
#include "engine/anim/ClipPlayback.h"
#include "engine/core/Asset.h"
#include "engine/core/Component.h"

namespace engine {

class Animator : public Component {
  public:
    AssetRef<AnimatorController> controller{"controller"};

    // An unknown parameter writes one debug line; reading one gives false.
    void SetBool(const std::string& name, bool value);
    bool GetBool(const std::string& name) const;
    // The state being played; before the first frame, the entry state.
    const std::string& currentStateName() const;

  protected:
    void OnCreate() override;

  private:
    friend class AnimationSystem;

    // Takes the controller's defaults when the controller is new to this animator.
    void Prepare();
    int FindParameter(const std::string& name) const;
    const AnimatorTransition* NextTransition() const;
    bool PlayedToEnd() const;
    void Enter(int state, float fade);
    void Animate(double delta, std::vector<ClipPlayback::FiredEvent>& fired);

    AssetRef<AnimatorController> preparedFor_;
    std::vector<bool> values_;
    int state_ = -1;
    ClipPlayback playback_;
};

}  // namespace engine
