#pragma once
// What the audio system asks of an output. A voice is the backend's side of one AudioSource: it
// plays one clip at a time and is named by a number, so nothing outside the backend holds a
// pointer into it. The system sends every voice its settings and every frame the listener's pose,
// then lets the backend catch up with the frame.
//
// Positions and directions arrive in the engine's frame (left-handed, Y up, +Z forward).

#include <cstdint>
#include <memory>

#include <glm/glm.hpp>

namespace engine {

class AudioClip;

// A voice is Playing only while it sounds: a non-looping clip that has ended reads Stopped.
enum class VoiceState : std::uint8_t { Stopped, Playing, Paused };

struct VoiceSettings {
    float gain = 1.0f;  // Volume with mute applied, 0 to 1.
    float pitch = 1.0f;
    bool loop = false;
    float spatialBlend = 0.0f;  // 0 flat (follows the listener), 1 fully placed in the world.
    float minDistance = 1.0f;
    float maxDistance = 500.0f;
    glm::vec3 position{0.0f};

    friend bool operator==(const VoiceSettings&, const VoiceSettings&) = default;
};

struct ListenerPose {
    glm::vec3 position{0.0f};
    glm::vec3 forward{0.0f, 0.0f, 1.0f};
    glm::vec3 up{0.0f, 1.0f, 0.0f};
};

class AudioBackend {
  public:
    using Voice = std::uint32_t;

    virtual ~AudioBackend() = default;

    virtual const char* name() const = 0;

    // Never 0, so 0 can stand for "no voice yet".
    virtual Voice CreateVoice() = 0;
    // Stops the voice and forgets it.
    virtual void DestroyVoice(Voice voice) = 0;
    virtual void Configure(Voice voice, const VoiceSettings& settings) = 0;

    // Starts the clip from its beginning, whatever the voice was doing.
    virtual void Play(Voice voice, std::shared_ptr<const AudioClip> clip) = 0;
    // Pause holds the play position; Resume goes on from it. Neither does anything to a voice
    // that is not playing or paused respectively.
    virtual void Pause(Voice voice) = 0;
    virtual void Resume(Voice voice) = 0;
    virtual void Stop(Voice voice) = 0;

    virtual VoiceState State(Voice voice) const = 0;
    // Play position in seconds of the clip; 0 when stopped.
    virtual double Time(Voice voice) const = 0;

    virtual void SetListener(const ListenerPose& pose) = 0;
    virtual void SetMasterVolume(float volume) = 0;

    // Once a frame, after every voice and the listener were given their settings. `realSeconds`
    // is the frame's unscaled time: sound plays on real time, whatever the game's time scale.
    virtual void Update(double realSeconds) = 0;
};

}  // namespace engine
