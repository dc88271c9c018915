#pragma once
// Plays one clip at a time, flat or placed in the world at its object. Play starts a stopped
// source from the beginning, resumes a paused one where it was, and restarts one that is playing.
// A source whose object is switched off, or which is itself switched off, stops.

#include <cstdint>

#include "engine/audio/AudioClip.h"
#include "engine/core/Asset.h"
#include "engine/core/Component.h"

namespace engine {

class AudioSystem;

class AudioSource final : public Component {
  public:
    AssetRef<AudioClip> clip{"clip"};
    float volume = 1.0f;        // 0 to 1.
    float pitch = 1.0f;         // Playback speed, 0.01 to 3.
    float spatialBlend = 0.0f;  // 0 flat, 1 fully placed in the world.
    bool loop = false;
    // Plays the clip the first time the component is enabled.
    bool playOnAwake = true;
    // Full level up to the minimum distance, falling with distance beyond it; no quieter than at
    // the maximum distance, however far.
    float minDistance = 1.0f;
    float maxDistance = 500.0f;
    bool mute = false;

    void Play();
    void Stop();
    void Pause();
    // True while sounding: false when paused, stopped, or when a clip that does not loop has ended.
    bool IsPlaying() const;
    // True while held by Pause, to go on where it was at the next Play.
    bool IsPaused() const;
    // Play position in seconds; held while paused, 0 when stopped.
    double time() const;
    // Stops the source and gives it a new clip.
    void SetClip(AssetRef<AudioClip> newClip);

  protected:
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

  private:
    friend class AudioSystem;

    AudioSystem* audio() const;

    // The backend's voice for this source, 0 until it first plays.
    std::uint32_t voice_ = 0;
    bool awoken_ = false;
};

}  // namespace engine
