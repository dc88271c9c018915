#pragma once
// Parameters and values of one instance, with every random choice already made.

#include <cstdint>
#include <utility>
#include <vector>

#include "tools/soundgen/Random.h"
#include "tools/soundgen/Recipe.h"

namespace tools::soundgen {

double Draw(const Value& value, Random& rng);

// Between v0 (x = 0) and v1 (x = 1). The exponential curve moves by equal ratios, as pitch
// and loudness are heard; a zero end is treated as -60 dB of the other so the curve still
// glides down instead of falling off a cliff.
double Interpolate(double v0, double v1, double x, Curve curve);

class Param {
  public:
    Param() = default;
    Param(const ParamDef& def, Random& rng);

    // The value at t seconds after the instance started.
    double At(double t) const;
    bool IsConstant() const { return points_.empty() && vibratoDepth_ == 0 && wanderDepth_ == 0; }

  private:
    double value_ = 0.0;
    std::vector<std::pair<double, double>> points_;
    Curve curve_ = Curve::Linear;
    double vibratoRate_ = 0.0;
    double vibratoDepth_ = 0.0;
    double vibratoPhase_ = 0.0;
    double wanderRate_ = 0.0;
    double wanderDepth_ = 0.0;
    uint64_t wanderSeed_ = 0;
};

}  // namespace tools::soundgen
