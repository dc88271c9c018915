#pragma once
// What a ClipPlayer or an Animator is playing: the clips that run, how far each has got, and the
// cross-fade under way. One clip drives the pose at a time. A cross-fade blends from the pose the
// objects had when it was asked for to the new clip; the clips it replaces keep their time and
// their events until it ends, and then stop.
//
// Time is game time: a play started during a frame is shown at its start in that frame's
// animation pass and moves on by each later frame's scaled delta, so a paused game freezes it.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/anim/AnimationClip.h"
#include "engine/core/Handle.h"

namespace engine {

class GameObject;

class ClipPlayback {
  public:
    struct StartOptions {
        // Seconds of the cross-fade; 0 switches at once and stops the other clips.
        double fade = 0.0;
        float speed = 1.0f;
        WrapMode wrap = WrapMode::Once;
        // Without it a clip that is still playing keeps its time.
        bool restart = false;
    };
    struct FiredEvent {
        std::shared_ptr<AnimationClip> clip;
        std::size_t index;
    };

    // `root` is the animated object; track paths are relative to it.
    void Start(GameObject& root, const std::shared_ptr<AnimationClip>& clip,
               const StartOptions& options);
    void Stop();

    bool IsPlaying() const;
    bool IsPlaying(const AnimationClip& clip) const;
    // The clip driving the pose, or null, and whether it has played to its end (for a looping
    // clip: at least once through).
    const AnimationClip* drivingClip() const;
    bool drivingReachedEnd() const;

    // Moves the plays on by `delta` seconds of game time, writes the pose of the driving clip and
    // appends the events passed, in the order they are to be sent.
    void Advance(GameObject& root, double delta, std::vector<FiredEvent>& fired);

  private:
    struct Play {
        std::shared_ptr<AnimationClip> clip;
        float speed = 1.0f;
        WrapMode wrap = WrapMode::Once;
        double time = 0.0;
        std::uint64_t startFrame = 0;
        bool shown = false;
        bool ended = false;
    };
    struct Fade {
        bool active = false;
        double duration = 0.0;
        double elapsed = 0.0;
        std::uint64_t startFrame = 0;
        bool shown = false;
    };
    struct Pose {
        glm::vec3 vector{0.0f};
        glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
    };

    void Bind(GameObject& root, const AnimationClip& clip, bool keepPose);
    void WritePose(const Play& play);
    static void Move(Play& play, double delta, std::uint64_t frame, std::vector<FiredEvent>& fired);

    std::vector<Play> plays_;  // The last one drives the pose; the others are fading out.
    Fade fade_;
    std::vector<Ref<GameObject>> targets_;  // Per track of the driving clip.
    std::vector<Pose> from_;                // Per track: the pose the cross-fade starts from.
};

}  // namespace engine
