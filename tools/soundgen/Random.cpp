/*
 * Supplies repeatable random numbers in two ways. A Random object expands its seed into four state
 * words and changes them with each NextBits, so its results depend on call order. MixSeed and
 * HashToUnit keep no state and depend on their arguments alone.
 */
#include "tools/soundgen/Random.h"

namespace tools::soundgen {
namespace {

uint64_t SplitMix(uint64_t& x) {
    uint64_t z = (x += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

uint64_t Rotate(uint64_t x, int k) {
    return (x << k) | (x >> (64 - k));
}

}  // namespace

Random::Random(uint64_t seed) {
    // SplitMix advances seed on each call, so the four words differ and cannot all be zero, a
    // state xoshiro would never leave.
    for (uint64_t& s : state_) s = SplitMix(seed);
}

uint64_t Random::NextBits() {
    const uint64_t result = Rotate(state_[1] * 5, 7) * 9;
    const uint64_t t = state_[1] << 17;
    // The order of these updates matters, as later lines use words already changed by earlier
    // ones.
    state_[2] ^= state_[0];
    state_[3] ^= state_[1];
    state_[1] ^= state_[2];
    state_[0] ^= state_[3];
    state_[2] ^= t;
    state_[3] = Rotate(state_[3], 45);
    return result;
}

double Random::Uniform() {
    // The top 53 bits fill a double's precision exactly, so the result never rounds up to 1.
    return static_cast<double>(NextBits() >> 11) * 0x1.0p-53;
}

uint64_t MixSeed(uint64_t seed, uint64_t a, uint64_t b) {
    uint64_t x = seed;
    uint64_t h = SplitMix(x);
    // a and b enter in separate rounds, so swapping them gives a different seed.
    x = h ^ a;
    h = SplitMix(x);
    x = h ^ b;
    return SplitMix(x);
}

double HashToUnit(uint64_t seed, int64_t index) {
    return static_cast<double>(MixSeed(seed, static_cast<uint64_t>(index)) >> 11) * 0x1.0p-53;
}

}  // namespace tools::soundgen
