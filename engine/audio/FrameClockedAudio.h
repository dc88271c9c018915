#pragma once
// Sounds through one output and answers what is playing from another that keeps time by the
// frames it is given (the null backend). A window run stepped by a fixed frame then hears its
// sounds while every IsPlaying and play position the game reads is the one a headless run reads,
// so a recording of it replays headless to the same event log. The real output, which follows
// the sound card's clock, is asked nothing.

#include <memory>
#include <unordered_map>

#include "engine/audio/AudioBackend.h"

namespace engine {

class FrameClockedAudio : public AudioBackend {
  public:
    FrameClockedAudio(std::unique_ptr<AudioBackend> sound, std::unique_ptr<AudioBackend> clock);

    const char* name() const override { return sound_->name(); }
    Voice CreateVoice() override;
    void DestroyVoice(Voice voice) override;
    void Configure(Voice voice, const VoiceSettings& settings) override;
    void Play(Voice voice, std::shared_ptr<const AudioClip> clip) override;
    void Pause(Voice voice) override;
    void Resume(Voice voice) override;
    void Stop(Voice voice) override;
    VoiceState State(Voice voice) const override { return clock_->State(voice); }
    double Time(Voice voice) const override { return clock_->Time(voice); }
    void SetListener(const ListenerPose& pose) override;
    void SetMasterVolume(float volume) override;
    void Update(double realSeconds) override;

  private:
    Voice Heard(Voice voice) const;

    std::unique_ptr<AudioBackend> sound_;
    std::unique_ptr<AudioBackend> clock_;
    // The clock's voice numbers are the ones handed out; each has its voice on the real output.
    std::unordered_map<Voice, Voice> heard_;
};

}  // namespace engine
