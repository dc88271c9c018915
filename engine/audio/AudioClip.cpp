/*
 * Builds clips either by decoding a whole file through libsndfile or as a mere length of silence.
 * Both keep a frame count and a sample rate, from which the length in seconds follows, and only a
 * decoded clip holds samples. Load reports failure through `error` and a null result.
 */
#include "engine/audio/AudioClip.h"

#include <sndfile.h>

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

constexpr int kSilentRate = 44100;

}  // namespace

// `channels` must not be 0. Six stereo samples make 3 frames. The size is read before the move
// empties `samples` only because frames_ is declared ahead of samples_; keep that order in the
// class.
AudioClip::AudioClip(std::string name, int channels, int sampleRate,
                     std::vector<std::int16_t> samples)
    : name_(std::move(name)),
      channels_(channels),
      sampleRate_(sampleRate),
      frames_(static_cast<std::int64_t>(samples.size()) / channels),
      samples_(std::move(samples)) {}

AudioClip::AudioClip(std::string name, int sampleRate, std::int64_t silentFrames)
    : name_(std::move(name)), sampleRate_(sampleRate), frames_(silentFrames) {}

std::shared_ptr<AudioClip> AudioClip::Load(const std::filesystem::path& file, std::string& error) {
    // libsndfile wants the format field zero when it opens a file for reading.
    SF_INFO info{};
    SNDFILE* sound = sf_open(file.c_str(), SFM_READ, &info);
    if (!sound) {
        // There is no handle after a failed open, so null asks for the library's last open error.
        error = "cannot read " + file.string() + ": " + sf_strerror(nullptr);
        return nullptr;
    }
    std::shared_ptr<AudioClip> clip;
    if (info.channels != 1 && info.channels != 2) {
        error = file.string() + " has " + std::to_string(info.channels) +
                " channels; a sound must be mono or stereo";
    } else if (info.frames <= 0) {
        error = file.string() + " holds no samples";
    } else {
        std::vector<std::int16_t> samples(static_cast<std::size_t>(info.frames * info.channels));
        // This call counts frames, not single samples, so its result compares directly with
        // info.frames.
        const sf_count_t read = sf_readf_short(sound, samples.data(), info.frames);
        if (read != info.frames) {
            error = file.string() + " ends early: " + std::to_string(read) + " of its " +
                    std::to_string(info.frames) + " sample frames could be read";
        } else {
            clip = std::make_shared<AudioClip>(file.stem().string(), info.channels, info.samplerate,
                                               std::move(samples));
        }
    }
    // Every branch above falls through to here, so the file is closed on errors too.
    sf_close(sound);
    return clip;
}

// 1.5 seconds become 66150 frames; 0 becomes one.
std::shared_ptr<AudioClip> AudioClip::Silent(std::string name, double seconds) {
    // Never shorter than one sample, so a clip always has a length to play out.
    const auto frames = std::max<std::int64_t>(1, std::llround(seconds * kSilentRate));
    // make_shared cannot reach the private constructor, hence the plain new.
    return std::shared_ptr<AudioClip>(new AudioClip(std::move(name), kSilentRate, frames));
}

}  // namespace engine
