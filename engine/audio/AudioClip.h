#pragma once
// A sound kept decoded in memory: 16-bit samples, interleaved when there are two channels. Clips
// are shared assets; sources hold them through AssetRef<AudioClip>.

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace engine {

class AudioClip {
  public:
    AudioClip(std::string name, int channels, int sampleRate, std::vector<std::int16_t> samples);

    // Reads a WAV or Ogg file with libsndfile. Only mono and stereo sounds are accepted: they are
    // the layouts every output can position. Null with `error` set when the file cannot be used.
    static std::shared_ptr<AudioClip> Load(const std::filesystem::path& file, std::string& error);
    // A clip of silence, for placeholders and tests that need a sound of a known length.
    static std::shared_ptr<AudioClip> Silent(std::string name, double seconds);

    const std::string& name() const { return name_; }
    // Seconds.
    double Length() const { return static_cast<double>(frames_) / sampleRate_; }
    int channels() const { return channels_; }
    int sampleRate() const { return sampleRate_; }
    std::int64_t frames() const { return frames_; }
    // Empty for a silent clip: its silence is made only where an output needs the samples.
    const std::vector<std::int16_t>& samples() const { return samples_; }
    bool silent() const { return samples_.empty(); }

  private:
    AudioClip(std::string name, int sampleRate, std::int64_t silentFrames);

    std::string name_;
    int channels_ = 1;
    int sampleRate_ = 44100;
    std::int64_t frames_ = 0;
    std::vector<std::int16_t> samples_;
};

}  // namespace engine
