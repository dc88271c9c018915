/*
 * Drives two backends in parallel, so that one is heard while the other answers State and Time.
 * Callers hold the clock's voice numbers, and heard_ translates them for the sounding backend.
 * Voice commands go to both, as do the listener, the master volume and the frame's time.
 */
#include "engine/audio/FrameClockedAudio.h"

namespace engine {

FrameClockedAudio::FrameClockedAudio(std::unique_ptr<AudioBackend> sound,
                                     std::unique_ptr<AudioBackend> clock)
    : sound_(std::move(sound)), clock_(std::move(clock)) {}

AudioBackend::Voice FrameClockedAudio::Heard(Voice voice) const {
    const auto it = heard_.find(voice);
    // 0 stands for no voice on the sounding output, and callers then skip that half.
    return it == heard_.end() ? 0 : it->second;
}

AudioBackend::Voice FrameClockedAudio::CreateVoice() {
    const Voice voice = clock_->CreateVoice();
    // The two backends number voices independently: if the clock gives 3 and the output 7, the
    // caller gets 3 and heard_ maps 3 to 7.
    heard_[voice] = sound_->CreateVoice();
    return voice;
}

void FrameClockedAudio::DestroyVoice(Voice voice) {
    if (const Voice heard = Heard(voice)) sound_->DestroyVoice(heard);
    heard_.erase(voice);
    clock_->DestroyVoice(voice);
}

void FrameClockedAudio::Configure(Voice voice, const VoiceSettings& settings) {
    clock_->Configure(voice, settings);
    if (const Voice heard = Heard(voice)) sound_->Configure(heard, settings);
}

void FrameClockedAudio::Play(Voice voice, std::shared_ptr<const AudioClip> clip) {
    // The clock gets a copy before the pointer is moved on; the other way round it would receive a
    // null clip.
    clock_->Play(voice, clip);
    if (const Voice heard = Heard(voice)) sound_->Play(heard, std::move(clip));
}

void FrameClockedAudio::Pause(Voice voice) {
    clock_->Pause(voice);
    if (const Voice heard = Heard(voice)) sound_->Pause(heard);
}

void FrameClockedAudio::Resume(Voice voice) {
    clock_->Resume(voice);
    if (const Voice heard = Heard(voice)) sound_->Resume(heard);
}

void FrameClockedAudio::Stop(Voice voice) {
    clock_->Stop(voice);
    if (const Voice heard = Heard(voice)) sound_->Stop(heard);
}

void FrameClockedAudio::SetListener(const ListenerPose& pose) {
    clock_->SetListener(pose);
    sound_->SetListener(pose);
}

void FrameClockedAudio::SetMasterVolume(float volume) {
    clock_->SetMasterVolume(volume);
    sound_->SetMasterVolume(volume);
}

void FrameClockedAudio::Update(double realSeconds) {
    clock_->Update(realSeconds);
    sound_->Update(realSeconds);
}

}  // namespace engine
