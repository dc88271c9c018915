#pragma once
// A second-order filter section with the usual audio designs (low/high/band-pass, notch,
// peak, shelves). State is kept in double so long, quiet tails stay clean.

#include "tools/soundgen/Recipe.h"

namespace tools::soundgen {

class Biquad {
  public:
    // Frequencies are clamped to what the sample rate can carry; gainDb matters for peak and
    // shelf filters only. The band-pass peaks at 0 dB whatever its q.
    void Design(BiquadType type, double freq, double q, double gainDb);

    double Process(double x) {
        const double y = b0_ * x + z1_;
        z1_ = b1_ * x - a1_ * y + z2_;
        z2_ = b2_ * x - a2_ * y;
        return y;
    }

  private:
    double b0_ = 1.0, b1_ = 0.0, b2_ = 0.0, a1_ = 0.0, a2_ = 0.0;
    double z1_ = 0.0, z2_ = 0.0;
};

}  // namespace tools::soundgen
