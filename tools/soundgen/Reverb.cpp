/*
 * Averages the channels into one delayed input, runs it through a left and a right tank, and
 * blends their output with the dry signal in place. The tanks are built afresh on each Process
 * call, so no tail carries over between buffers. Process never lengthens the buffer: a caller that
 * wants the tail must leave room for it at the end, and RingTime tells how much.
 */
#include "tools/soundgen/Reverb.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

#include "tools/soundgen/Audio.h"

namespace tools::soundgen {
namespace {

// Delay lengths in samples. The longest must stay last, because RingTime takes back() as the
// slowest path.
constexpr std::array<int, 8> kCombTuning = {1116, 1188, 1277, 1356, 1422, 1491, 1557, 1617};
constexpr std::array<int, 4> kAllpassTuning = {556, 441, 341, 225};
constexpr int kStereoSpread = 23;
constexpr double kInputGain = 0.015;
constexpr double kWetGain = 3.0;

class Comb {
  public:
    Comb(int length, double feedback, double damping)
        : line_(length, 0.0), feedback_(feedback), damping_(damping) {}

    // The slot is read before it is overwritten, so the delay equals the line's length, which must
    // be at least 1. A one-pole low-pass sits in the feedback path: at damping 0.4 the store takes
    // 0.6 of the new output and keeps 0.4 of the old.
    double Process(double x) {
        const double out = line_[index_];
        store_ = out * (1.0 - damping_) + store_ * damping_;
        line_[index_] = x + store_ * feedback_;
        if (++index_ == line_.size()) index_ = 0;
        return out;
    }

  private:
    std::vector<double> line_;
    std::size_t index_ = 0;
    double store_ = 0.0;
    double feedback_;
    double damping_;
};

class Allpass {
  public:
    explicit Allpass(int length) : line_(length, 0.0) {}

    // A single 1 comes out as -1 at once, then 1, 0.5, 0.25 after one, two and three trips round
    // the line.
    double Process(double x) {
        const double delayed = line_[index_];
        line_[index_] = x + delayed * 0.5;
        if (++index_ == line_.size()) index_ = 0;
        return delayed - x;
    }

  private:
    std::vector<double> line_;
    std::size_t index_ = 0;
};

// Smaller rooms have shorter paths as well as less feedback.
double PathScale(double size) {
    return 0.45 + 0.55 * size;
}
// For sizes from 0 to 1 this runs from 0.7 to 0.98. It has to stay below 1, or the tail would not
// die away and RingTime's logarithm would reach zero.
double Feedback(double size) {
    return 0.7 + 0.28 * size;
}

class Tank {
  public:
    Tank(double size, double damping, int spread) {
        const double scale = PathScale(size);
        const double feedback = Feedback(size);
        for (int t : kCombTuning) {
            // At size 0.5 the scale is 0.725, so 1116 becomes 809 samples. The all-passes below
            // keep their full length at any size.
            combs_.emplace_back(std::max(1, static_cast<int>((t + spread) * scale)), feedback,
                                0.4 * damping);
        }
        for (int t : kAllpassTuning) allpasses_.emplace_back(t + spread);
    }

    // Combs run side by side on the same input; the all-passes follow one after another on their
    // sum.
    double Process(double x) {
        double sum = 0.0;
        for (Comb& c : combs_) sum += c.Process(x);
        for (Allpass& a : allpasses_) sum = a.Process(sum);
        return sum;
    }

  private:
    std::vector<Comb> combs_;
    std::vector<Allpass> allpasses_;
};

}  // namespace

double Reverb::RingTime() const {
    // The tail falls by the feedback on every trip round the longest comb.
    const double trip =
        (kCombTuning.back() + kStereoSpread) * PathScale(settings_.size) / kSampleRate;
    // 60 dB is a factor of 1000, hence the 3: at size 0.5 the feedback is 0.84 and the fall takes
    // about 39.6 trips.
    return settings_.predelay + trip * 3.0 / -std::log10(Feedback(settings_.size));
}

void Reverb::Process(Buffer& buffer) const {
    const std::size_t frames = buffer.Frames();
    const int channels = buffer.ChannelCount();
    const auto predelay = static_cast<std::size_t>(std::lround(settings_.predelay * kSampleRate));
    Tank left(settings_.size, settings_.damping, 0);
    Tank right(settings_.size, settings_.damping, kStereoSpread);
    const double wet = settings_.mix * kWetGain;
    const double dry = 1.0 - settings_.mix;
    // Width 1 keeps the tanks fully apart, 0 gives both sides the same half-and-half blend, and
    // 0.5 splits them 0.75 to 0.25.
    const double wetSame = wet * (0.5 + settings_.width / 2.0);
    const double wetCross = wet * (1.0 - settings_.width) / 2.0;

    // The input is gathered in full before any output is written, as the delayed reads would
    // otherwise pick up samples already mixed with the reverb. A predelay longer than the buffer
    // leaves it silent.
    std::vector<double> input(frames, 0.0);
    for (std::size_t i = predelay; i < frames; ++i) {
        double sum = 0.0;
        for (const auto& ch : buffer.channels) sum += ch[i - predelay];
        input[i] = sum / channels * kInputGain;
    }
    for (std::size_t i = 0; i < frames; ++i) {
        const double l = left.Process(input[i]);
        // Mono uses the left tank alone, so width has no effect.
        if (channels == 1) {
            buffer.channels[0][i] = static_cast<float>(buffer.channels[0][i] * dry + l * wet);
            continue;
        }
        const double r = right.Process(input[i]);
        float& outL = buffer.channels[0][i];
        float& outR = buffer.channels[1][i];
        outL = static_cast<float>(outL * dry + l * wetSame + r * wetCross);
        outR = static_cast<float>(outR * dry + r * wetSame + l * wetCross);
    }
}

}  // namespace tools::soundgen
