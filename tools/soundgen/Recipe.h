#pragma once
// The recipe model: what a file in content/sounds says, checked and ready to render.
// RecipeReader builds it from JSON and Renderer plays it. Random choices stay here as ranges
// and are drawn when an instance starts, so one layer played at many times (rain drops,
// footsteps, knocks) differs a little every time, the way real sounds do.

#include <cstdint>
#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace tools::soundgen {

// A number fixed when an instance starts: a constant (lo == hi) or a draw from [lo, hi],
// uniform or uniform in the logarithm (for frequencies, where octaves matter).
struct Value {
    double lo = 0.0;
    double hi = 0.0;
    bool logScale = false;

    static Value Constant(double v) { return {v, v, false}; }
};

enum class Curve { Linear, Exponential };

struct Breakpoint {
    double time = 0.0;
    Value value;
};

// A periodic (vibrato) or smooth random (wander) movement around a parameter, as a fraction
// of its value.
struct Modulation {
    Value rate;
    Value depth;
};

// A parameter that may move during an instance: a Value, or breakpoints in seconds from the
// instance's start, either one optionally with vibrato and wander on top.
struct ParamSpec {
    Value value;
    std::vector<Breakpoint> points;
    Curve curve = Curve::Linear;
    std::optional<Modulation> vibrato;
    std::optional<Modulation> wander;

    static ParamSpec Constant(double v) {
        ParamSpec p;
        p.value = Value::Constant(v);
        return p;
    }
};

// Generators.
enum class NoiseColor { White, Pink, Brown };
enum class Waveform { Sine, Triangle, Saw, Square };

struct NoiseSpec {
    NoiseColor color = NoiseColor::White;
};
struct OscillatorSpec {
    Waveform waveform = Waveform::Sine;
    ParamSpec freq;
    ParamSpec pulseWidth = ParamSpec::Constant(0.5);
    Value phase;
};
struct FmSpec {
    ParamSpec freq;
    Value ratio = Value::Constant(1.0);
    ParamSpec index;
};
// Clicks at a rate, or one click at the start (single).
struct ClickSpec {
    bool single = false;
    ParamSpec rate;
    Value jitter;
    Value accent;
    Value width;
};
using SourceSpec = std::variant<NoiseSpec, OscillatorSpec, FmSpec, ClickSpec>;

// Filters.
enum class BiquadType { Lowpass, Highpass, Bandpass, Notch, Peak, LowShelf, HighShelf };

struct BiquadSpec {
    BiquadType type = BiquadType::Lowpass;
    ParamSpec cutoff;
    ParamSpec q = ParamSpec::Constant(0.707);
    Value gainDb;
};
struct FormantBand {
    ParamSpec freq;
    ParamSpec q;
    Value gainDb;
};
// Parallel band-passes, for voices and other resonant bodies fed by a continuous source.
struct FormantSpec {
    std::vector<FormantBand> bands;
};
struct Mode {
    Value freq;
    Value decay;
    Value gainDb;
};
// Ringing modes of a struck body (wood, iron, glass), for clicks and short bursts.
struct ModeSpec {
    std::vector<Mode> modes;
};
using FilterSpec = std::variant<BiquadSpec, FormantSpec, ModeSpec>;

// Envelopes.
struct AdsrSpec {
    Value attack, decay, sustain, release;
};
struct DecaySpec {
    Value attack;
    Value t60;
};
struct PointsSpec {
    std::vector<Breakpoint> points;
    Curve curve = Curve::Linear;
};
using EnvelopeSpec = std::variant<AdsrSpec, DecaySpec, PointsSpec>;

// Effects.
// Random jumps between levels; drift glides between them.
enum class TremoloShape { Sine, Square, Random, Drift };

struct ReverbSpec {
    Value size, damping, mix, predelay, width;
};
struct SaturateSpec {
    Value drive, mix;
};
struct TremoloSpec {
    ParamSpec rate;
    Value depth;
    TremoloShape shape = TremoloShape::Sine;
};
struct DelaySpec {
    Value time, feedback, damping, mix;
};
struct ReverseSpec {};
using EffectSpec = std::variant<ReverbSpec, SaturateSpec, TremoloSpec, DelaySpec, ReverseSpec>;

// Where an instance of a layer starts in its parent, and how much quieter or louder it is.
struct Placement {
    Value time;
    double gainDb = 0.0;
};

enum class LayerKind { Voice, Group, Grains };

struct LayerSpec {
    LayerKind kind = LayerKind::Group;
    SourceSpec source;                // Voice
    std::vector<LayerSpec> children;  // Group: its layers; Grains: the one grain layer
    ParamSpec grainRate;              // Grains, in grains per second
    std::vector<Placement> placements;
    std::optional<Value> length;
    ParamSpec gainDb = ParamSpec::Constant(0.0);
    ParamSpec pan = ParamSpec::Constant(0.0);
    std::vector<FilterSpec> filters;
    std::optional<EnvelopeSpec> envelope;
    std::vector<EffectSpec> effects;
};

enum class CrossfadeCurve { EqualPower, Linear };

struct LoopSpec {
    double crossfade = 0.0;
    CrossfadeCurve curve = CrossfadeCurve::EqualPower;
};

struct Recipe {
    std::string file;  // As given, for messages
    std::string name;  // The sound's name: the recipe file's stem
    double length = 0.0;
    int channels = 1;
    uint64_t seed = 1;
    double peakDb = -1.0;
    std::optional<LoopSpec> loop;
    int variants = 1;
    LayerSpec mix;
};

}  // namespace tools::soundgen
