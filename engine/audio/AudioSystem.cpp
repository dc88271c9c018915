/*
 * Links sources and listeners to one backend. A source gets its voice and its entry in entries_ at
 * its first Play, and keeps both until Release or until the late frame finds it gone. Each late
 * frame pushes settings and the listener's pose first and advances the backend last, so the update
 * works with this frame's values.
 */
#include "engine/audio/AudioSystem.h"

#include <algorithm>

#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"

namespace engine {

namespace {

constexpr float kMinPitch = 0.01f;
constexpr float kMaxPitch = 3.0f;

}  // namespace

AudioSystem::AudioSystem(std::unique_ptr<AudioBackend> backend) : backend_(std::move(backend)) {}

AudioSystem::~AudioSystem() = default;

void AudioSystem::SetMasterVolume(float volume) {
    masterVolume_ = std::clamp(volume, 0.0f, 1.0f);
    backend_->SetMasterVolume(masterVolume_);
}

VoiceSettings AudioSystem::SettingsOf(const AudioSource& s) {
    VoiceSettings v;
    v.gain = s.mute ? 0.0f : std::clamp(s.volume, 0.0f, 1.0f);
    v.pitch = std::clamp(s.pitch, kMinPitch, kMaxPitch);
    v.loop = s.loop;
    v.spatialBlend = std::clamp(s.spatialBlend, 0.0f, 1.0f);
    v.minDistance = std::max(s.minDistance, 0.0f);
    // A maximum below the minimum is raised to it: a minimum of 5 with a maximum of 2 gives 5 and
    // 5.
    v.maxDistance = std::max(s.maxDistance, v.minDistance);
    v.position = s.transform().position();
    return v;
}

void AudioSystem::Play(AudioSource& source) {
    if (!source.voice_) {
        source.voice_ = backend_->CreateVoice();
        entries_.push_back({&source, source.voice_});
    }
    const AudioBackend::Voice voice = source.voice_;
    backend_->Configure(voice, SettingsOf(source));
    // A paused voice goes on with the clip it holds and returns before the observer is told.
    if (backend_->State(voice) == VoiceState::Paused) {
        backend_->Resume(voice);
        return;
    }
    backend_->Play(voice, source.clip.shared());
    if (startObserver_) startObserver_(source);
}

void AudioSystem::Release(AudioSource& source) {
    const AudioBackend::Voice voice = source.voice_;
    source.voice_ = 0;
    backend_->DestroyVoice(voice);
    std::erase_if(entries_, [voice](const Entry& e) { return e.voice == voice; });
}

void AudioSystem::AddListener(AudioListener& listener) {
    listeners_.emplace_back(&listener);
}

void AudioSystem::RemoveListener(AudioListener& listener) {
    std::erase_if(listeners_,
                  [&](const Ref<AudioListener>& l) { return !l || l.get() == &listener; });
}

void AudioSystem::OnLateFrame(World& world) {
    std::erase_if(entries_, [&](const Entry& e) {
        const AudioSource* source = e.source.get();
        if (!source) {
            // The entry keeps its own copy of the voice number because the source that held the
            // other is gone.
            backend_->DestroyVoice(e.voice);
            return true;
        }
        backend_->Configure(e.voice, SettingsOf(*source));
        return false;
    });
    std::erase_if(listeners_, [](const Ref<AudioListener>& l) { return !l; });
    if (!listeners_.empty()) {
        // The listener enabled last is the one that hears. With none left, the backend keeps the
        // last pose it was given.
        const Transform& ears = listeners_.back()->transform();
        backend_->SetListener({ears.position(), ears.forward(), ears.up()});
    }
    backend_->Update(world.time().unscaledDeltaTime);
}

}  // namespace engine
