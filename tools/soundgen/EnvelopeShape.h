#pragma once
// The loudness contour of a layer, with its times and levels drawn.

#include <span>
#include <utility>
#include <vector>

#include "tools/soundgen/Random.h"
#include "tools/soundgen/Recipe.h"

namespace tools::soundgen {

class EnvelopeShape {
  public:
    EnvelopeShape(const EnvelopeDef& def, Random& rng);

    // Seconds after which the envelope has ended by itself; infinity for an ADSR, which holds
    // its sustain until the layer's length says to release.
    double NaturalLength() const;

    // Multiplies the signal by the envelope over an instance lasting `length` seconds.
    void Apply(std::span<float> signal, double length) const;

  private:
    enum class Kind { Adsr, Decay, Points };

    double At(double t, double length) const;

    Kind kind_;
    double attack_ = 0.0;
    double decay_ = 0.0;
    double sustain_ = 1.0;
    double release_ = 0.0;
    double t60_ = 0.0;
    std::vector<std::pair<double, double>> points_;
    Curve curve_ = Curve::Linear;
};

}  // namespace tools::soundgen
