#include "tools/soundgen/FilterStage.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "tools/soundgen/Audio.h"
#include "tools/soundgen/Biquad.h"

namespace tools::soundgen {
namespace {

// A moving cutoff is redesigned this often (in samples): fine enough that a sweep sounds
// smooth, coarse enough that the trigonometry stays cheap.
constexpr std::size_t kControlInterval = 16;

double DbToGain(double db) {
    return std::pow(10.0, db / 20.0);
}

// Runs a biquad whose design may move with time, handing each output sample to sink(i, y).
template <class DesignAt, class Sink>
void RunMoving(std::span<const float> signal, bool constant, DesignAt design, Sink sink) {
    Biquad filter;
    design(filter, 0.0);
    for (std::size_t i = 0; i < signal.size(); ++i) {
        if (!constant && i % kControlInterval == 0 && i > 0) {
            design(filter, static_cast<double>(i) / kSampleRate);
        }
        sink(i, filter.Process(signal[i]));
    }
}

}  // namespace

FilterStage::FilterStage(const FilterDef& def, Random& rng) {
    if (const auto* b = std::get_if<BiquadDef>(&def)) {
        Param cutoff(b->cutoff, rng);
        Param q(b->q, rng);
        stage_ = Single{b->type, std::move(cutoff), std::move(q), Draw(b->gainDb, rng)};
    } else if (const auto* f = std::get_if<FormantDef>(&def)) {
        std::vector<Band> bands;
        for (const FormantBand& band : f->bands) {
            Param freq(band.freq, rng);
            Param q(band.q, rng);
            bands.push_back({std::move(freq), std::move(q), DbToGain(Draw(band.gainDb, rng))});
        }
        stage_ = std::move(bands);
    } else {
        std::vector<Resonator> modes;
        for (const Mode& mode : std::get<ModeDef>(def).modes) {
            const double freq = Draw(mode.freq, rng);
            const double decay = Draw(mode.decay, rng);
            modes.push_back({freq, decay, DbToGain(Draw(mode.gainDb, rng))});
        }
        stage_ = std::move(modes);
    }
}

void FilterStage::Process(std::span<float> signal) const {
    std::visit([&](const auto& s) { Run(s, signal); }, stage_);
}

void FilterStage::Run(const Single& f, std::span<float> signal) const {
    const bool constant = f.cutoff.IsConstant() && f.q.IsConstant();
    RunMoving(
        signal, constant,
        [&](Biquad& b, double t) { b.Design(f.type, f.cutoff.At(t), f.q.At(t), f.gainDb); },
        [&](std::size_t i, double y) { signal[i] = static_cast<float>(y); });
}

void FilterStage::Run(const std::vector<Band>& bands, std::span<float> signal) const {
    std::vector<double> sum(signal.size(), 0.0);
    for (const Band& band : bands) {
        const bool constant = band.freq.IsConstant() && band.q.IsConstant();
        RunMoving(
            signal, constant,
            [&](Biquad& b, double t) {
                b.Design(BiquadType::Bandpass, band.freq.At(t), band.q.At(t), 0.0);
            },
            [&](std::size_t i, double y) { sum[i] += band.gain * y; });
    }
    std::transform(sum.begin(), sum.end(), signal.begin(),
                   [](double v) { return static_cast<float>(v); });
}

void FilterStage::Run(const std::vector<Resonator>& modes, std::span<float> signal) const {
    std::vector<double> sum(signal.size(), 0.0);
    for (const Resonator& mode : modes) {
        // A two-pole resonator ringing down by 60 dB in `decay` seconds. Scaling the input by
        // sin(w) makes a unit click ring at about unit amplitude at any pitch, so the modes of
        // a recipe mix by their gains alone.
        const double w =
            2.0 * std::numbers::pi * std::clamp(mode.freq, 5.0, 0.49 * kSampleRate) / kSampleRate;
        const double r = std::exp(-6.907755 / (mode.decay * kSampleRate));
        const double a1 = 2.0 * r * std::cos(w);
        const double a2 = -r * r;
        const double b0 = std::sin(w) * mode.gain;
        double y1 = 0.0, y2 = 0.0;
        for (std::size_t i = 0; i < signal.size(); ++i) {
            const double y = b0 * signal[i] + a1 * y1 + a2 * y2;
            y2 = y1;
            y1 = y;
            sum[i] += y;
        }
    }
    std::transform(sum.begin(), sum.end(), signal.begin(),
                   [](double v) { return static_cast<float>(v); });
}

}  // namespace tools::soundgen
