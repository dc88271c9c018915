#pragma once
// Footsteps of the character while it walks on the ground: a step every strideLength metres,
// each a sound drawn from footstepSounds (never the same one twice running when there are
// several), played on the character's audio source, and written to the event log as
// {"kind": "step", "at": [x, y, z]}. Switched off, it is silent.

#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Asset.h"
#include "engine/core/Component.h"
#include "engine/core/Handle.h"

namespace engine {

class CharacterController;

class FootstepEffects : public Component {
  public:
    std::vector<AssetRef<AudioClip>> footstepSounds;
    float strideLength = 0.75f;
    // The first one on this object when the scene leaves it empty.
    Ref<AudioSource> source{"source"};

    int stepsTaken() const { return steps_; }

  protected:
    void OnStart() override;
    void OnPhysicsStep() override;

  private:
    void Step();

    Ref<CharacterController> character_;
    float walked_ = 0.0f;
    int steps_ = 0;
    int last_ = -1;
};

}  // namespace engine
