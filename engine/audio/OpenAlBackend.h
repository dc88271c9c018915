#pragma once
// The output of real play, on OpenAL Soft. Clips are uploaded to buffers once and shared; OpenAL
// sources are pooled and lent to voices while they sound. Positions the game reads come from the
// device's own play position.
//
// Pausing, stopping and restarting never cut a sound off mid-wave: the source's gain is taken to
// zero first (the mixer ramps a gain change over one mixing update, a few milliseconds), and the
// source is paused or given back to the pool once the device has mixed past the ramp. Resuming
// starts at zero gain and ramps up the same way.
//
// A loopback device plays into memory instead of a sound card: time passes only as Render mixes
// samples, which makes what the listener hears exact and repeatable.

#include <AL/al.h>
#include <AL/alc.h>
#include <AL/alext.h>

#include <cstdint>
#include <map>
#include <memory>
#include <span>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/audio/AudioBackend.h"

namespace engine {

class OpenAlBackend final : public AudioBackend {
  public:
    // The named output device, or the system's default one for an empty name. Null with `error`
    // set when no device can be opened.
    static std::unique_ptr<OpenAlBackend> Open(const std::string& deviceName, std::string& error);
    // A stereo device rendering 32-bit float samples at `sampleRate` into memory.
    static std::unique_ptr<OpenAlBackend> OpenLoopback(int sampleRate, std::string& error);

    ~OpenAlBackend() override;
    OpenAlBackend(const OpenAlBackend&) = delete;
    OpenAlBackend& operator=(const OpenAlBackend&) = delete;

    const char* name() const override { return "OpenAL"; }

    Voice CreateVoice() override;
    void DestroyVoice(Voice voice) override;
    void Configure(Voice voice, const VoiceSettings& settings) override;

    void Play(Voice voice, std::shared_ptr<const AudioClip> clip) override;
    void Pause(Voice voice) override;
    void Resume(Voice voice) override;
    void Stop(Voice voice) override;

    VoiceState State(Voice voice) const override;
    double Time(Voice voice) const override;

    void SetListener(const ListenerPose& pose) override;
    void SetMasterVolume(float volume) override;

    void Update(double realSeconds) override;

    // Loopback devices only: mixes the next out.size() / 2 frames, left and right interleaved.
    void Render(std::span<float> out);

  private:
    struct Slot {
        std::shared_ptr<const AudioClip> clip;
        VoiceSettings settings;
        ALuint source = 0;
        VoiceState state = VoiceState::Stopped;
        // While paused: where the game paused it, in sample frames of the clip.
        ALint pausedFrame = 0;
        // Faded out for a pause, waiting for the device to mix past the ramp before pausing.
        bool pausing = false;
        std::int64_t pauseAfter = 0;
        // What the source was last given, so unchanged settings cost no calls.
        VoiceSettings applied;
        float appliedRadius = 0.0f;
        bool appliedValid = false;
    };
    // A source on its way out: silenced, and given back to the pool once the device has mixed
    // past the ramp. It keeps its clip so the buffer it plays stays alive.
    struct Fading {
        ALuint source;
        std::shared_ptr<const AudioClip> clip;
        std::int64_t after;
    };

    OpenAlBackend(ALCdevice* device, ALCcontext* context, bool loopback);

    void MakeCurrent() const;
    // Nanoseconds the device has mixed; without the device-clock extension, a count of updates.
    std::int64_t MixedSoFar() const;
    std::int64_t RampDone() const { return MixedSoFar() + rampWait_; }
    Slot* Find(Voice voice);
    const Slot* Find(Voice voice) const;
    ALint SourceState(ALuint source) const;

    ALuint BufferFor(const std::shared_ptr<const AudioClip>& clip);
    void CollectBuffers();
    ALuint AcquireSource();
    void ReleaseSource(ALuint source);
    // Silences the slot's source and hands it to the fading list; the slot is left without one.
    void LetGo(Slot& slot);
    void Apply(Slot& slot);

    ALCdevice* device_;
    ALCcontext* context_;
    LPALCGETINTEGER64VSOFT getInteger64_ = nullptr;
    LPALCRENDERSAMPLESSOFT renderSamples_ = nullptr;
    bool hasRadius_ = false;
    bool hasSpatialize_ = false;
    std::int64_t rampWait_ = 1;
    std::int64_t updates_ = 0;

    std::unordered_map<Voice, Slot> voices_;
    Voice nextVoice_ = 1;
    std::vector<Fading> fading_;
    std::vector<ALuint> pool_;
    std::map<std::weak_ptr<const AudioClip>, ALuint, std::owner_less<>> buffers_;
    ListenerPose listener_;
    bool warnedNoSource_ = false;
};

}  // namespace engine
