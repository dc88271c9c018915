#pragma once
// A spectrogram picture of a sound, for a person to look at: time runs left to right,
// frequency bottom to top on a logarithmic scale from 20 Hz to 20 kHz, loudness as colour over
// 90 dB.

#include <filesystem>

#include "tests/tools/SoundMeasures.h"

namespace tools::soundgen::measure {

// Writes a PNG; returns false if the file could not be written.
bool WriteSpectrogram(const Signal& s, const std::filesystem::path& png);

}  // namespace tools::soundgen::measure
