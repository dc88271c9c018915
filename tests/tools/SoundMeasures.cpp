/*
 * Turns 16-bit audio into one channel of doubles and derives from it the numbers that sound tests
 * compare with limits. The frequency measures share an averaged power spectrum built on a small
 * in-place FFT, while loudness, transients and pulses come from RMS envelopes at different frame
 * lengths. Pitch is found in the time domain by comparing a frame with shifted copies of itself.
 * The functions keep no state between calls, and sample counts become seconds or hertz through
 * kSampleRate, so audio at another rate would give wrong results. Tiny constants such as 1e-30
 * keep divisions and logarithms finite on silence.
 */
#include "tests/tools/SoundMeasures.h"

#include <sndfile.h>

#include <algorithm>
#include <cmath>
#include <complex>
#include <numbers>
#include <numeric>
#include <stdexcept>

namespace tools::soundgen::measure {
namespace {

// Iterative radix-2 transform, in place and unscaled. The length must be a power of two, because
// both the reordering and the doubling of `len` depend on it.
void Fft(std::vector<std::complex<double>>& a) {
    const std::size_t n = a.size();
    // Puts the input in bit-reversed order. `j` counts upwards with its carry running from the top
    // bit down: for n = 8 it goes 4, 2, 6, 1 while `i` goes 1, 2, 3, 4.
    for (std::size_t i = 1, j = 0; i < n; ++i) {
        std::size_t bit = n >> 1;
        for (; j & bit; bit >>= 1) j ^= bit;
        j ^= bit;
        // Swapping just when i < j handles a pair once; without the test it would be swapped back
        // when `i` reaches the other index.
        if (i < j) std::swap(a[i], a[j]);
    }
    // Merges pairs of transforms of len / 2 points into one of `len`. `w` is advanced by
    // multiplication, which saves a sine and cosine per step.
    for (std::size_t len = 2; len <= n; len <<= 1) {
        const double angle = -2.0 * std::numbers::pi / static_cast<double>(len);
        const std::complex<double> step(std::cos(angle), std::sin(angle));
        for (std::size_t i = 0; i < n; i += len) {
            std::complex<double> w(1.0);
            for (std::size_t k = 0; k < len / 2; ++k) {
                const auto u = a[i + k];
                const auto v = a[i + k + len / 2] * w;
                a[i + k] = u + v;
                a[i + k + len / 2] = u - v;
                w *= step;
            }
        }
    }
}

// Nearest bin to a frequency. With 4096 points a bin is about 10.77 Hz wide, so 100 Hz falls at
// 9.29 and gives bin 9.
std::size_t Bin(double freq, int size) {
    return static_cast<std::size_t>(std::lround(freq * size / kSampleRate));
}

// RMS per frame of `frame` samples.
std::vector<double> Envelope(const Signal& s, std::size_t frame) {
    std::vector<double> env;
    // Frames do not overlap, and a remainder shorter than a frame is dropped.
    for (std::size_t i = 0; i + frame <= s.x.size(); i += frame) {
        double sum = 0.0;
        for (std::size_t k = 0; k < frame; ++k) sum += s.x[i + k] * s.x[i + k];
        env.push_back(std::sqrt(sum / static_cast<double>(frame)));
    }
    return env;
}

// Covers from up to but not including `to`. An empty range gives 0, since the divisor is held at 1
// or more.
double Rms(const std::vector<double>& x, std::size_t from, std::size_t to) {
    double sum = 0.0;
    for (std::size_t i = from; i < to; ++i) sum += x[i] * x[i];
    return std::sqrt(sum / static_cast<double>(std::max<std::size_t>(1, to - from)));
}

}  // namespace

Signal Mono(const Audio& audio) {
    Signal s;
    const std::size_t frames = audio.Frames();
    s.x.resize(frames);
    for (std::size_t i = 0; i < frames; ++i) {
        double sum = 0.0;
        for (int c = 0; c < audio.channels; ++c) sum += audio.samples[i * audio.channels + c];
        // Averages the interleaved channels, then scales so that -32768 becomes -1.
        s.x[i] = sum / audio.channels / 32768.0;
    }
    return s;
}

Audio ReadWav(const std::filesystem::path& path) {
    SF_INFO info{};
    SNDFILE* file = sf_open(path.c_str(), SFM_READ, &info);
    if (!file) throw std::runtime_error("cannot read " + path.string());
    // The measures take kSampleRate for granted, so a file at another rate would shift its times
    // and frequencies without any sign of it.
    if (info.samplerate != kSampleRate || (info.format & SF_FORMAT_SUBMASK) != SF_FORMAT_PCM_16) {
        sf_close(file);
        throw std::runtime_error(path.string() + " is not 44.1 kHz 16-bit PCM");
    }
    Audio audio;
    audio.channels = info.channels;
    audio.samples.resize(static_cast<std::size_t>(info.frames) * info.channels);
    // sf_readf_short counts frames, not single samples, so the buffer has to hold frames times
    // channels before the call.
    const sf_count_t read = sf_readf_short(file, audio.samples.data(), info.frames);
    sf_close(file);
    if (read != info.frames) throw std::runtime_error("short read of " + path.string());
    return audio;
}

double Peak(const Audio& audio) {
    int peak = 0;
    // Widened to int because the magnitude of -32768 does not fit in an int16_t.
    for (int16_t v : audio.samples) peak = std::max(peak, std::abs(static_cast<int>(v)));
    return peak / 32768.0;
}

std::vector<double> PowerSpectrum(const Signal& s, int size, double t0, double t1) {
    const std::size_t from = static_cast<std::size_t>(std::max(0.0, t0) * kSampleRate);
    // t1 is capped before the cast because its default is infinity, which has no defined
    // conversion to an integer.
    const std::size_t to =
        std::min(s.x.size(), static_cast<std::size_t>(std::min(t1, s.Seconds()) * kSampleRate));
    std::vector<double> power(size / 2 + 1, 0.0);
    std::vector<std::size_t> starts;
    // Takes windows that fit completely: 10000 samples with size 4096 give starts 0, 2048 and
    // 4096, and what follows sample 8192 is left out. A part shorter than one window still gets a
    // single frame, padded with zeros below.
    for (std::size_t start = from; start + size <= to; start += size / 2) starts.push_back(start);
    if (starts.empty()) starts.push_back(from);
    std::vector<std::complex<double>> frame(size);
    for (std::size_t start : starts) {
        for (int k = 0; k < size; ++k) {
            const double w = 0.5 - 0.5 * std::cos(2.0 * std::numbers::pi * k / size);
            const std::size_t i = start + k;
            // Overwrites the whole frame, imaginary parts included, because Fft left the previous
            // spectrum in it.
            frame[k] = i < to ? s.x[i] * w : 0.0;
        }
        Fft(frame);
        for (int k = 0; k <= size / 2; ++k) power[k] += std::norm(frame[k]);
    }
    for (double& p : power) p /= static_cast<double>(starts.size());
    return power;
}

double SpectralFlatness(const Signal& s, double fmin, double fmax) {
    constexpr int kSize = 4096;
    const auto power = PowerSpectrum(s, kSize);
    double logSum = 0.0, sum = 0.0;
    std::size_t n = 0;
    for (std::size_t k = Bin(fmin, kSize); k <= Bin(fmax, kSize) && k < power.size(); ++k) {
        // The small offset keeps the logarithm finite for an empty bin. Bins of power 1 and 4 have
        // a geometric mean of 2 and an arithmetic mean of 2.5, so a flatness of 0.8.
        logSum += std::log(power[k] + 1e-30);
        sum += power[k];
        ++n;
    }
    return std::exp(logSum / n) / (sum / n);
}

double BandShare(const Signal& s, double fmin, double fmax, double t0, double t1) {
    constexpr int kSize = 4096;
    const auto power = PowerSpectrum(s, kSize, t0, t1);
    double band = 0.0;
    for (std::size_t k = Bin(fmin, kSize); k <= Bin(fmax, kSize) && k < power.size(); ++k) {
        band += power[k];
    }
    // The total leaves out bin 0, the constant offset. fmin should therefore round to bin 1 or
    // higher, about 5.4 Hz upwards, or the band would count energy that the total lacks.
    return band / std::accumulate(power.begin() + 1, power.end(), 1e-30);
}

double SpectralCentroid(const Signal& s) {
    constexpr int kSize = 4096;
    const auto power = PowerSpectrum(s, kSize);
    double weighted = 0.0, sum = 1e-30;
    // Mean frequency weighted by power: equal power at 1000 and 3000 Hz gives 2000. Starting at 1
    // keeps a constant offset from pulling it down.
    for (std::size_t k = 1; k < power.size(); ++k) {
        weighted += power[k] * k * kSampleRate / kSize;
        sum += power[k];
    }
    return weighted / sum;
}

double LongestQuiet(const Signal& s, double belowDb) {
    const std::size_t frame = kSampleRate / 100;
    const auto env = Envelope(s, frame);
    // The limit follows the sound's own level, so overall gain does not matter. 30 dB below means
    // about 0.032 times the RMS of the whole.
    const double limit = Rms(s.x, 0, s.x.size()) * std::pow(10.0, -belowDb / 20.0);
    std::size_t run = 0, longest = 0;
    for (double e : env) {
        run = e < limit ? run + 1 : 0;
        longest = std::max(longest, run);
    }
    return static_cast<double>(longest * frame) / kSampleRate;
}

// Walks the envelope for peaks that are loud enough, highest in their neighbourhood and preceded
// by something much quieter, then measures outwards from each. The signal must not be empty, since
// the loudest envelope value is read without a check.
std::vector<Transient> Transients(const Signal& s, double thresholdDb) {
    // A 5 ms window stepped by 1 ms follows a knock's loudness without riding each cycle of
    // its ring.
    constexpr std::size_t kStep = kSampleRate / 1000;
    constexpr std::size_t kWindow = 5 * kStep;
    constexpr double kDrop = 0.1;  // 20 dB
    std::vector<double> env;
    for (std::size_t i = 0; i < s.x.size(); i += kStep) {
        const std::size_t from = i >= kWindow / 2 ? i - kWindow / 2 : 0;
        env.push_back(Rms(s.x, from, std::min(s.x.size(), from + kWindow)));
    }
    const double loudest = *std::max_element(env.begin(), env.end());
    const double floor = loudest * std::pow(10.0, -thresholdDb / 20.0);
    std::vector<Transient> found;
    std::size_t busyUntil = 0;
    for (std::size_t i = 0; i < env.size(); ++i) {
        if (env[i] < floor || i < busyUntil) continue;
        // The peak must be the highest within 10 steps on both sides. Equal neighbours do not
        // disqualify it, so the first point of a flat top is taken.
        const std::size_t from = i >= 10 ? i - 10 : 0;
        const std::size_t to = std::min(env.size(), i + 11);
        if (*std::max_element(env.begin() + from, env.begin() + to) > env[i]) continue;
        // What came before the start of the sound counts as silence.
        const double before =
            i < 40 ? 0.0 : *std::min_element(env.begin() + (i - 40), env.begin() + i);
        // A quarter in amplitude is the 12 dB rise. A slow swell fails here because the level 40
        // steps earlier was already close to the peak.
        if (before > env[i] / 4.0) continue;
        // Walks back to a tenth of the peak, or to the start of the sound. If that level lies 4
        // steps before the peak, the attack is about 4 ms.
        std::size_t rise = i;
        while (rise > 0 && env[rise] > env[i] * kDrop) --rise;
        std::size_t fall = i;
        while (fall + 1 < env.size() && env[fall] > env[i] * kDrop) ++fall;
        constexpr double kSeconds = static_cast<double>(kStep) / kSampleRate;
        found.push_back({static_cast<double>(i) * kSeconds,
                         static_cast<double>(i - rise) * kSeconds,
                         static_cast<double>(fall - i) * kSeconds});
        // The search resumes where this transient has died away. A second hit landing before the
        // first has fallen by 20 dB is thus not counted, and it lengthens the decay of the first.
        busyUntil = fall;
    }
    return found;
}

// fmin sets the longest shift to try, and that must stay below kFrame samples, so fmin has to be
// above roughly 21.5 Hz. At 150 Hz the longest lag is 294, leaving a window of 1754 samples and
// some 516,000 steps per frame, which is why a narrow range pays off.
std::vector<double> PitchTrack(const Signal& s, double fmin, double fmax) {
    constexpr std::size_t kFrame = 2048;
    constexpr std::size_t kHop = 512;
    constexpr double kThreshold = 0.2;
    const auto minLag = static_cast<std::size_t>(kSampleRate / fmax);
    const auto maxLag = static_cast<std::size_t>(kSampleRate / fmin);
    const std::size_t window = kFrame - maxLag;
    std::vector<double> track;
    const double quiet = Rms(s.x, 0, s.x.size()) * 0.1;
    std::vector<double> d(maxLag + 1);
    for (std::size_t start = 0; start + kFrame <= s.x.size(); start += kHop) {
        // Frames 20 dB below the whole are skipped but still push a 0, so the track keeps one
        // entry per hop.
        if (Rms(s.x, start, start + kFrame) < quiet) {
            track.push_back(0.0);
            continue;
        }
        // The squared difference between the frame and its shifted copy drops towards 0 when the
        // shift equals the period. `window` is sized so that j + lag stays inside the frame.
        for (std::size_t lag = 1; lag <= maxLag; ++lag) {
            double sum = 0.0;
            for (std::size_t j = 0; j < window; ++j) {
                const double diff = s.x[start + j] - s.x[start + j + lag];
                sum += diff * diff;
            }
            d[lag] = sum;
        }
        double running = 0.0;
        double pitch = 0.0;
        for (std::size_t lag = 1; lag <= maxLag; ++lag) {
            // Must add up from lag 1, even for lags too short to be accepted, because the next
            // line divides by the mean of the differences so far. That ratio starts at 1, so tiny
            // shifts do not pass as a period.
            running += d[lag];
            const double normalised = d[lag] * lag / std::max(running, 1e-30);
            // Takes the first dip under the threshold rather than the deepest, since multiples of
            // the period match as well and would read an octave or more too low. The inner loop
            // then slides to the bottom of the dip; a lag of 100 gives 441 Hz.
            if (lag >= minLag && normalised < kThreshold) {
                while (lag + 1 <= maxLag && d[lag + 1] < d[lag]) ++lag;
                pitch = kSampleRate / static_cast<double>(lag);
                break;
            }
        }
        track.push_back(pitch);
    }
    return track;
}

// Needs at least one full frame of 220 samples, about 5 ms, because the loudest smoothed value is
// read without a check.
std::vector<double> Pulses(const Signal& s) {
    constexpr std::size_t kFrame = kSampleRate / 200;
    auto env = Envelope(s, kFrame);
    // Smoothed over 25 ms so the ring of one beat reads as one pulse.
    std::vector<double> smooth(env.size(), 0.0);
    for (std::size_t i = 0; i < env.size(); ++i) {
        double sum = 0.0;
        int n = 0;
        // Averages up to five frames. At the ends `n` counts those that exist, so the first and
        // last values are not pulled down.
        for (std::size_t k = i >= 2 ? i - 2 : 0; k <= i + 2 && k < env.size(); ++k, ++n) {
            sum += env[k];
        }
        smooth[i] = sum / n;
    }
    const double loudest = *std::max_element(smooth.begin(), smooth.end());
    std::vector<double> pulses;
    // A pulse is a local peak within 80 ms either side; the next one counts only after the
    // envelope has fallen to half of it, so a steady tone's ripple is not a train of beats.
    constexpr std::size_t kSpacing = 16;
    bool armed = true;
    double last = 0.0;
    for (std::size_t i = 0; i < smooth.size(); ++i) {
        // After a pulse the search stays off until the level drops below half that pulse's height.
        if (!armed) {
            armed = smooth[i] < last * 0.5;
            continue;
        }
        if (smooth[i] < loudest * 0.25) continue;
        const std::size_t from = i >= kSpacing ? i - kSpacing : 0;
        const std::size_t to = std::min(smooth.size(), i + kSpacing + 1);
        if (*std::max_element(smooth.begin() + from, smooth.begin() + to) > smooth[i]) continue;
        pulses.push_back(static_cast<double>(i * kFrame) / kSampleRate);
        armed = false;
        last = smooth[i];
    }
    return pulses;
}

// Takes the first pulse as the opener of a pair, so even gaps lie within pairs and odd ones
// between them. Pulses at 0, 0.3, 1, 1.3 and 2 s give a gap of 0.3 and two periods of 1 s, so a
// jitter of 0. A list that starts on the second beat of a pair comes back empty.
std::optional<PairedPulses> PairPulses(const std::vector<double>& pulses) {
    // Four pulses give a single period, whose jitter is 0 by arithmetic; the figure says something
    // from five pulses on.
    if (pulses.size() < 4) return std::nullopt;
    double longestShort = 0.0, shortestLong = 1e9, gaps = 0.0;
    int pairs = 0;
    for (std::size_t i = 0; i + 1 < pulses.size(); ++i) {
        const double d = pulses[i + 1] - pulses[i];
        if (i % 2 == 0) {
            longestShort = std::max(longestShort, d);
            gaps += d;
            ++pairs;
        } else {
            shortestLong = std::min(shortestLong, d);
        }
    }
    // The longest gap within a pair has to be shorter than the shortest gap between pairs, so
    // evenly spaced beats are not taken for pairs.
    if (longestShort >= shortestLong) return std::nullopt;
    std::vector<double> periods;
    for (std::size_t i = 0; i + 2 < pulses.size(); i += 2)
        periods.push_back(pulses[i + 2] - pulses[i]);
    const double mean = std::accumulate(periods.begin(), periods.end(), 0.0) / periods.size();
    double var = 0.0;
    for (double p : periods) var += (p - mean) * (p - mean);
    return PairedPulses{gaps / pairs, std::sqrt(var / periods.size()) / mean};
}

// The span includes its start but not its end, so adjoining spans do not count a sample twice.
// Both times must be finite because they are cast before being clamped.
double EnergyShare(const Signal& s, double t0, double t1) {
    const auto from =
        std::min(s.x.size(), static_cast<std::size_t>(std::max(0.0, t0) * kSampleRate));
    const auto to = std::min(s.x.size(), static_cast<std::size_t>(std::max(0.0, t1) * kSampleRate));
    double part = 0.0, all = 1e-30;
    for (std::size_t i = 0; i < s.x.size(); ++i) {
        all += s.x[i] * s.x[i];
        if (i >= from && i < to) part += s.x[i] * s.x[i];
    }
    return part / all;
}

double LoopJoinStep(const Signal& s) {
    double sum = 0.0;
    for (std::size_t i = 1; i < s.x.size(); ++i) {
        const double d = s.x[i] - s.x[i - 1];
        sum += d * d;
    }
    // RMS of the steps between neighbours. It needs two samples or more, as the divisor is the
    // number of steps.
    const double typical = std::sqrt(sum / static_cast<double>(s.x.size() - 1));
    return std::abs(s.x.front() - s.x.back()) / std::max(typical, 1e-12);
}

double LoopJoinLevelChange(const Signal& s) {
    // 50 ms is 2205 samples. The signal must be at least that long, or the unsigned subtraction
    // below would wrap around.
    const std::size_t span = kSampleRate / 20;
    const double change = Rms(s.x, s.x.size() - span, s.x.size()) - Rms(s.x, 0, span);
    return std::abs(change) / std::max(Rms(s.x, 0, s.x.size()), 1e-12);
}

}  // namespace tools::soundgen::measure
