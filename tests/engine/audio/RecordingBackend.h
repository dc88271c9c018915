#pragma once
// The null backend with a window onto what the audio system asked of it: which voices are alive,
// the settings each was last given, where the listener is and how loud the whole is.

#include <map>
#include <memory>

#include "engine/audio/NullAudioBackend.h"

namespace engine::test {

struct Recording {
    std::map<AudioBackend::Voice, VoiceSettings> voices;
    ListenerPose listener;
    float masterVolume = 1.0f;
};

class RecordingBackend final : public AudioBackend {
  public:
    explicit RecordingBackend(Recording& recording) : recording_(recording) {}

    const char* name() const override { return "recording"; }
    Voice CreateVoice() override {
        const Voice voice = inner_.CreateVoice();
        recording_.voices[voice] = {};
        return voice;
    }
    void DestroyVoice(Voice voice) override {
        inner_.DestroyVoice(voice);
        recording_.voices.erase(voice);
    }
    void Configure(Voice voice, const VoiceSettings& settings) override {
        inner_.Configure(voice, settings);
        recording_.voices[voice] = settings;
    }
    void Play(Voice voice, std::shared_ptr<const AudioClip> clip) override {
        inner_.Play(voice, std::move(clip));
    }
    void Pause(Voice voice) override { inner_.Pause(voice); }
    void Resume(Voice voice) override { inner_.Resume(voice); }
    void Stop(Voice voice) override { inner_.Stop(voice); }
    VoiceState State(Voice voice) const override { return inner_.State(voice); }
    double Time(Voice voice) const override { return inner_.Time(voice); }
    void SetListener(const ListenerPose& pose) override { recording_.listener = pose; }
    void SetMasterVolume(float volume) override { recording_.masterVolume = volume; }
    void Update(double realSeconds) override { inner_.Update(realSeconds); }

  private:
    Recording& recording_;
    NullAudioBackend inner_;
};

}  // namespace engine::test
