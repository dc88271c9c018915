/*
 * Simulates playback with a state and a position for each voice, and makes no sound. Play, Pause,
 * Resume and Stop only change that record; Update alone moves positions forward and ends or wraps
 * clips. Calls on an unknown voice do nothing, and its queries answer stopped at 0.
 */
#include "engine/audio/NullAudioBackend.h"

#include <cmath>

#include "engine/audio/AudioClip.h"

namespace engine {

namespace {

// Frame times summed over a clip's length land a hair either side of it; this much short of the
// end counts as the end.
constexpr double kEndTolerance = 1e-9;

}  // namespace

NullAudioBackend::Slot* NullAudioBackend::Find(Voice voice) {
    auto it = voices_.find(voice);
    return it == voices_.end() ? nullptr : &it->second;
}

const NullAudioBackend::Slot* NullAudioBackend::Find(Voice voice) const {
    return const_cast<NullAudioBackend*>(this)->Find(voice);
}

AudioBackend::Voice NullAudioBackend::CreateVoice() {
    const Voice voice = nextVoice_++;
    voices_.emplace(voice, Slot{});
    return voice;
}

void NullAudioBackend::DestroyVoice(Voice voice) {
    voices_.erase(voice);
}

void NullAudioBackend::Configure(Voice voice, const VoiceSettings& settings) {
    if (Slot* s = Find(voice)) s->settings = settings;
}

void NullAudioBackend::Play(Voice voice, std::shared_ptr<const AudioClip> clip) {
    Slot* s = Find(voice);
    if (!s) return;
    s->clip = std::move(clip);
    // A null clip leaves the voice stopped, so a playing voice has a clip for Update to measure.
    s->state = s->clip ? VoiceState::Playing : VoiceState::Stopped;
    s->time = 0.0;
}

void NullAudioBackend::Pause(Voice voice) {
    Slot* s = Find(voice);
    if (s && s->state == VoiceState::Playing) s->state = VoiceState::Paused;
}

void NullAudioBackend::Resume(Voice voice) {
    Slot* s = Find(voice);
    if (s && s->state == VoiceState::Paused) s->state = VoiceState::Playing;
}

void NullAudioBackend::Stop(Voice voice) {
    Slot* s = Find(voice);
    if (!s) return;
    s->state = VoiceState::Stopped;
    s->time = 0.0;
}

VoiceState NullAudioBackend::State(Voice voice) const {
    const Slot* s = Find(voice);
    return s ? s->state : VoiceState::Stopped;
}

double NullAudioBackend::Time(Voice voice) const {
    const Slot* s = Find(voice);
    return s ? s->time : 0.0;
}

void NullAudioBackend::Update(double realSeconds) {
    for (auto& [voice, s] : voices_) {
        if (s.state != VoiceState::Playing) continue;
        const double length = s.clip->Length();
        // Pitch scales the step: at pitch 2, a frame of 0.1 s moves the position 0.2 s.
        s.time += realSeconds * s.settings.pitch;
        if (s.time < length - kEndTolerance) continue;
        if (s.settings.loop) {
            // The remainder carries the overshoot into the next round: a 1.5 s clip reaching 1.6 s
            // goes on from about 0.1 s.
            s.time = std::fmod(s.time, length);
            // A position within the tolerance below the end passes through fmod unchanged, so it
            // is set to the start here.
            if (s.time > length - kEndTolerance) s.time = 0.0;
        } else {
            s.state = VoiceState::Stopped;
            s.time = 0.0;
        }
    }
}

}  // namespace engine
