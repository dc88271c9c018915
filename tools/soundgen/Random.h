#pragma once
// The generator every random choice in a recipe goes through. It is our own (xoshiro256**
// seeded through splitmix64) so that a recipe renders to the same bytes on every machine and
// with every standard library.

#include <cstdint>

namespace tools::soundgen {

class Random {
  public:
    explicit Random(uint64_t seed);

    uint64_t NextBits();
    // In [0, 1).
    double Uniform();
    double Uniform(double lo, double hi) { return lo + (hi - lo) * Uniform(); }
    // In [-1, 1).
    double Bipolar() { return 2.0 * Uniform() - 1.0; }

  private:
    uint64_t state_[4];
};

// Derives an independent seed from a parent seed and up to two indices, so that each layer,
// instance and grain draws from its own stream: adding a layer leaves the others as they were.
uint64_t MixSeed(uint64_t seed, uint64_t a, uint64_t b = 0);

// A repeatable value in [0, 1) for step `index` of the stream `seed`: slow random movement
// (wander, random tremolo) is built from these without keeping state.
double HashToUnit(uint64_t seed, int64_t index);

}  // namespace tools::soundgen
