#pragma once
// The sound source of one voice: noise, an oscillator, FM, or clicks.

#include <cstdint>
#include <span>
#include <variant>

#include "tools/soundgen/Param.h"
#include "tools/soundgen/Random.h"
#include "tools/soundgen/Recipe.h"

namespace tools::soundgen {

class Generator {
  public:
    // Parameters are drawn from rng; the signal's own randomness (noise, click timing) comes
    // from a separate stream so it does not shift when a parameter gains a random range.
    Generator(const SourceDef& def, Random& rng, uint64_t signalSeed);

    // Fills out from the start of the instance; each call starts afresh.
    void Generate(std::span<float> out) const;

  private:
    struct Noise {
        NoiseColor color;
    };
    struct Oscillator {
        Waveform waveform;
        Param freq;
        Param pulseWidth;
        double phase;
    };
    struct Fm {
        Param freq;
        double ratio;
        Param index;
    };
    struct Clicks {
        bool single;
        Param rate;
        double jitter;
        double accent;
        double width;
    };

    void Run(const Noise& noise, std::span<float> out) const;
    void Run(const Oscillator& osc, std::span<float> out) const;
    void Run(const Fm& fm, std::span<float> out) const;
    void Run(const Clicks& clicks, std::span<float> out) const;

    std::variant<Noise, Oscillator, Fm, Clicks> source_;
    uint64_t signalSeed_;
};

}  // namespace tools::soundgen
