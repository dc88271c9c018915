#pragma once
// The output of headless runs and tests: nothing is heard, but every voice keeps its play position
// exactly as a device would, advancing by the frame's real time (times the pitch), so a sound
// started while the game is paused still ends on time. No threads and no clock of its own: the
// same frames give the same positions.

#include <cstdint>
#include <memory>
#include <unordered_map>

#include "engine/audio/AudioBackend.h"

namespace engine {

class NullAudioBackend final : public AudioBackend {
  public:
    const char* name() const override { return "null"; }

    Voice CreateVoice() override;
    void DestroyVoice(Voice voice) override;
    void Configure(Voice voice, const VoiceSettings& settings) override;

    void Play(Voice voice, std::shared_ptr<const AudioClip> clip) override;
    void Pause(Voice voice) override;
    void Resume(Voice voice) override;
    void Stop(Voice voice) override;

    VoiceState State(Voice voice) const override;
    double Time(Voice voice) const override;

    // Nothing is heard, so where the ears are and how loud it all is changes nothing.
    void SetListener(const ListenerPose&) override {}
    void SetMasterVolume(float) override {}

    void Update(double realSeconds) override;

  private:
    struct Slot {
        std::shared_ptr<const AudioClip> clip;
        VoiceSettings settings;
        VoiceState state = VoiceState::Stopped;
        double time = 0.0;
    };

    Slot* Find(Voice voice);
    const Slot* Find(Voice voice) const;

    std::unordered_map<Voice, Slot> voices_;
    Voice nextVoice_ = 1;
};

}  // namespace engine
