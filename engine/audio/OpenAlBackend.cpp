// Sections: opening and closing; voices; the frame; buffers and the source pool; settings.

#include "engine/audio/OpenAlBackend.h"

#include <algorithm>
#include <climits>
#include <cmath>

#include <glm/gtc/constants.hpp>

#include "engine/audio/AudioClip.h"
#include "engine/core/Log.h"

namespace engine {

namespace {

// The engine's frame is left-handed with +Z forward; OpenAL's is right-handed with -Z forward.
// Flipping Z maps one onto the other and keeps the listener's right on the right.
glm::vec3 ToOpenAl(const glm::vec3& v) {
    return {v.x, v.y, -v.z};
}

template <class F>
F Extension(ALCdevice* device, const char* name) {
    return reinterpret_cast<F>(alcGetProcAddress(device, name));
}

// A partly placed sound is given a radius that spreads it around the listener: OpenAL Soft pans a
// sound whose radius reaches past the listener less and less, to not at all. The radius is chosen
// so that the spread falls evenly from all round (blend near 0) to a point (blend 1).
float SpreadRadius(float blend, float distance) {
    const float scale = blend <= 0.5f ? 0.5f / blend : std::sin(glm::pi<float>() * (1.0f - blend));
    return distance * scale;
}

}  // namespace

// --- Opening and closing -------------------------------------------------------------------------

std::unique_ptr<OpenAlBackend> OpenAlBackend::Open(const std::string& deviceName,
                                                   std::string& error) {
    ALCdevice* device = alcOpenDevice(deviceName.empty() ? nullptr : deviceName.c_str());
    if (!device) {
        error = deviceName.empty()
                    ? "no sound output device could be opened"
                    : "the sound output device \"" + deviceName + "\" could not be opened";
        return nullptr;
    }
    ALCcontext* context = alcCreateContext(device, nullptr);
    if (!context) {
        alcCloseDevice(device);
        error = "the sound output device refused a context";
        return nullptr;
    }
    return std::unique_ptr<OpenAlBackend>(new OpenAlBackend(device, context, false));
}

std::unique_ptr<OpenAlBackend> OpenAlBackend::OpenLoopback(int sampleRate, std::string& error) {
    if (!alcIsExtensionPresent(nullptr, "ALC_SOFT_loopback")) {
        error = "this OpenAL has no loopback devices";
        return nullptr;
    }
    auto openLoopback =
        Extension<LPALCLOOPBACKOPENDEVICESOFT>(nullptr, "alcLoopbackOpenDeviceSOFT");
    auto isSupported =
        Extension<LPALCISRENDERFORMATSUPPORTEDSOFT>(nullptr, "alcIsRenderFormatSupportedSOFT");
    ALCdevice* device = openLoopback(nullptr);
    if (!device) {
        error = "no loopback device could be opened";
        return nullptr;
    }
    if (!isSupported(device, sampleRate, ALC_STEREO_SOFT, ALC_FLOAT_SOFT)) {
        alcCloseDevice(device);
        error = "the loopback device cannot render float stereo at " + std::to_string(sampleRate) +
                " Hz";
        return nullptr;
    }
    // No head-related filtering: what is rendered is the plain stereo panning of the sources.
    const ALCint attributes[] = {ALC_FREQUENCY,
                                 sampleRate,
                                 ALC_FORMAT_CHANNELS_SOFT,
                                 ALC_STEREO_SOFT,
                                 ALC_FORMAT_TYPE_SOFT,
                                 ALC_FLOAT_SOFT,
                                 ALC_HRTF_SOFT,
                                 ALC_FALSE,
                                 0};
    ALCcontext* context = alcCreateContext(device, attributes);
    if (!context) {
        alcCloseDevice(device);
        error = "the loopback device refused a context";
        return nullptr;
    }
    return std::unique_ptr<OpenAlBackend>(new OpenAlBackend(device, context, true));
}

OpenAlBackend::OpenAlBackend(ALCdevice* device, ALCcontext* context, bool loopback)
    : device_(device), context_(context) {
    MakeCurrent();
    alDistanceModel(AL_INVERSE_DISTANCE_CLAMPED);
    hasRadius_ = alIsExtensionPresent("AL_EXT_SOURCE_RADIUS");
    hasSpatialize_ = alIsExtensionPresent("AL_SOFT_source_spatialize");
    if (alcIsExtensionPresent(device_, "ALC_SOFT_device_clock"))
        getInteger64_ = Extension<LPALCGETINTEGER64VSOFT>(device_, "alcGetInteger64vSOFT");
    if (loopback)
        renderSamples_ = Extension<LPALCRENDERSAMPLESSOFT>(device_, "alcRenderSamplesSOFT");
    // A gain change is ramped over the first mixing update that sees it; the update in progress
    // when it was made may not, so a fade is over once two updates have been mixed. A loopback
    // device mixes each Render call as one update that sees every change made before it.
    ALCint refresh = 0;
    alcGetIntegerv(device_, ALC_REFRESH, 1, &refresh);
    if (getInteger64_ && refresh > 0) rampWait_ = 2'000'000'000 / refresh;
    LogDebug("sound output: {}", alcGetString(device_, ALC_DEVICE_SPECIFIER));
}

OpenAlBackend::~OpenAlBackend() {
    MakeCurrent();
    auto drop = [](ALuint source) {
        alSourceStop(source);
        alSourcei(source, AL_BUFFER, 0);
        alDeleteSources(1, &source);
    };
    for (auto& [voice, slot] : voices_)
        if (slot.source) drop(slot.source);
    for (const Fading& f : fading_) drop(f.source);
    if (!pool_.empty()) alDeleteSources(static_cast<ALsizei>(pool_.size()), pool_.data());
    for (auto& [clip, buffer] : buffers_) alDeleteBuffers(1, &buffer);
    alcMakeContextCurrent(nullptr);
    alcDestroyContext(context_);
    alcCloseDevice(device_);
}

void OpenAlBackend::MakeCurrent() const {
    // OpenAL has one current context per process; two backends side by side take turns.
    if (alcGetCurrentContext() != context_) alcMakeContextCurrent(context_);
}

std::int64_t OpenAlBackend::MixedSoFar() const {
    if (!getInteger64_) return updates_;
    ALCint64SOFT nanoseconds = 0;
    getInteger64_(device_, ALC_DEVICE_CLOCK_SOFT, 1, &nanoseconds);
    return nanoseconds;
}

void OpenAlBackend::Render(std::span<float> out) {
    if (!renderSamples_) return;
    renderSamples_(device_, out.data(), static_cast<ALCsizei>(out.size() / 2));
}

// --- Voices --------------------------------------------------------------------------------------

OpenAlBackend::Slot* OpenAlBackend::Find(Voice voice) {
    auto it = voices_.find(voice);
    return it == voices_.end() ? nullptr : &it->second;
}

const OpenAlBackend::Slot* OpenAlBackend::Find(Voice voice) const {
    return const_cast<OpenAlBackend*>(this)->Find(voice);
}

ALint OpenAlBackend::SourceState(ALuint source) const {
    ALint state = AL_STOPPED;
    alGetSourcei(source, AL_SOURCE_STATE, &state);
    return state;
}

AudioBackend::Voice OpenAlBackend::CreateVoice() {
    const Voice voice = nextVoice_++;
    voices_.emplace(voice, Slot{});
    return voice;
}

void OpenAlBackend::DestroyVoice(Voice voice) {
    Stop(voice);
    voices_.erase(voice);
}

void OpenAlBackend::Configure(Voice voice, const VoiceSettings& settings) {
    if (Slot* s = Find(voice)) s->settings = settings;
}

void OpenAlBackend::Play(Voice voice, std::shared_ptr<const AudioClip> clip) {
    Slot* s = Find(voice);
    if (!s) return;
    MakeCurrent();
    if (s->source) LetGo(*s);
    s->state = VoiceState::Stopped;
    s->clip = std::move(clip);
    if (!s->clip) return;
    const ALuint buffer = BufferFor(s->clip);
    if (!buffer) return;
    const ALuint source = AcquireSource();
    if (!source) {
        if (!warnedNoSource_)
            LogWarning("no OpenAL source is free to play {}; it is not heard", s->clip->name());
        warnedNoSource_ = true;
        return;
    }
    alSourcei(source, AL_BUFFER, static_cast<ALint>(buffer));
    s->source = source;
    Apply(*s);
    alSourcePlay(source);
    s->state = VoiceState::Playing;
}

void OpenAlBackend::Pause(Voice voice) {
    if (State(voice) != VoiceState::Playing) return;
    Slot& s = *Find(voice);
    alGetSourcei(s.source, AL_SAMPLE_OFFSET, &s.pausedFrame);
    alSourcef(s.source, AL_GAIN, 0.0f);
    s.state = VoiceState::Paused;
    s.pausing = true;
    s.pauseAfter = RampDone();
    s.appliedValid = false;
}

void OpenAlBackend::Resume(Voice voice) {
    Slot* s = Find(voice);
    if (!s || s->state != VoiceState::Paused) return;
    MakeCurrent();
    // Still fading out: the sound simply comes back up from where the device has got to.
    if (SourceState(s->source) != AL_PLAYING) {
        alSourcei(s->source, AL_SAMPLE_OFFSET, s->pausedFrame);
        alSourcePlay(s->source);
    }
    s->pausing = false;
    s->state = VoiceState::Playing;
    Apply(*s);
}

void OpenAlBackend::Stop(Voice voice) {
    Slot* s = Find(voice);
    if (!s) return;
    MakeCurrent();
    if (s->source) LetGo(*s);
    s->state = VoiceState::Stopped;
}

VoiceState OpenAlBackend::State(Voice voice) const {
    const Slot* s = Find(voice);
    if (!s) return VoiceState::Stopped;
    if (s->state != VoiceState::Playing) return s->state;
    MakeCurrent();
    return SourceState(s->source) == AL_PLAYING ? VoiceState::Playing : VoiceState::Stopped;
}

double OpenAlBackend::Time(Voice voice) const {
    const Slot* s = Find(voice);
    if (!s || s->state == VoiceState::Stopped) return 0.0;
    const double rate = s->clip->sampleRate();
    if (s->state == VoiceState::Paused) return s->pausedFrame / rate;
    MakeCurrent();
    if (SourceState(s->source) != AL_PLAYING) return 0.0;
    ALint frame = 0;
    alGetSourcei(s->source, AL_SAMPLE_OFFSET, &frame);
    return frame / rate;
}

void OpenAlBackend::SetListener(const ListenerPose& pose) {
    MakeCurrent();
    listener_ = pose;
    const glm::vec3 position = ToOpenAl(pose.position);
    const glm::vec3 at = ToOpenAl(pose.forward);
    const glm::vec3 up = ToOpenAl(pose.up);
    const ALfloat orientation[] = {at.x, at.y, at.z, up.x, up.y, up.z};
    alListener3f(AL_POSITION, position.x, position.y, position.z);
    alListenerfv(AL_ORIENTATION, orientation);
}

void OpenAlBackend::SetMasterVolume(float volume) {
    MakeCurrent();
    alListenerf(AL_GAIN, volume);
}

// --- The frame -----------------------------------------------------------------------------------

void OpenAlBackend::Update(double) {
    MakeCurrent();
    ++updates_;
    const std::int64_t now = MixedSoFar();
    for (auto& [voice, s] : voices_) {
        if (!s.source) continue;
        if (s.pausing) {
            if (now < s.pauseAfter) continue;
            alSourcePause(s.source);
            // Back to where the game paused it, so resuming plays on from there and not from the
            // end of the fade.
            alSourcei(s.source, AL_SAMPLE_OFFSET, s.pausedFrame);
            s.pausing = false;
        } else if (s.state == VoiceState::Playing) {
            if (SourceState(s.source) == AL_PLAYING) {
                Apply(s);
                continue;
            }
            // A clip that has played out needs its source no more.
            ReleaseSource(s.source);
            s.source = 0;
            s.state = VoiceState::Stopped;
        }
    }
    std::erase_if(fading_, [&](const Fading& f) {
        if (now < f.after) return false;
        ReleaseSource(f.source);
        return true;
    });
    CollectBuffers();
}

// --- Buffers and the source pool -----------------------------------------------------------------

ALuint OpenAlBackend::BufferFor(const std::shared_ptr<const AudioClip>& clip) {
    if (auto it = buffers_.find(clip); it != buffers_.end()) return it->second;
    const std::size_t count = static_cast<std::size_t>(clip->frames() * clip->channels());
    if (count > INT_MAX / sizeof(std::int16_t)) {
        LogWarning("{} is too long for an OpenAL buffer; it is not heard", clip->name());
        return 0;
    }
    std::vector<std::int16_t> silence;
    if (clip->silent()) silence.assign(count, 0);
    const std::int16_t* data = clip->silent() ? silence.data() : clip->samples().data();
    alGetError();
    ALuint buffer = 0;
    alGenBuffers(1, &buffer);
    alBufferData(buffer, clip->channels() == 2 ? AL_FORMAT_STEREO16 : AL_FORMAT_MONO16, data,
                 static_cast<ALsizei>(count * sizeof(std::int16_t)), clip->sampleRate());
    if (const ALenum error = alGetError(); error != AL_NO_ERROR) {
        LogWarning("OpenAL cannot take {} ({}); it is not heard", clip->name(), alGetString(error));
        alDeleteBuffers(1, &buffer);
        return 0;
    }
    buffers_.emplace(clip, buffer);
    return buffer;
}

void OpenAlBackend::CollectBuffers() {
    // Every source playing a buffer holds its clip, so a clip nobody holds has an idle buffer.
    std::erase_if(buffers_, [](auto& entry) {
        if (!entry.first.expired()) return false;
        alDeleteBuffers(1, &entry.second);
        return true;
    });
}

ALuint OpenAlBackend::AcquireSource() {
    if (!pool_.empty()) {
        const ALuint source = pool_.back();
        pool_.pop_back();
        return source;
    }
    alGetError();
    ALuint source = 0;
    alGenSources(1, &source);
    return alGetError() == AL_NO_ERROR ? source : 0;
}

void OpenAlBackend::ReleaseSource(ALuint source) {
    alSourceStop(source);
    alSourcei(source, AL_BUFFER, 0);
    pool_.push_back(source);
    warnedNoSource_ = false;
}

void OpenAlBackend::LetGo(Slot& slot) {
    if (SourceState(slot.source) == AL_PLAYING) {
        alSourcef(slot.source, AL_GAIN, 0.0f);
        fading_.push_back({slot.source, slot.clip, RampDone()});
    } else {
        ReleaseSource(slot.source);
    }
    slot.source = 0;
    slot.pausing = false;
    slot.appliedValid = false;
}

// --- Settings ------------------------------------------------------------------------------------

void OpenAlBackend::Apply(Slot& s) {
    const VoiceSettings& v = s.settings;
    const bool partly = v.spatialBlend > 0.0f && v.spatialBlend < 1.0f;
    const float radius =
        partly && hasRadius_
            ? SpreadRadius(v.spatialBlend, glm::distance(v.position, listener_.position))
            : 0.0f;
    if (s.appliedValid && v == s.applied && radius == s.appliedRadius) return;
    const ALuint source = s.source;
    alSourcef(source, AL_GAIN, v.gain);
    alSourcef(source, AL_PITCH, v.pitch);
    alSourcei(source, AL_LOOPING, v.loop ? AL_TRUE : AL_FALSE);
    if (v.spatialBlend <= 0.0f) {
        // Flat: at the listener's ears wherever the listener goes, at full level, unpanned.
        alSourcei(source, AL_SOURCE_RELATIVE, AL_TRUE);
        alSource3f(source, AL_POSITION, 0.0f, 0.0f, 0.0f);
        alSourcef(source, AL_ROLLOFF_FACTOR, 0.0f);
    } else {
        const glm::vec3 p = ToOpenAl(v.position);
        alSourcei(source, AL_SOURCE_RELATIVE, AL_FALSE);
        alSource3f(source, AL_POSITION, p.x, p.y, p.z);
        alSourcef(source, AL_REFERENCE_DISTANCE, v.minDistance);
        alSourcef(source, AL_MAX_DISTANCE, v.maxDistance);
        // Full level out to the minimum distance, then falling with distance until the maximum;
        // a partly placed sound falls off in proportion to its blend.
        alSourcef(source, AL_ROLLOFF_FACTOR, v.spatialBlend);
    }
    if (hasSpatialize_)
        alSourcei(source, AL_SOURCE_SPATIALIZE_SOFT, v.spatialBlend > 0.0f ? AL_TRUE : AL_FALSE);
    if (hasRadius_) alSourcef(source, AL_SOURCE_RADIUS, radius);
    s.applied = v;
    s.appliedRadius = radius;
    s.appliedValid = true;
}

}  // namespace engine
