#pragma once
// A small room reverb: eight damped comb filters into four all-passes per side, the classic
// Schroeder-Moorer design, with the right side's delays offset to give a wide stereo tail.

#include "tools/soundgen/Buffer.h"

namespace tools::soundgen {

class Reverb {
  public:
    struct Settings {
        double size = 0.5;      // 0 a cupboard, 1 a hall
        double damping = 0.5;   // How quickly the highs die in the tail
        double mix = 0.3;       // 0 dry, 1 only the room
        double predelay = 0.0;  // Seconds before the first reflection
        double width = 1.0;     // Stereo spread of the tail
    };

    explicit Reverb(const Settings& settings) : settings_(settings) {}

    // Seconds for the tail to fall by 60 dB, before damping shortens it further.
    double RingTime() const;

    // Runs over the whole buffer from a silent room.
    void Process(Buffer& buffer) const;

  private:
    Settings settings_;
};

}  // namespace tools::soundgen
