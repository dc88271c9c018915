#pragma once
// One filter of a layer with its parameters drawn. A group runs the same stage over each of its
// channels, so both sides of a stereo layer get the same filter.

#include <span>
#include <variant>
#include <vector>

#include "tools/soundgen/Param.h"
#include "tools/soundgen/Random.h"
#include "tools/soundgen/Recipe.h"

namespace tools::soundgen {

class FilterStage {
  public:
    FilterStage(const FilterDef& def, Random& rng);

    // Filters the signal in place, starting from rest.
    void Process(std::span<float> signal) const;

  private:
    struct Single {
        BiquadType type;
        Param cutoff;
        Param q;
        double gainDb;
    };
    struct Band {
        Param freq;
        Param q;
        double gain;
    };
    struct Resonator {
        double freq;
        double decay;
        double gain;
    };

    void Run(const Single& filter, std::span<float> signal) const;
    void Run(const std::vector<Band>& bands, std::span<float> signal) const;
    void Run(const std::vector<Resonator>& modes, std::span<float> signal) const;

    std::variant<Single, std::vector<Band>, std::vector<Resonator>> stage_;
};

}  // namespace tools::soundgen
