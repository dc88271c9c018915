/*
 * Encodes the samples through libsndfile into a ".part" file, which takes the target's name once
 * both writing and closing have succeeded.
 */
#include "tools/soundgen/WavFile.h"

#include <sndfile.h>

#include <stdexcept>
#include <string>
#include <system_error>

namespace tools::soundgen {

void WriteWav(const std::filesystem::path& path, const Audio& audio) {
    std::filesystem::path partial = path;
    partial += ".part";
    SF_INFO info{};
    info.samplerate = kSampleRate;
    info.channels = audio.channels;
    info.format = SF_FORMAT_WAV | SF_FORMAT_PCM_16;
    SNDFILE* file = sf_open(partial.c_str(), SFM_WRITE, &info);
    if (!file) {
        throw std::runtime_error("cannot write " + partial.string() + ": " + sf_strerror(nullptr));
    }
    const auto frames = static_cast<sf_count_t>(audio.Frames());
    const sf_count_t written = sf_writef_short(file, audio.samples.data(), frames);
    // The message must be fetched before sf_close, which frees the handle.
    const std::string problem = written == frames ? "" : sf_strerror(file);
    // Closing comes first in the condition so that it also happens after a short write.
    if (sf_close(file) != 0 || !problem.empty()) {
        // A failed removal is ignored so it can't hide the write error.
        std::error_code ignored;
        std::filesystem::remove(partial, ignored);
        throw std::runtime_error("cannot write " + partial.string() + ": " +
                                 (problem.empty() ? "closing failed" : problem));
    }
    std::filesystem::rename(partial, path);
}

}  // namespace tools::soundgen
