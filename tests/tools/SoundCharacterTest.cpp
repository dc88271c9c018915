// Checks that each sound is what its name says, as far as signal measures can tell: rain is
// broadband and never drops out, a knock is sharp and dies quickly, a scream sits in the
// voice's band and moves in pitch, a heartbeat comes in steady pairs, a slammed door thumps.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <ostream>
#include <string>
#include <vector>

#include "tests/tools/RecipeFixtures.h"
#include "tests/tools/SoundMeasures.h"

namespace tools::soundgen {
namespace {

using namespace measure;

// The result when there was nothing to measure. Comparisons with NaN are false, so it fails
// whatever the range, even one left open with kAny.
constexpr double kNone = std::numeric_limits<double>::quiet_NaN();
constexpr double kAny = std::numeric_limits<double>::infinity();

// `of` is a plain function pointer, so the lambdas below cannot capture anything; bands and limits
// are written into their bodies.
struct Measure {
    const char* name;
    double (*of)(const Signal&);
};

// Screams and weeping sit well above 150 Hz; tracking only down to there keeps YIN cheap.
std::vector<double> VoicedPitches(const std::vector<double>& track) {
    std::vector<double> voiced;
    for (double f : track) {
        if (f > 0) voiced.push_back(f);
    }
    return voiced;
}

std::vector<double> VoiceTrack(const Signal& s) {
    return PitchTrack(s, 150, 1500);
}

// Handles the empty case for the transient measures: a sound without transients gives kNone and
// fails, and `pick` may rely on at least one element, as the call to front() does.
template <class Pick>
double OverTransients(const Signal& s, Pick pick) {
    const auto found = Transients(s);
    return found.empty() ? kNone : pick(found);
}

// `field` selects attack or decay, and the result is in milliseconds. An empty list would give 0,
// which reads as a perfect score, so callers go through OverTransients.
double WorstOf(const std::vector<Transient>& found, double Transient::*field) {
    double worst = 0.0;
    for (const Transient& t : found) worst = std::max(worst, t.*field);
    return worst * 1000.0;
}

const Measure kFlatnessBroad{"flatness 100 Hz-10 kHz",
                             [](const Signal& s) { return SpectralFlatness(s, 100, 10000); }};
// For a sound whose centroid is expected between 150 and 900 Hz. Flatness rests on a geometric
// mean, which near-empty bins further up would drag towards 0 however noisy the low band is.
const Measure kFlatnessLow{"flatness 60 Hz-1.2 kHz",
                           [](const Signal& s) { return SpectralFlatness(s, 60, 1200); }};
const Measure kLongestQuiet{"longest stretch 30 dB below the sound's level (s)",
                            [](const Signal& s) { return LongestQuiet(s, 30); }};
const Measure kCentroid{"spectral centroid (Hz)",
                        [](const Signal& s) { return SpectralCentroid(s); }};
const Measure kLowShare{"energy below 150 Hz",
                        [](const Signal& s) { return BandShare(s, 20, 150); }};
// Limited to the start so that a long tail cannot dilute the opening thump. 300 ms is about 13230
// samples, which holds five half-overlapping windows of 4096.
const Measure kLowShareAtStart{"energy below 150 Hz in the first 300 ms",
                               [](const Signal& s) { return BandShare(s, 20, 150, 0.0, 0.3); }};
const Measure kVoiceBand{"energy within 500 Hz-3 kHz",
                         [](const Signal& s) { return BandShare(s, 500, 3000); }};
const Measure kPitchRange{
    "pitch range, 5th to 95th percentile (semitones)", [](const Signal& s) {
        auto voiced = VoicedPitches(VoiceTrack(s));
        // Percentiles keep a few mistracked frames from setting the range. With 100 voiced frames
        // the sorted entries 5 and 95 are compared; a ratio of 2 between them gives 12 semitones,
        // and the 3 semitones asked for below need a ratio of about 1.19. Under five voiced frames
        // there is too little to judge.
        if (voiced.size() < 5) return kNone;
        std::sort(voiced.begin(), voiced.end());
        return 12.0 * std::log2(voiced[voiced.size() * 95 / 100] / voiced[voiced.size() * 5 / 100]);
    }};
// Quiet and unpitched frames are 0 in the track and still count in the divisor, so pauses lower
// the share. A sound shorter than one pitch frame has an empty track, and 0/0 gives NaN, which
// fails.
const Measure kVoicedShare{"share of frames with a clear pitch", [](const Signal& s) {
                               const auto track = VoiceTrack(s);
                               return static_cast<double>(VoicedPitches(track).size()) /
                                      static_cast<double>(track.size());
                           }};
const Measure kTransientCount{"transients",
                              [](const Signal& s) { return double(Transients(s).size()); }};
const Measure kFirstAttack{"attack of the first transient (ms)", [](const Signal& s) {
                               return OverTransients(
                                   s, [](const auto& t) { return t.front().attack * 1000.0; });
                           }};
const Measure kWorstAttack{"slowest transient attack (ms)", [](const Signal& s) {
                               return OverTransients(
                                   s, [](const auto& t) { return WorstOf(t, &Transient::attack); });
                           }};
const Measure kWorstDecay{"slowest fall of a transient by 20 dB (ms)", [](const Signal& s) {
                              return OverTransients(
                                  s, [](const auto& t) { return WorstOf(t, &Transient::decay); });
                          }};
const Measure kPairGap{"gap within pulse pairs (s)", [](const Signal& s) {
                           const auto pairs = PairPulses(Pulses(s));
                           return pairs ? pairs->gap : kNone;
                       }};
const Measure kPairJitter{"variation of the pulse period", [](const Signal& s) {
                              const auto pairs = PairPulses(Pulses(s));
                              return pairs ? pairs->periodJitter : kNone;
                          }};
// A steady level would give about 0.33, so the 0.6 asked of "vanish" demands that the sound swells
// towards its end.
const Measure kLateEnergy{"energy in the last third", [](const Signal& s) {
                              return EnergyShare(s, s.Seconds() * 2.0 / 3.0, s.Seconds());
                          }};

// Both bounds are inclusive. The measure is held by reference, so it has to be one of the
// constants above and not a temporary.
struct Expect {
    const Measure& measure;
    double lo;
    double hi;
};

// `sound` is both the name RenderSound looks up and the googletest parameter name, so it must be
// unique in the table and made of letters, digits and underscores.
struct Character {
    std::string sound;
    std::vector<Expect> expects;
};

void PrintTo(const Character& c, std::ostream* os) {
    *os << c.sound;
}

// Names may carry a variant suffix, since RenderSound compares them with VariantName. Units are
// those in the name of the measure: a knock needs 2 to 5 transients, the slowest rising within 6
// ms and falling by 20 dB within 100 ms. The 0.05 s allowed for quiet equals five 10 ms frames in
// a row.
const std::vector<Character> kCharacters = {
    {"rain_outdoor_loop",
     {{kFlatnessBroad, 0.25, 1}, {kLongestQuiet, 0, 0.05}, {kCentroid, 1000, 5000}}},
    {"rain_indoor_loop", {{kFlatnessLow, 0.3, 1}, {kLongestQuiet, 0, 0.05}, {kCentroid, 150, 900}}},
    {"knock", {{kTransientCount, 2, 5}, {kWorstAttack, 0, 6}, {kWorstDecay, 0, 100}}},
    {"ghost_shriek", {{kVoiceBand, 0.6, 1}, {kPitchRange, 3, kAny}, {kVoicedShare, 0.5, 1}}},
    {"scream_flash", {{kVoiceBand, 0.6, 1}, {kPitchRange, 3, kAny}, {kVoicedShare, 0.4, 1}}},
    {"scream_far", {{kVoiceBand, 0.6, 1}, {kPitchRange, 2, kAny}, {kVoicedShare, 0.5, 1}}},
    {"crying_loop", {{kVoiceBand, 0.5, 1}, {kPitchRange, 3, kAny}, {kVoicedShare, 0.25, 1}}},
    {"heartbeat_loop", {{kPairGap, 0.2, 0.35}, {kPairJitter, 0, 0.02}, {kLowShare, 0.8, 1}}},
    {"door_close", {{kLowShareAtStart, 0.5, 1}, {kFirstAttack, 0, 15}}},
    {"bang", {{kLowShareAtStart, 0.5, 1}, {kFirstAttack, 0, 6}}},
    {"thunder_near", {{kLowShare, 0.5, 1}, {kCentroid, 0, 1000}}},
    {"thunder_far", {{kLowShare, 0.8, 1}, {kCentroid, 0, 200}}},
    {"thunder_rolling", {{kLowShare, 0.6, 1}, {kCentroid, 0, 400}}},
    {"footstep_wood_1", {{kTransientCount, 1, 3}, {kWorstDecay, 0, 100}}},
    {"footstep_wood_2", {{kTransientCount, 1, 3}, {kWorstDecay, 0, 100}}},
    {"footstep_wet_1", {{kFlatnessBroad, 0.1, 1}, {kCentroid, 700, 4000}}},
    {"footstep_wet_2", {{kFlatnessBroad, 0.1, 1}, {kCentroid, 700, 4000}}},
    {"scare_footsteps", {{kTransientCount, 4, 6}}},
    {"vanish", {{kLateEnergy, 0.6, 1}}},
    {"ghost_rasp_loop",
     {{kVoiceBand, 0.15, 0.5},
      {kLowShare, 0.15, 0.5},
      {kCentroid, 400, 1500},
      {kLongestQuiet, 0, 0.05}}},
    {"death", {{kLowShareAtStart, 0.5, 1}, {kFirstAttack, 0, 15}, {kCentroid, 0, 800}}},
    {"eerie_call", {{kCentroid, 5000, kAny}}},
    {"menu_click", {{kTransientCount, 1, 1}, {kWorstDecay, 0, 40}}},
};

class SoundCharacter : public ::testing::TestWithParam<Character> {};

TEST_P(SoundCharacter, MeasuresAsExpected) {
    const Character& c = GetParam();
    const Signal s = Mono(fixtures::RenderSound(c.sound));
    // The sound is rendered once for its whole row, and EXPECT lets the loop go on after a miss,
    // so one run reports each measure that is off.
    for (const Expect& e : c.expects) {
        const double value = e.measure.of(s);
        // Has to stay a test for being inside the range. Asking whether the value lies outside
        // would be false for kNone and let it pass.
        EXPECT_TRUE(value >= e.lo && value <= e.hi)
            << c.sound << ": " << e.measure.name << " is " << value << ", expected " << e.lo
            << " to " << e.hi;
    }
}

INSTANTIATE_TEST_SUITE_P(Sounds, SoundCharacter, ::testing::ValuesIn(kCharacters),
                         [](const auto& info) { return info.param.sound; });

}  // namespace
}  // namespace tools::soundgen
