/*
 * Makes a recipe's random choices and evaluates parameters that move in time. Draw settles a
 * single Value, and the Param constructor uses it for the base value, the breakpoints and the
 * modulation settings. After that At depends only on t, so times can be asked for in any order. It
 * takes the base from the breakpoints if there are some, else from value_, and scales it by
 * vibrato and wander.
 */
#include "tools/soundgen/Param.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace tools::soundgen {

double Draw(const Value& value, Random& rng) {
    // A constant takes nothing from rng, so giving it a range shifts the draws that follow on the
    // same stream.
    if (value.lo == value.hi) return value.lo;
    if (value.logScale && value.lo > 0 && value.hi > 0) {
        // Equal ratios are equally likely: between 100 and 400, half the draws fall below 200.
        return std::exp(rng.Uniform(std::log(value.lo), std::log(value.hi)));
    }
    return rng.Uniform(value.lo, value.hi);
}

double Interpolate(double v0, double v1, double x, Curve curve) {
    if (curve == Curve::Linear || v0 == v1) return v0 + (v1 - v0) * x;
    constexpr double kFloor = 1e-3;
    if (v0 == 0.0 && v1 == 0.0) return 0.0;
    // Equal ratios cannot reach or cross a negative value, so such a pair moves linearly.
    if (v0 < 0.0 || v1 < 0.0) return v0 + (v1 - v0) * x;
    const double a = v0 > 0.0 ? v0 : v1 * kFloor;
    const double b = v1 > 0.0 ? v1 : v0 * kFloor;
    // A zero v1 was replaced by a small b above, so the end is returned as given to land exactly
    // on it.
    if (x >= 1.0) return v1;
    return a * std::pow(b / a, x);
}

Param::Param(const ParamDef& def, Random& rng) : curve_(def.curve) {
    value_ = Draw(def.value, rng);
    for (const Breakpoint& p : def.points) points_.emplace_back(p.time, Draw(p.value, rng));
    if (def.vibrato) {
        vibratoRate_ = Draw(def.vibrato->rate, rng);
        vibratoDepth_ = Draw(def.vibrato->depth, rng);
        vibratoPhase_ = rng.Uniform();
    }
    if (def.wander) {
        wanderRate_ = Draw(def.wander->rate, rng);
        wanderDepth_ = Draw(def.wander->depth, rng);
        wanderSeed_ = rng.NextBits();
    }
}

double Param::At(double t) const {
    double v = value_;
    if (!points_.empty()) {
        if (t <= points_.front().first) {
            v = points_.front().second;
        } else if (t >= points_.back().first) {
            v = points_.back().second;
        } else {
            // Finds the first point later than t, which exists because of the checks above. This
            // needs points in time order.
            const auto next = std::upper_bound(points_.begin(), points_.end(), t,
                                               [](double x, const auto& p) { return x < p.first; });
            const auto prev = next - 1;
            const double span = next->first - prev->first;
            const double x = span > 0.0 ? (t - prev->first) / span : 1.0;
            v = Interpolate(prev->second, next->second, x, curve_);
        }
    }
    double scale = 1.0;
    if (vibratoDepth_ != 0.0) {
        // Vibrato and wander add their fractions to one scale: a depth of 0.1 alone moves 200
        // between 180 and 220.
        scale +=
            vibratoDepth_ * std::sin(2.0 * std::numbers::pi * (vibratoRate_ * t + vibratoPhase_));
    }
    if (wanderDepth_ != 0.0) {
        // Smoothly interpolated random steps: a slow, unpredictable drift.
        const double pos = t * wanderRate_;
        const double k = std::floor(pos);
        const double f = pos - k;
        const double s = f * f * (3.0 - 2.0 * f);
        const auto index = static_cast<int64_t>(k);
        // Stretches the hash from [0, 1) to [-1, 1), so wander goes both ways around the value.
        const double a = 2.0 * HashToUnit(wanderSeed_, index) - 1.0;
        const double b = 2.0 * HashToUnit(wanderSeed_, index + 1) - 1.0;
        scale += wanderDepth_ * (a + (b - a) * s);
    }
    return v * scale;
}

}  // namespace tools::soundgen
