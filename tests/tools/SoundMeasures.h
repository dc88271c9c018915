#pragma once
// Signal measures that tell what a sound is, as far as numbers can: how noisy and broadband it
// is, where its energy sits, its transients, its pitch and its pulses. Tests use them to check
// that a rain recipe gives rain and a knock gives knocks.

#include <filesystem>
#include <limits>
#include <optional>
#include <vector>

#include "tools/soundgen/Audio.h"

namespace tools::soundgen::measure {

// A sound mixed down to one channel, full scale at 1.
struct Signal {
    std::vector<double> x;

    double Seconds() const { return static_cast<double>(x.size()) / kSampleRate; }
};

Signal Mono(const Audio& audio);
Audio ReadWav(const std::filesystem::path& path);

// The loudest sample as a fraction of full scale.
double Peak(const Audio& audio);

// Welch's averaged power spectrum (Hann windows of `size` samples, half overlapping) of the
// part of the signal from t0 to t1 seconds. Bin k is k * kSampleRate / size Hz.
std::vector<double> PowerSpectrum(const Signal& s, int size = 4096, double t0 = 0.0,
                                  double t1 = std::numeric_limits<double>::infinity());

// Geometric over arithmetic mean of the averaged spectrum within the band: 1 for white noise,
// near 0 for a tone.
double SpectralFlatness(const Signal& s, double fmin, double fmax);

// The share of the energy from t0 to t1 seconds that lies between fmin and fmax.
double BandShare(const Signal& s, double fmin, double fmax, double t0 = 0.0,
                 double t1 = std::numeric_limits<double>::infinity());

double SpectralCentroid(const Signal& s);

// The longest stretch, in seconds, of 10 ms frames quieter than the whole by more than belowDb.
double LongestQuiet(const Signal& s, double belowDb);

struct Transient {
    double time;    // Seconds, at the peak of its envelope
    double attack;  // Seconds from 20 dB below its peak up to the peak
    double decay;   // Seconds from the peak down to 20 dB below it
};

// Sharp rises of the 1 ms envelope: peaks within thresholdDb of the loudest, at least 12 dB
// above the quietest point of the 40 ms before them.
std::vector<Transient> Transients(const Signal& s, double thresholdDb = 24.0);

// The fundamental frequency of each 46 ms frame (YIN), 0 where the frame has no clear pitch.
std::vector<double> PitchTrack(const Signal& s, double fmin, double fmax);

// Pulse times, in seconds, of the slow loudness envelope: beats of a heart or a drum.
std::vector<double> Pulses(const Signal& s);

// Pulses that come in pairs (lub-dub): the gap within a pair, and how much the time from one
// pair to the next varies (standard deviation over mean). Empty unless the pulses alternate
// short and long gaps over at least two pairs.
struct PairedPulses {
    double gap;
    double periodJitter;
};
std::optional<PairedPulses> PairPulses(const std::vector<double>& pulses);

// The share of all the energy that lies between t0 and t1 seconds.
double EnergyShare(const Signal& s, double t0, double t1);

// The step from the last sample to the first, over the typical step between neighbours:
// about 1 where a loop joins as smoothly as it runs.
double LoopJoinStep(const Signal& s);

// How much the loudness of the loop's last 50 ms differs from its first 50 ms, relative to the
// loudness of the whole: 0 for a join the ear cannot place, near 1 for a loud end cut into a
// quiet start.
double LoopJoinLevelChange(const Signal& s);

}  // namespace tools::soundgen::measure
