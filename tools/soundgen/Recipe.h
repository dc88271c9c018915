#pragma once
// The recipe model: what a file in content/sounds says, checked and ready to render.
// RecipeReader builds it from JSON and Renderer plays it; each ...Def type is one thing a
// recipe defines. Random choices stay here as ranges and are drawn when an instance starts, so
// one layer played at many times (rain drops, footsteps, knocks) differs a little every time,
// the way real sounds do.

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
struct ParamDef {
    Value value;
    std::vector<Breakpoint> points;
    Curve curve = Curve::Linear;
    std::optional<Modulation> vibrato;
    std::optional<Modulation> wander;

    static ParamDef Constant(double v) {
        ParamDef p;
        p.value = Value::Constant(v);
        return p;
    }
};

// Generators.
enum class NoiseColor { White, Pink, Brown };
enum class Waveform { Sine, Triangle, Saw, Square };

struct NoiseDef {
    NoiseColor color = NoiseColor::White;
};
struct OscillatorDef {
    Waveform waveform = Waveform::Sine;
    ParamDef freq;
    ParamDef pulseWidth = ParamDef::Constant(0.5);
    Value phase;
};
struct FmDef {
    ParamDef freq;
    Value ratio = Value::Constant(1.0);
    ParamDef index;
};
// Clicks at a rate, or one click at the start (single).
struct ClickDef {
    bool single = false;
    ParamDef rate;
    Value jitter;
    Value accent;
    Value width;
};
using SourceDef = std::variant<NoiseDef, OscillatorDef, FmDef, ClickDef>;

// Filters.
enum class BiquadType { Lowpass, Highpass, Bandpass, Notch, Peak, LowShelf, HighShelf };

struct BiquadDef {
    BiquadType type = BiquadType::Lowpass;
    ParamDef cutoff;
    ParamDef q = ParamDef::Constant(0.707);
    Value gainDb;
};
struct FormantBand {
    ParamDef freq;
    ParamDef q;
    Value gainDb;
};
// Parallel band-passes, for voices and other resonant bodies fed by a continuous source.
struct FormantDef {
    std::vector<FormantBand> bands;
};
struct Mode {
    Value freq;
    Value decay;
    Value gainDb;
};
// Ringing modes of a struck body (wood, iron, glass), for clicks and short bursts.
struct ModeDef {
    std::vector<Mode> modes;
};
using FilterDef = std::variant<BiquadDef, FormantDef, ModeDef>;

// Envelopes.
struct AdsrDef {
    Value attack, decay, sustain, release;
};
struct DecayDef {
    Value attack;
    Value t60;
};
struct PointsDef {
    std::vector<Breakpoint> points;
    Curve curve = Curve::Linear;
};
using EnvelopeDef = std::variant<AdsrDef, DecayDef, PointsDef>;

// Effects.
// Random jumps between levels; drift glides between them.
enum class TremoloShape { Sine, Square, Random, Drift };

struct ReverbDef {
    Value size, damping, mix, predelay, width;
};
struct SaturateDef {
    Value drive, mix;
};
struct TremoloDef {
    ParamDef rate;
    Value depth;
    TremoloShape shape = TremoloShape::Sine;
};
struct DelayDef {
    Value time, feedback, damping, mix;
};
struct ReverseDef {};
using EffectDef = std::variant<ReverbDef, SaturateDef, TremoloDef, DelayDef, ReverseDef>;

// Where an instance of a layer starts in its parent, and how much quieter or louder it is.
struct Placement {
    Value time;
    double gainDb = 0.0;
};

enum class LayerKind { Voice, Group, Grains };

struct LayerDef {
    LayerKind kind = LayerKind::Group;
    SourceDef source;                // Voice
    std::vector<LayerDef> children;  // Group: its layers; Grains: the one grain layer
    ParamDef grainRate;              // Grains, in grains per second
    std::vector<Placement> placements;
    std::optional<Value> length;
    ParamDef gainDb = ParamDef::Constant(0.0);
    ParamDef pan = ParamDef::Constant(0.0);
    std::vector<FilterDef> filters;
    std::optional<EnvelopeDef> envelope;
    std::vector<EffectDef> effects;
};

enum class CrossfadeCurve { EqualPower, Linear };

struct LoopDef {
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
    std::optional<LoopDef> loop;
    int variants = 1;
    LayerDef mix;
};

}  // namespace tools::soundgen
