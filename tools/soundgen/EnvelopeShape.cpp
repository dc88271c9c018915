/*
 * Draws an envelope's times and levels once and multiplies them onto a signal. The constructor
 * sets kind_ and just the fields that kind uses; the others keep their defaults. Apply steps a
 * Decay through its own loop and asks At for each sample of the other kinds. Only the ADSR looks
 * at the instance length, which tells it when to begin its release.
 */
#include "tools/soundgen/EnvelopeShape.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "tools/soundgen/Audio.h"
#include "tools/soundgen/Param.h"

namespace tools::soundgen {
namespace {

// An exponential fall from 1 at x = 0 to exactly 0 at x = 1, 60 dB down just before the end:
// it sounds like a natural decay and still ends without a click.
double Fall(double x) {
    constexpr double kFloor = 1e-3;
    if (x >= 1.0) return 0.0;
    // Taking kFloor off and rescaling is what makes the ends exactly 1 and 0. Halfway, at x = 0.5,
    // the result is about 0.031, or 30 dB down.
    return (std::pow(kFloor, x) - kFloor) / (1.0 - kFloor);
}

}  // namespace

EnvelopeShape::EnvelopeShape(const EnvelopeDef& def, Random& rng) {
    if (const auto* a = std::get_if<AdsrDef>(&def)) {
        kind_ = Kind::Adsr;
        attack_ = Draw(a->attack, rng);
        decay_ = Draw(a->decay, rng);
        sustain_ = Draw(a->sustain, rng);
        release_ = Draw(a->release, rng);
    } else if (const auto* d = std::get_if<DecayDef>(&def)) {
        kind_ = Kind::Decay;
        attack_ = Draw(d->attack, rng);
        t60_ = Draw(d->t60, rng);
    } else {
        const auto& p = std::get<PointsDef>(def);
        kind_ = Kind::Points;
        curve_ = p.curve;
        // Only the level is drawn; a breakpoint's time is a plain number. The lookups below need
        // at least one point, and the points in time order.
        for (const Breakpoint& b : p.points) points_.emplace_back(b.time, Draw(b.value, rng));
    }
}

double EnvelopeShape::NaturalLength() const {
    switch (kind_) {
        case Kind::Adsr:
            return std::numeric_limits<double>::infinity();
        case Kind::Decay:
            return attack_ + t60_;
        case Kind::Points:
            return points_.back().first;
    }
    return 0.0;
}

double EnvelopeShape::At(double t, double length) const {
    switch (kind_) {
        case Kind::Adsr: {
            // The release is placed to finish exactly at length: 2 s with a release of 0.5 s lets
            // go at 1.5 s. A release longer than the instance starts at 0.
            const double gate = std::max(0.0, length - release_);
            auto held = [&](double u) {
                // With an attack of zero this test is never true for u >= 0, which also avoids
                // dividing by zero; the decay test below works the same way.
                if (u < attack_) return u / attack_;
                if (u < attack_ + decay_)
                    return sustain_ + (1.0 - sustain_) * Fall((u - attack_) / decay_);
                return sustain_;
            };
            if (t < gate) return held(t);
            if (release_ <= 0.0) return 0.0;
            // The fall starts from whatever level was reached at the gate, so letting go during
            // the attack or decay makes no jump.
            return held(gate) * Fall((t - gate) / release_);
        }
        case Kind::Decay:
            if (t < attack_) return t / attack_;
            return Fall((t - attack_) / t60_);
        case Kind::Points: {
            if (t <= points_.front().first) return points_.front().second;
            if (t >= points_.back().first) return points_.back().second;
            // The two returns above guarantee a point after t and one at or before it. Two points
            // at the same time make a step, as the later one becomes prev.
            const auto next = std::upper_bound(points_.begin(), points_.end(), t,
                                               [](double x, const auto& p) { return x < p.first; });
            const auto prev = next - 1;
            const double span = next->first - prev->first;
            return Interpolate(prev->second, next->second,
                               span > 0.0 ? (t - prev->first) / span : 1.0, curve_);
        }
    }
    return 0.0;
}

void EnvelopeShape::Apply(std::span<float> signal, double length) const {
    if (kind_ == Kind::Decay) {
        // Grains are mostly decays: step the fall by a constant ratio instead of a pow() per
        // sample. Same curve as Fall().
        constexpr double kFloor = 1e-3;
        const auto attack = static_cast<std::size_t>(attack_ * kSampleRate);
        const double fallFrames = t60_ * kSampleRate;
        // After fallFrames steps p has shrunk from 1 to kFloor, where the rescaled gain reaches 0.
        // Beyond that p keeps shrinking, and the max below holds the gain at 0 instead of letting
        // it turn negative.
        const double ratio = std::pow(kFloor, 1.0 / fallFrames);
        double p = 1.0;
        for (std::size_t i = 0; i < signal.size(); ++i) {
            if (i < attack) {
                signal[i] *= static_cast<float>(static_cast<double>(i) / (attack_ * kSampleRate));
                // Skips the step of p, so the fall begins at full level on the first frame after
                // the attack.
                continue;
            }
            signal[i] *= static_cast<float>(std::max(0.0, (p - kFloor) / (1.0 - kFloor)));
            p *= ratio;
        }
        return;
    }
    for (std::size_t i = 0; i < signal.size(); ++i) {
        signal[i] *= static_cast<float>(At(static_cast<double>(i) / kSampleRate, length));
    }
}

}  // namespace tools::soundgen
