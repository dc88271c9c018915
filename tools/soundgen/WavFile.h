#pragma once
// Writing finished sounds as 16-bit PCM WAV files.

#include <filesystem>

#include "tools/soundgen/Audio.h"

namespace tools::soundgen {

// Writes beside the target and renames over it, so a failed or interrupted render never leaves
// a half-written file that a build would take for up to date. Throws std::runtime_error.
void WriteWav(const std::filesystem::path& path, const Audio& audio);

}  // namespace tools::soundgen
