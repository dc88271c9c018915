/*
 * Produces a repeatable stream of numbers from one 64-bit seed. Seed expands it into four state
 * words, NextU32 advances them, and Value and both Range methods draw from NextU32, so the order
 * of calls decides which number each caller gets.
 */
#include "engine/core/Random.h"

#include <chrono>

namespace engine {

namespace {
// Advances `x` in place, so four calls in a row give four different words. The generator needs
// this, as an all-zero state would yield zeros forever.
std::uint64_t SplitMix(std::uint64_t& x) {
    std::uint64_t z = (x += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}
std::uint64_t Rotl(std::uint64_t x, int k) {
    // `k` must be 1 to 63: with 0 the right shift would be by 64, which is undefined.
    return (x << k) | (x >> (64 - k));
}
}  // namespace

Random::Random(std::uint64_t seed) {
    Seed(seed);
}

std::uint64_t Random::SeedFromClock() {
    return static_cast<std::uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count()) ^
           static_cast<std::uint64_t>(std::chrono::system_clock::now().time_since_epoch().count());
}

void Random::Seed(std::uint64_t seed) {
    seed_ = seed;
    std::uint64_t x = seed;
    for (auto& s : s_) s = SplitMix(x);
}

std::uint32_t Random::NextU32() {
    // xoshiro256**: small, fast, and the same numbers on every platform, unlike the standard
    // library's distributions.
    const std::uint64_t result = Rotl(s_[1] * 5, 7) * 9;
    // Taken before s_[1] changes below; the order of these steps is part of the sequence.
    const std::uint64_t t = s_[1] << 17;
    s_[2] ^= s_[0];
    s_[3] ^= s_[1];
    s_[1] ^= s_[2];
    s_[0] ^= s_[3];
    s_[2] ^= t;
    s_[3] = Rotl(s_[3], 45);
    return static_cast<std::uint32_t>(result >> 32);
}

float Random::Value() {
    // 24 bits map exactly onto float steps, with 1.0 reachable.
    return static_cast<float>(NextU32() >> 8) / 16777215.0f;
}

float Random::Range(float min, float max) {
    // Written as a negation so that a NaN bound also returns `min`.
    if (!(max > min)) return min;
    float v = min + (max - min) * Value();
    // Rounding in the sum can land just above `max`.
    return v > max ? max : v;
}

int Random::Range(int min, int max) {
    if (max <= min) return min;
    // Subtracts in 64 bits, since the distance from a large negative `min` to a large positive
    // `max` overflows an int.
    const std::uint32_t span = static_cast<std::uint32_t>(static_cast<std::int64_t>(max) - min);
    // Rejection keeps every value equally likely whatever the span.
    const std::uint32_t limit = UINT32_MAX - UINT32_MAX % span;
    // With span 10 the limit is 4294967290, so the six highest draws are thrown away and each
    // remainder has the same number of sources.
    std::uint32_t r;
    do {
        r = NextU32();
    } while (r >= limit);
    return static_cast<int>(static_cast<std::int64_t>(min) + r % span);
}

}  // namespace engine
