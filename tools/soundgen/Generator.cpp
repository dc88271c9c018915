/*
 * Produces the raw signal of one voice from parameters drawn at construction. The constructor
 * stores one of four sources in source_, and Generate sends the output span to the matching Run
 * overload. Noise and clicks build a new Random from signalSeed_ on each call, so the same
 * Generator repeats the same signal. Phases are counted in cycles from 0 to 1 and advance by
 * frequency over sample rate.
 */
#include "tools/soundgen/Generator.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "tools/soundgen/Audio.h"

namespace tools::soundgen {
namespace {

constexpr double kTwoPi = 2.0 * std::numbers::pi;

// Rounds off the step of a saw or square within one sample, which keeps high tones (the
// eerie call, a shriek's harmonics) from folding back as audible aliases.
double PolyBlep(double t, double dt) {
    // t is the phase since the step and dt the phase covered by one sample. The correction climbs
    // from 0 to 1 in the sample before the step, then from -1 back to 0 in the sample after it,
    // which suits an upward step of 2. When dt is 0 neither branch is taken, so nothing is divided
    // by zero.
    if (t < dt) {
        t /= dt;
        return t + t - t * t - 1.0;
    }
    if (t > 1.0 - dt) {
        t = (t - 1.0) / dt;
        return t * t + t + t + 1.0;
    }
    return 0.0;
}

}  // namespace

Generator::Generator(const SourceDef& def, Random& rng, uint64_t signalSeed)
    : signalSeed_(signalSeed) {
    if (const auto* n = std::get_if<NoiseDef>(&def)) {
        source_ = Noise{n->color};
    } else if (const auto* o = std::get_if<OscillatorDef>(&def)) {
        Param freq(o->freq, rng);
        Param width(o->pulseWidth, rng);
        source_ = Oscillator{o->waveform, std::move(freq), std::move(width), Draw(o->phase, rng)};
    } else if (const auto* f = std::get_if<FmDef>(&def)) {
        Param freq(f->freq, rng);
        const double ratio = Draw(f->ratio, rng);
        source_ = Fm{std::move(freq), ratio, Param(f->index, rng)};
    } else {
        const auto& c = std::get<ClickDef>(def);
        Param rate(c.rate, rng);
        const double jitter = Draw(c.jitter, rng);
        const double accent = Draw(c.accent, rng);
        source_ = Clicks{c.single, std::move(rate), jitter, accent, Draw(c.width, rng)};
    }
}

void Generator::Generate(std::span<float> out) const {
    std::visit([&](const auto& s) { Run(s, out); }, source_);
}

void Generator::Run(const Noise& noise, std::span<float> out) const {
    Random rng(signalSeed_);
    switch (noise.color) {
        case NoiseColor::White:
            for (float& s : out) s = static_cast<float>(rng.Bipolar());
            break;
        case NoiseColor::Pink: {
            // Paul Kellet's filter: -3 dB per octave within half a dB over the audible range.
            double b0 = 0, b1 = 0, b2 = 0, b3 = 0, b4 = 0, b5 = 0, b6 = 0;
            for (float& s : out) {
                // One white value feeds all the filters. Their poles are spread over the spectrum,
                // so together their slopes approximate the even pink tilt.
                const double w = rng.Bipolar();
                b0 = 0.99886 * b0 + w * 0.0555179;
                b1 = 0.99332 * b1 + w * 0.0750759;
                b2 = 0.96900 * b2 + w * 0.1538520;
                b3 = 0.86650 * b3 + w * 0.3104856;
                b4 = 0.55000 * b4 + w * 0.5329522;
                b5 = -0.7616 * b5 - w * 0.0168980;
                s = static_cast<float>((b0 + b1 + b2 + b3 + b4 + b5 + b6 + w * 0.5362) * 0.2);
                // Set after the output is formed, so b6 adds the previous sample's white value to
                // the next one.
                b6 = w * 0.115926;
            }
            break;
        }
        case NoiseColor::Brown: {
            // Leaky integration: -6 dB per octave down to about 20 Hz, below which the leak
            // keeps it from wandering off; scaled to about the loudness of white noise.
            constexpr double kLeak = 0.997;
            constexpr double kStep = 0.065;
            double b = 0.0;
            for (float& s : out) {
                // White noise has an RMS of about 0.58; with this leak and step the result has
                // about 0.49. Single samples are not confined to the range -1 to 1.
                b = kLeak * b + kStep * rng.Bipolar();
                s = static_cast<float>(b);
            }
            break;
        }
    }
}

void Generator::Run(const Oscillator& osc, std::span<float> out) const {
    // Wraps the start phase into one cycle, negative values included: -0.25 becomes 0.75.
    double phase = osc.phase - std::floor(osc.phase);
    const bool constant = osc.freq.IsConstant();
    double dt = osc.freq.At(0.0) / kSampleRate;
    for (std::size_t i = 0; i < out.size(); ++i) {
        const double t = static_cast<double>(i) / kSampleRate;
        if (!constant) dt = osc.freq.At(t) / kSampleRate;
        // The upper limit is half the sample rate. It also keeps phase below 1.5 after a step, so
        // the single subtraction at the end of the loop is enough to wrap it.
        dt = std::clamp(dt, 0.0, 0.5);
        double v = 0.0;
        switch (osc.waveform) {
            case Waveform::Sine:
                v = std::sin(kTwoPi * phase);
                break;
            case Waveform::Triangle:
                // Runs from -1 at phase 0 up to 1 at phase 0.5 and back. It has corners but no
                // steps, so it needs no PolyBlep.
                v = 1.0 - 4.0 * std::abs(phase - 0.5);
                break;
            case Waveform::Saw:
                // The saw drops by 2 where the phase wraps, so the correction for an upward step
                // is subtracted.
                v = 2.0 * phase - 1.0 - PolyBlep(phase, dt);
                break;
            case Waveform::Square: {
                // Keeps a high and a low part in each cycle, however far the pulse width moves.
                const double width = std::clamp(osc.pulseWidth.At(t), 0.01, 0.99);
                v = phase < width ? 1.0 : -1.0;
                v += PolyBlep(phase, dt);
                // The phase since the falling edge, wrapped into one cycle. With width 0.25, phase
                // 0.75 gives 0.5, and phase 0.125, still before the edge, gives 0.875.
                const double fall = phase - width + (phase < width ? 1.0 : 0.0);
                v -= PolyBlep(fall, dt);
                break;
            }
        }
        out[i] = static_cast<float>(v);
        phase += dt;
        if (phase >= 1.0) phase -= 1.0;
    }
}

void Generator::Run(const Fm& fm, std::span<float> out) const {
    double carrier = 0.0;
    double modulator = 0.0;
    for (std::size_t i = 0; i < out.size(); ++i) {
        const double t = static_cast<double>(i) / kSampleRate;
        const double f = std::max(fm.freq.At(t), 0.0);
        // The modulator shifts the carrier's phase, with index as the largest shift in radians.
        // With a ratio of 2, a 100 Hz carrier gets a 200 Hz modulator.
        out[i] = static_cast<float>(
            std::sin(kTwoPi * carrier + fm.index.At(t) * std::sin(kTwoPi * modulator)));
        carrier += f / kSampleRate;
        modulator += f * fm.ratio / kSampleRate;
        // Wrapping by floor copes with steps of more than a whole cycle, which a large ratio can
        // cause, as the steps are not clamped here.
        carrier -= std::floor(carrier);
        modulator -= std::floor(modulator);
    }
}

void Generator::Run(const Clicks& clicks, std::span<float> out) const {
    Random rng(signalSeed_);
    std::fill(out.begin(), out.end(), 0.0f);
    const auto width = static_cast<std::size_t>(std::lround(clicks.width * kSampleRate));
    // The next click's position in samples. It keeps its fraction, so rounding a click to the
    // sample grid does not add up to a drift over a long train.
    double next = 0.0;
    while (next < static_cast<double>(out.size())) {
        const double rate = clicks.rate.At(next / kSampleRate);
        // A single click passes this test whatever its rate, so it needs no rate at all. A stopped
        // train looks ahead in steps of 1 ms, drawing nothing from rng.
        if (!clicks.single && rate <= 0.0) {
            // A stopped train resumes when its rate rises again.
            next += 0.001 * kSampleRate;
            continue;
        }
        const auto at = static_cast<std::size_t>(next);
        // Accent is how far a click may fall below full level: 0 makes them equal, 0.5 spreads
        // them between half and full.
        const double amplitude = 1.0 - clicks.accent * rng.Uniform();
        if (width == 0) {
            out[at] += static_cast<float>(amplitude);
        } else {
            // A burst of noise that dies away within its width: a tick with some grit in it.
            for (std::size_t k = 0; k < width && at + k < out.size(); ++k) {
                const double fade = 1.0 - static_cast<double>(k) / static_cast<double>(width);
                // Added rather than assigned, so ticks closer together than their width overlap.
                out[at + k] += static_cast<float>(amplitude * fade * fade * rng.Bipolar());
            }
        }
        // Must come before the next line, which divides by a rate that may be zero for a single
        // click.
        if (clicks.single) break;
        // At 10 clicks per second with a jitter of 0.2, gaps vary from 0.08 to 0.12 s. The minimum
        // of one sample keeps the loop moving forward when jitter is large or the rate very high.
        next += std::max(1.0, kSampleRate / rate * (1.0 + clicks.jitter * rng.Bipolar()));
    }
}

}  // namespace tools::soundgen
