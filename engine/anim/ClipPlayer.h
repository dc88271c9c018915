#pragma once
// The clip-based animation player: plays the clips it lists, by their asset names, on its object
// and the objects below it. One clip plays at a time (all clips share one layer): playing or
// cross-fading to a clip stops the others, a cross-fade once it has ended. Plays run on scaled
// game time; the animation system moves them on after the components' updates.
//
//     {"type": "ClipPlayer", "clips": ["DoorOpen", "DoorClose"], "defaultClip": "DoorClose",
//      "playAutomatically": false}
//
// Switching the player (or its object) off freezes the pose where it is; switching it on again
// goes on from there. A clip name it does not list writes one debug line and changes nothing.

#include <memory>
#include <string>
#include <vector>

#include "engine/anim/AnimationClip.h"
#include "engine/anim/ClipPlayback.h"
#include "engine/core/Asset.h"
#include "engine/core/Component.h"

namespace engine {

class ClipPlayer : public Component {
  public:
    std::vector<AssetRef<AnimationClip>> clips;
    std::string defaultClip;
    // Play the default clip when the component starts.
    bool playAutomatically = true;

    // The default clip. A clip that is already playing goes on from where it is.
    void Play();
    void Play(const std::string& name);
    // Plays the named clip towards its start: on from where it is when it is the clip playing,
    // else from its end. Its events fire as the playhead passes them going back. Play() turns it
    // forward again from where it has got to.
    void PlayBackward(const std::string& name);
    // Blends from the pose the objects have now to the named clip over `seconds`.
    void CrossFade(const std::string& name, float seconds);
    void Stop();
    // Whether any clip is still running; a "once" clip stops running at its end.
    bool IsPlaying() const;
    bool IsPlaying(const std::string& name) const;
    void SetDefaultClip(const std::string& name);

  protected:
    void OnCreate() override;
    void OnStart() override;

  private:
    friend class AnimationSystem;

    std::shared_ptr<AnimationClip> Find(const std::string& name, bool report) const;
    void Start(const std::string& name, double fade, float speed = 1.0f);
    void Animate(double delta, std::vector<ClipPlayback::FiredEvent>& fired);

    ClipPlayback playback_;
};

}  // namespace engine
