/*
 * Turns play, pause and stop calls on a component into operations on one backend voice, held by
 * number in voice_. The first Play goes through the audio system, which creates that voice; until
 * then the other calls return early and the queries answer as for a stopped source. The system is
 * looked up in the world at each use, so a world without one is tolerated.
 */
#include "engine/audio/AudioSource.h"

#include "engine/audio/AudioSystem.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"

namespace engine {

AudioSystem* AudioSource::audio() const {
    return world().GetSystem<AudioSystem>();
}

void AudioSource::OnEnable() {
    // The first enable uses up the chance to play, even with no clip set, so switching off and on
    // again stays silent.
    if (awoken_) return;
    awoken_ = true;
    if (playOnAwake && clip) Play();
}

void AudioSource::OnDisable() {
    Stop();
}

void AudioSource::OnDestroy() {
    if (!voice_) return;
    if (AudioSystem* system = audio()) system->Release(*this);
}

void AudioSource::Play() {
    // A switched-off source would otherwise sound on with nothing left to stop it.
    if (!IsActiveAndEnabled()) {
        LogDebug("AudioSource on {} cannot play while switched off", gameObject().Path());
        return;
    }
    if (!clip) {
        LogDebug("AudioSource on {} has no clip to play", gameObject().Path());
        return;
    }
    AudioSystem* system = audio();
    if (!system) {
        LogWarning("AudioSource on {} cannot play: this world has no audio system",
                   gameObject().Path());
        return;
    }
    system->Play(*this);
}

void AudioSource::Stop() {
    if (!voice_) return;
    if (AudioSystem* system = audio()) system->backend().Stop(voice_);
}

void AudioSource::Pause() {
    if (!voice_) return;
    if (AudioSystem* system = audio()) system->backend().Pause(voice_);
}

bool AudioSource::IsPlaying() const {
    if (!voice_) return false;
    AudioSystem* system = audio();
    return system && system->backend().State(voice_) == VoiceState::Playing;
}

bool AudioSource::IsPaused() const {
    if (!voice_) return false;
    AudioSystem* system = audio();
    return system && system->backend().State(voice_) == VoiceState::Paused;
}

double AudioSource::time() const {
    if (!voice_) return 0.0;
    AudioSystem* system = audio();
    return system ? system->backend().Time(voice_) : 0.0;
}

void AudioSource::SetClip(AssetRef<AudioClip> newClip) {
    // Stopping also ends a pause; otherwise the next Play would resume the old clip instead of
    // starting the new one.
    Stop();
    clip = newClip;
}

}  // namespace engine
