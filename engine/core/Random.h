#pragma once
// The shared random generator of a world. Seeded from the clock unless a seed is given (--seed), so
// a headless run with a seed is reproducible. Float ranges include both bounds; integer ranges
// exclude the upper bound.

#include <cstdint>

namespace engine {

class Random {
  public:
    explicit Random(std::uint64_t seed);
    static std::uint64_t SeedFromClock();

    void Seed(std::uint64_t seed);
    std::uint64_t seed() const { return seed_; }

    std::uint32_t NextU32();
    // Uniform in [0, 1], both ends included.
    float Value();
    // Uniform in [min, max], both ends included; min when max <= min.
    float Range(float min, float max);
    // Uniform in [min, max), upper bound excluded; min when max <= min.
    int Range(int min, int max);

  private:
    std::uint64_t seed_;
    std::uint64_t s_[4];
};

}  // namespace engine
