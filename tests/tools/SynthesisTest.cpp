// The building blocks of the recipe language, each shown by a small fixture recipe: where
// generators, filters and sweeps put their energy; envelopes, events, panning, reversal,
// ringing effects, loops and the normaliser; variants and seeds.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <ostream>
#include <set>
#include <string>

#include "tests/tools/RecipeFixtures.h"
#include "tests/tools/SoundMeasures.h"
#include "tools/soundgen/RecipeError.h"

namespace tools::soundgen {
namespace {

using fixtures::Fixture;
using fixtures::RenderFixture;
using namespace measure;

// A one-layer mono recipe of the given length around one layer.
std::string OneLayer(const std::string& layer, double length = 1.0) {
    // std::to_string writes a plain decimal such as 1.000000, which JSON accepts as a number. The
    // layer text is pasted in as it is, so it must be a complete JSON object.
    return R"({"length": )" + std::to_string(length) + R"(, "layers": [)" + layer + "]}";
}

// One row of the table below: a layer to render, a band and stretch of time to measure, and the
// limits its energy share must keep to.
struct BandCase {
    const char* what;
    std::string layer;
    double fmin, fmax;  // The band
    double t0, t1;      // The stretch of time looked at
    double lo, hi;      // Its share of that stretch's energy
};

// GoogleTest finds this by argument-dependent lookup and prints the description when a case fails,
// in place of the raw bytes of the struct.
void PrintTo(const BandCase& c, std::ostream* os) {
    *os << c.what;
}

// Each layer is rendered for one second, so times run from 0 to 1. The limits leave room around
// the value theory gives. A saw's harmonics have power 1/n², which sums to about 1.645, so the
// second holds 0.25 / 1.645 = 0.15, inside 0.1 to 0.2. Pink noise spreads evenly over the roughly
// ten octaves from 20 Hz to 20 kHz, so one octave holds about 0.1. The envelope cases come in
// pairs, looking at the start and the end of the same sweep.
const BandCase kBands[] = {
    {"lowpass removes the highs",
     R"({"source": {"type": "noise"}, "filters": [{"type": "lowpass", "cutoff": 500}]})", 2000,
     20000, 0, 1, 0, 0.01},
    {"highpass removes the lows",
     R"({"source": {"type": "noise"}, "filters": [{"type": "highpass", "cutoff": 4000}]})", 20,
     2000, 0, 1, 0, 0.01},
    {"bandpass keeps its band",
     R"({"source": {"type": "noise"}, "filters": [{"type": "bandpass", "cutoff": 1000, "q": 4}]})",
     800, 1250, 0, 1, 0.6, 1},
    {"a cutoff envelope opens the filter: closed at the start",
     R"({"source": {"type": "noise"}, "filters": [{"type": "lowpass", "cutoff": {"points": [[0, 200], [1, 8000]], "curve": "exp"}}]})",
     2000, 20000, 0, 0.2, 0, 0.02},
    {"a cutoff envelope opens the filter: open at the end",
     R"({"source": {"type": "noise"}, "filters": [{"type": "lowpass", "cutoff": {"points": [[0, 200], [1, 8000]], "curve": "exp"}}]})",
     2000, 20000, 0.8, 1, 0.3, 1},
    {"a pitch envelope sweeps the oscillator: low at the start",
     R"({"source": {"type": "sine", "freq": {"points": [[0, 200], [1, 2000]], "curve": "exp"}}})",
     150, 300, 0, 0.15, 0.9, 1},
    {"a pitch envelope sweeps the oscillator: high at the end",
     R"({"source": {"type": "sine", "freq": {"points": [[0, 200], [1, 2000]], "curve": "exp"}}})",
     1500, 2500, 0.9, 1, 0.9, 1},
    {"a saw has a full series: the second harmonic carries a quarter of the first's power",
     R"({"source": {"type": "saw", "freq": 441}})", 800, 960, 0, 1, 0.1, 0.2},
    {"a square has no even harmonics", R"({"source": {"type": "square", "freq": 441}})", 800, 960,
     0, 1, 0, 0.001},
    {"a triangle is nearly all fundamental", R"({"source": {"type": "triangle", "freq": 441}})",
     400, 480, 0, 1, 0.98, 1},
    {"FM puts energy into sidebands",
     R"({"source": {"type": "fm", "freq": 1000, "ratio": 1, "index": 2}})", 1900, 2100, 0, 1, 0.3,
     0.9},
    {"FM with index 0 is a sine",
     R"({"source": {"type": "fm", "freq": 1000, "ratio": 1, "index": 0}})", 950, 1050, 0, 1, 0.99,
     1},
    {"pink noise has as much energy in each octave",
     R"({"source": {"type": "noise", "color": "pink"}})", 1000, 2000, 0, 1, 0.06, 0.14},
    {"brown noise sits low", R"({"source": {"type": "noise", "color": "brown"}})", 20, 300, 0, 1,
     0.7, 1},
    {"a struck mode rings at its pitch",
     R"({"source": {"type": "impulse"}, "filters": [{"type": "modes", "modes": [{"freq": 1000, "decay": 0.5}]}]})",
     950, 1050, 0, 1, 0.95, 1},
    {"formants shape noise into their bands",
     R"({"source": {"type": "noise"}, "filters": [{"type": "formants", "bands": [{"freq": 700, "q": 8}, {"freq": 2400, "q": 8}]}]})",
     600, 2800, 0, 1, 0.7, 1},
    {"a click train has the pitch of its rate",
     R"({"source": {"type": "clicks", "rate": 200}, "filters": [{"type": "lowpass", "cutoff": 300}]})",
     180, 220, 0, 1, 0.6, 1},
};

class Band : public ::testing::TestWithParam<BandCase> {};

TEST_P(Band, EnergyLiesWhereTheRecipeSays) {
    const BandCase& c = GetParam();
    const Signal s = Mono(RenderFixture(OneLayer(c.layer)));
    const double share = BandShare(s, c.fmin, c.fmax, c.t0, c.t1);
    EXPECT_GE(share, c.lo);
    EXPECT_LE(share, c.hi);
}

INSTANTIATE_TEST_SUITE_P(Synthesis, Band, ::testing::ValuesIn(kBands));

// Root mean square of the samples from t0 up to but not including t1, in seconds. The stretch must
// hold at least one sample, since the sum is divided by its length, and t1 must not pass the end
// of the signal, since samples are indexed directly.
double RmsBetween(const Signal& s, double t0, double t1) {
    double sum = 0.0;
    const auto from = static_cast<std::size_t>(t0 * kSampleRate);
    const auto to = static_cast<std::size_t>(t1 * kSampleRate);
    for (std::size_t i = from; i < to; ++i) sum += s.x[i] * s.x[i];
    return std::sqrt(sum / static_cast<double>(to - from));
}

TEST(Envelopes, DecayFallsBy60DbOverItsT60) {
    const Signal s = Mono(RenderFixture(OneLayer(
        R"({"source": {"type": "sine", "freq": 1000}, "envelope": {"type": "decay", "attack": 0, "t60": 0.5}})")));
    // The level falls 120 dB a second. This window averages around 5 ms and the next around 250
    // ms, so the expected drop is 0.245 × 120 = 29.4 dB, within the tolerance around 30.
    const double start = RmsBetween(s, 0.0, 0.01);
    EXPECT_NEAR(20.0 * std::log10(RmsBetween(s, 0.245, 0.255) / start), -30.0, 1.5);
    // A plain exponential would still be around a thousandth of the start here, so the limit of
    // 1e-4 also demands that the sound stops once its T60 is over.
    EXPECT_LT(RmsBetween(s, 0.51, 0.6), start * 1e-4);
}

TEST(Envelopes, AdsrHoldsItsSustainThenReleasesByTheLayersEnd) {
    const Signal s = Mono(RenderFixture(OneLayer(
        R"({"source": {"type": "sine", "freq": 1000}, "length": 0.8,
            "envelope": {"type": "adsr", "attack": 0.05, "decay": 0.1, "sustain": 0.5, "release": 0.2}})")));
    // Levels are compared with the render's own peak, because normalising scales the whole sound
    // and only ratios survive it.
    const double peak = *std::max_element(s.x.begin(), s.x.end());
    // Attack and decay are over at 0.15 s and the release begins at 0.8 - 0.2 = 0.6 s, so this
    // window sees only the sustain. The factor √2 turns a sine's RMS into its amplitude.
    EXPECT_NEAR(RmsBetween(s, 0.3, 0.5) * std::sqrt(2.0) / peak, 0.5, 0.01);
    EXPECT_LT(RmsBetween(s, 0.78, 0.8), peak * 0.01);
    EXPECT_LT(RmsBetween(s, 0.81, 1.0), 1e-4);
}

TEST(Events, StartWhereAtAndRepeatPlaceThem) {
    const Recipe recipe = Fixture(R"({"length": 2, "layers": [
        {"source": {"type": "impulse"}, "filters": [{"type": "modes", "modes": [{"freq": 800, "decay": 0.03}]}],
         "length": 0.1, "at": [0.1, 0.35]},
        {"source": {"type": "impulse"}, "filters": [{"type": "modes", "modes": [{"freq": 800, "decay": 0.03}]}],
         "length": 0.1, "repeat": {"count": 3, "every": 0.4, "from": 0.8, "gain_step_db": -3}}]})");
    // The first layer gives 0.1 and 0.35, the second 0.8 + 0.4 n for n = 0 to 2. The two are
    // compared as one list in order of time, and the repeats must be found although each is 3 dB
    // quieter than the one before.
    const auto found = Transients(Mono(RenderVariant(recipe, 1)));
    const double expected[] = {0.1, 0.35, 0.8, 1.2, 1.6};
    // This has to stop the test on a mismatch, because the loop indexes expected by the number of
    // transients found.
    ASSERT_EQ(found.size(), std::size(expected));
    for (std::size_t i = 0; i < found.size(); ++i) EXPECT_NEAR(found[i].time, expected[i], 0.004);
}

TEST(Events, GrainsFollowTheirRateEnvelope) {
    // Two points share the time 0.5, so the rate jumps from 0 to 300 there with no ramp.
    const Signal s = Mono(RenderFixture(OneLayer(
        R"({"grains": {"rate": {"points": [[0, 0], [0.5, 0], [0.5, 300], [1, 300]]},
             "layer": {"source": {"type": "noise"}, "envelope": {"type": "decay", "t60": 0.005}}}})")));
    // With a rate of 0 no grain may start, so the first half must be exactly zero and not just
    // quiet. The window ends 10 ms before the jump.
    EXPECT_EQ(RmsBetween(s, 0.0, 0.49), 0.0);
    EXPECT_GT(RmsBetween(s, 0.5, 1.0), 0.05);
}

TEST(Stereo, PanPutsAVoiceOnOneSide) {
    const Audio audio = RenderFixture(R"({"length": 0.5, "stereo": true, "layers": [
        {"source": {"type": "sine", "freq": 500}, "pan": -1}]})");
    ASSERT_EQ(audio.channels, 2);
    int left = 0, right = 0;
    for (std::size_t i = 0; i < audio.Frames(); ++i) {
        // Widening to int lets the magnitude of -32768 be represented, and gives std::max two
        // arguments of the same type.
        left = std::max(left, std::abs(int{audio.samples[2 * i]}));
        right = std::max(right, std::abs(int{audio.samples[2 * i + 1]}));
    }
    EXPECT_GT(left, 29000);
    // One step of the 16-bit scale is allowed for rounding on the silent side.
    EXPECT_LE(right, 1);
}

