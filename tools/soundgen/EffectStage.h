#pragma once
// One effect of a layer with its parameters drawn: reverb, saturation, tremolo, delay or
// reverse. Effects work on all channels of a layer after it has been panned.

#include <cstdint>
#include <variant>

#include "tools/soundgen/Buffer.h"
#include "tools/soundgen/Param.h"
#include "tools/soundgen/Random.h"
#include "tools/soundgen/Recipe.h"
#include "tools/soundgen/Reverb.h"

namespace tools::soundgen {

class EffectStage {
  public:
    EffectStage(const EffectDef& def, Random& rng);

    // Seconds that reverb and delay go on sounding after their input stops (until 60 dB down).
    // A layer plays on for that long past its own length, within the layer around it.
    double RingTime() const;

    void Process(Buffer& buffer) const;

  private:
    struct Saturate {
        double drive;
        double mix;
    };
    struct Tremolo {
        Param rate;
        double depth;
        TremoloShape shape;
        uint64_t seed;
    };
    struct Delay {
        double time;
        double feedback;
        double damping;
        double mix;
    };
    struct Reverse {};

    void Run(const Reverb& reverb, Buffer& buffer) const;
    void Run(const Saturate& saturate, Buffer& buffer) const;
    void Run(const Tremolo& tremolo, Buffer& buffer) const;
    void Run(const Delay& delay, Buffer& buffer) const;
    void Run(const Reverse& reverse, Buffer& buffer) const;

    std::variant<Reverb, Saturate, Tremolo, Delay, Reverse> effect_;
};

}  // namespace tools::soundgen