TEST(Effects, ReverseMovesADecayToTheEnd) {
    const Signal s = Mono(RenderFixture(OneLayer(
        R"({"source": {"type": "noise"}, "envelope": {"type": "decay", "t60": 0.3}, "length": 1,
            "effects": [{"type": "reverse"}]})")));
    // Unreversed, the decay would have fallen 60 dB by 0.3 s and left almost nothing in this
    // window. Reversed within its 1 s layer, its loud part ends at 1 s.
    EXPECT_GT(EnergyShare(s, 0.7, 1.0), 0.95);
}

TEST(Effects, EchoesRingOnPastTheirLayersLength) {
    const Signal s = Mono(RenderFixture(OneLayer(
        R"({"source": {"type": "impulse"}, "filters": [{"type": "modes", "modes": [{"freq": 1000, "decay": 0.02}]}],
            "length": 0.05, "effects": [{"type": "delay", "time": 0.3, "feedback": 0, "mix": 1}]})")));
    // With no feedback there is a single echo, so exactly two transients are expected: the direct
    // sound, which stays even at a mix of 1, and its repeat. The echo comes long after the layer's
    // 0.05 s are over.
    const auto found = Transients(s);
    ASSERT_EQ(found.size(), 2u);
    EXPECT_NEAR(found[1].time, 0.3, 0.004);
}

TEST(Effects, ReverbLeavesATail) {
    const Signal s = Mono(RenderFixture(OneLayer(
        R"({"source": {"type": "noise"}, "length": 0.1, "effects": [{"type": "reverb", "size": 0.7, "mix": 0.5}]})")));
    // The window starts 0.2 s after the layer has ended, so whatever is heard there comes from the
    // reverb. It must lie no more than 40 dB below the direct part.
    EXPECT_GT(RmsBetween(s, 0.3, 0.4), RmsBetween(s, 0.0, 0.1) * 0.01);
}

TEST(Loops, CrossfadeJoinsASoundThatDoesNotRepeatByItself) {
    // 441.7 Hz does not fit a whole number of cycles into a second: cut as it is, the loop
    // would jump. Starting at the peak makes the one-shot's jump as large as it can be.
    const std::string sine = R"({"source": {"type": "sine", "freq": 441.7, "phase": 0.25}})";
    const Signal looped = Mono(
        RenderFixture(R"({"length": 1, "loop": {"crossfade": 0.1}, "layers": [)" + sine + "]}"));
    const Signal once = Mono(RenderFixture(OneLayer(sine)));
    EXPECT_LT(LoopJoinStep(looped), 1.5);
    // The one-shot ends 0.7 of a cycle past its starting phase, near sin(0.95 × 2π) = -0.31, and
    // jumps back to 1. That is about 1.31 of the amplitude, while neighbouring samples differ by
    // at most 0.063, some 21 times less.
    EXPECT_GT(LoopJoinStep(once), 20.0);
    EXPECT_LT(LoopJoinLevelChange(looped), 0.2);
}

TEST(Loops, LinearCrossfadeKeepsARepeatingSoundsLevel) {
    // Identical material either side of the join: an equal-power fade would swell it by 3 dB.
    const Signal s =
        Mono(RenderFixture(R"({"length": 1, "loop": {"crossfade": 0.2, "curve": "linear"},
        "layers": [{"source": {"type": "sine", "freq": 441}}]})"));
    // At 441 Hz a cycle is exactly 100 samples, so the sound repeats every second. The first
    // stretch is as long as the crossfade and is compared with the middle of the sound.
    EXPECT_NEAR(RmsBetween(s, 0.0, 0.2) / RmsBetween(s, 0.4, 0.6), 1.0, 0.01);
}

TEST(Normaliser, BringsEverySoundToItsPeak) {
    // The layer gains span 70 dB, so the peak can match in all six combinations only if the
    // normaliser both raises and lowers the level.
    for (const char* gain : {"-40", "0", "30"}) {
        for (const char* peak : {"-1", "-6"}) {
            const Audio audio = RenderFixture(
                std::string(R"({"length": 0.5, "peak_db": )") + peak +
                R"(, "layers": [{"source": {"type": "noise"}, "gain_db": )" + gain + "}]}");
            // A tolerance of 0.01 dB is about 0.1 percent, well above one 16-bit step at these
            // peaks.
            EXPECT_NEAR(20.0 * std::log10(Peak(audio)), std::stod(peak), 0.01)
                << gain << " " << peak;
        }
    }
}

TEST(Normaliser, RefusesARecipeThatRendersSilence) {
    // The only layer starts at 2 s in a recipe 1 s long, so nothing falls inside the render.
    const Recipe recipe = Fixture(OneLayer(R"({"source": {"type": "noise"}, "at": 2})"));
    try {
        RenderVariant(recipe, 1);
        // FAIL returns from the test when nothing was thrown. An exception of another type passes
        // the handler below and GoogleTest reports it as a failure.
        FAIL() << "a silent recipe rendered";
    } catch (const RecipeError& e) {
        EXPECT_NE(std::string(e.what()).find("renders silence"), std::string::npos);
    }
}

TEST(Seeds, VariantsDifferAndAreNamedForTheGame) {
    const Recipe recipe = Fixture(R"({"length": 0.3, "variants": 3, "layers": [
        {"source": {"type": "sine", "freq": {"random": [200, 2000]}}}]})");
    std::set<std::vector<int16_t>> renders;
    // The set compares whole sample vectors, so it reaches three entries only when no two variants
    // are identical.
    for (int v = 1; v <= 3; ++v) renders.insert(RenderVariant(recipe, v).samples);
    EXPECT_EQ(renders.size(), 3u);
    EXPECT_EQ(VariantName(recipe, 2), "fixture_2");
    // A recipe with a single variant keeps its bare name, without a number.
    EXPECT_EQ(VariantName(Fixture(OneLayer(R"({"source": {"type": "noise"}})")), 1), "fixture");
}

TEST(Seeds, TheSeedChangesTheRandomDraws) {
    // Both recipes share this tail, which continues an object already opened, so the seed is their
    // only difference.
    const std::string layers = R"(, "layers": [{"source": {"type": "noise"}}]})";
    const Audio a = RenderFixture(R"({"length": 0.2, "seed": 1)" + layers);
    const Audio b = RenderFixture(R"({"length": 0.2, "seed": 2)" + layers);
    EXPECT_NE(a.samples, b.samples);
}

}  // namespace
}  // namespace tools::soundgen
