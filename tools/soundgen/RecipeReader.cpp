// Sections:
//   Ranges          what each kind of field may hold
//   Reader basics   paths, failing, objects, numbers, choices
//   Values          numbers, random ranges, moving parameters, breakpoints
//   Sources         noise, oscillators, FM, clicks
//   Filters         biquads, formants, modes
//   Envelopes       ADSR, decay, breakpoints
//   Effects         reverb, saturation, tremolo, delay, reverse
//   Layers          timing, kinds, grains
//   Recipe          the top level, the file

#include "tools/soundgen/RecipeReader.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <initializer_list>
#include <nlohmann/json.hpp>
#include <optional>
#include <sstream>
#include <utility>

#include "tools/soundgen/RecipeError.h"

namespace tools::soundgen {
namespace {

using nlohmann::json;

// ---------------------------------------------------------------------------------- Ranges

struct Range {
    // Both ends are allowed values: Number accepts anything from min to max inclusive, and
    // RangeText quotes the same two figures when it tells the writer what to use.
    double min;
    double max;
    // Empty for plain ratios and fractions, in which case RangeText leaves out the unit and the
    // space before it.
    const char* unit;
};

// Zero is allowed because starts, breakpoint times and jitter may all be zero. Times computed by
// ReadRepeat are built from checked numbers rather than read against this range themselves.
constexpr Range kTime{0.0, 60.0, "seconds"};
// The lower end is above zero because this range also serves spacings and crossfades: a layer's
// length, the "every" of a repeat and the loop crossfade must each last at least a millisecond.
constexpr Range kLength{0.001, 60.0, "seconds"};
constexpr Range kFade{0.0, 30.0, "seconds"};
constexpr Range kFrequency{1.0, 20000.0, "Hz"};
// Shared by biquad cutoffs, formant band centres and mode pitches, so changing it moves the limit
// for all three.
constexpr Range kCutoff{10.0, 20000.0, "Hz"};
constexpr Range kQ{0.1, 100.0, ""};
constexpr Range kGainDb{-96.0, 48.0, "dB"};
constexpr Range kPan{-1.0, 1.0, ""};
// Used wherever a setting is a share of something: mix, depth, sustain, jitter, phase, and also
// the levels of a "points" envelope, which therefore cannot rise above 1.
constexpr Range kFraction{0.0, 1.0, ""};
constexpr Range kPulseWidth{0.01, 0.99, ""};
constexpr Range kRatio{0.01, 32.0, ""};
constexpr Range kIndex{0.0, 100.0, ""};
constexpr Range kClickRate{0.0, 5000.0, "clicks per second"};
constexpr Range kClickWidth{0.0, 0.05, "seconds"};
constexpr Range kDecay{0.001, 30.0, "seconds"};
constexpr Range kT60{0.001, 60.0, "seconds"};
constexpr Range kPredelay{0.0, 0.5, "seconds"};
constexpr Range kDrive{1.0, 100.0, ""};
constexpr Range kTremoloRate{0.0, 500.0, "Hz"};
constexpr Range kDelayTime{0.001, 2.0, "seconds"};
// Stops short of 1, since a delay that feeds back its whole signal never dies away.
constexpr Range kFeedback{0.0, 0.95, ""};
constexpr Range kGrainRate{0.0, 5000.0, "grains per second"};
constexpr Range kModulationRate{0.0, 200.0, "Hz"};
constexpr Range kRecipeLength{0.01, 60.0, "seconds"};
// Keeps the loudest sample below 0.99 of full scale whatever the recipe asks.
constexpr Range kPeakDb{-40.0, -0.5, "dB"};
constexpr Range kGainStepDb{-24.0, 24.0, "dB"};

// --------------------------------------------------------------------------- Reader basics

struct Node {
    // A reference into the parsed document, not a copy, so a Node must not outlive the json root
    // that ParseRecipe holds. The path next to it is owned and exists only for error messages.
    const json& value;
    std::string path;
};

// The recipe's root has an empty path, so its fields come out as "length" rather than ".length".
// Deeper down, "loop" and "crossfade" give "loop.crossfade".
std::string Join(const std::string& path, std::string_view key) {
    return path.empty() ? std::string(key) : path + "." + std::string(key);
}

std::string Index(const std::string& path, std::size_t i) {
    return fmt::format("{}[{}]", path, i);
}

// Quotes the offending JSON in a message without flooding it: text of up to 40 characters stays
// whole, and longer text keeps its first 37 plus three dots, which is 40 again.
std::string Describe(const json& v) {
    std::string text = v.dump();
    if (text.size() > 40) text = text.substr(0, 37) + "...";
    return text;
}

// Testing the first character of the unit tells an empty one from a real one, so kPulseWidth reads
// "from 0.01 to 0.99" while kFrequency ends in a space and "Hz".
std::string RangeText(const Range& r) {
    return fmt::format("from {} to {}{}{}", r.min, r.max, *r.unit ? " " : "", r.unit);
}

// Turns the JSON tree into recipe structures by recursive descent: each Read method takes a Node,
// checks it and returns a finished value, or throws through Fail at the first problem, so no
// half-read recipe gets out. The only state is the file name for messages, which is why the
// methods can all be const. The checks come in a fixed order, usually object, type, field names
// and then values, so that the message describes the outermost mistake first.
class Reader {
  public:
    explicit Reader(std::string file) : file_(std::move(file)) {}

    Recipe ReadRecipe(const json& root, const std::string& name) const;

  private:
    // Marked noreturn because callers depend on it: Choice, ReadSource and others end on this call
    // without a return value, and Required dereferences its field right after it.
    [[noreturn]] void Fail(const std::string& path, const std::string& problem,
                           const std::string& fix) const {
        throw RecipeError(file_, path, problem, fix);
    }

    // Readers that look up "type" first call this before TypeName. Otherwise a number in place of
    // a filter would be reported as a missing "type" field instead of as the wrong kind of value.
    void RequireObject(const Node& n) const {
        if (!n.value.is_object()) {
            Fail(n.path, fmt::format("expected an object {{...}}, found {}", Describe(n.value)),
                 "write this field as a JSON object");
        }
    }

    // Refuses any field that is not listed, so a misspelt optional field such as "jiter" is an
    // error rather than a silent fall back to the default. A new field has to be added to the list
    // of its reader before it can be used.
    void CheckObject(const Node& n, std::initializer_list<const char*> allowed) const {
        RequireObject(n);
        for (const auto& item : n.value.items()) {
            // A name the lambda can capture; clang 14 does not capture structured bindings.
            const std::string& key = item.key();
            // The key is a std::string, so this compares the text and not the pointers.
            const bool known = std::any_of(allowed.begin(), allowed.end(),
                                           [&](const char* a) { return key == a; });
            if (!known) {
                std::string list;
                for (const char* a : allowed) list += (list.empty() ? "" : ", ") + std::string(a);
                Fail(Join(n.path, key), "unknown field",
                     fmt::format("remove it or use one of the fields known here: {}", list));
            }
        }
    }

    // Tells absent from present, nothing more. A field written as null counts as present and then
    // fails the type check of whoever reads it. On a value that is not an object the lookup finds
    // nothing.
    static std::optional<Node> Optional(const Node& n, const char* key) {
        const auto it = n.value.find(key);
        if (it == n.value.end()) return std::nullopt;
        return Node{*it, Join(n.path, key)};
    }

    // The path in the message names the missing field itself, although it is not in the document.
    // The text in what becomes the suggested fix, so callers phrase it as a description of what to
    // write.
    Node Required(const Node& n, const char* key, const char* what) const {
        auto field = Optional(n, key);
        if (!field)
            Fail(Join(n.path, key), "missing field", fmt::format("add \"{}\": {}", key, what));
        return *field;
    }

    // Whole numbers and decimals both pass; strings and booleans do not, so "440" in quotes is
    // refused.
    double Number(const Node& n, const Range& r) const {
        if (!n.value.is_number()) {
            Fail(n.path, fmt::format("expected a number, found {}", Describe(n.value)),
                 fmt::format("write a number {}", RangeText(r)));
        }
        const double v = n.value.get<double>();
        // Written as a negated test so that a NaN, for which both comparisons are false, is
        // rejected too.
        if (!(v >= r.min && v <= r.max)) {
            Fail(n.path, fmt::format("{} is out of range", v),
                 fmt::format("use a value {}", RangeText(r)));
        }
        return v;
    }

    // Only JSON integers pass: 3 is accepted, 3.0 is refused because it is stored as a
    // floating-point number.
    int64_t Whole(const Node& n, int64_t min, int64_t max) const {
        if (!n.value.is_number_integer()) {
            Fail(n.path, fmt::format("expected a whole number, found {}", Describe(n.value)),
                 fmt::format("write a whole number from {} to {}", min, max));
        }
        // An unsigned value too big for int64_t turns negative here, 2^63 becoming -2^63. The
        // range test below still catches it because the callers pass a minimum of 0 or 1; a
        // negative minimum would weaken that.
        const auto v = n.value.get<int64_t>();
        if (v < min || v > max) {
            Fail(n.path, fmt::format("{} is out of range", v),
                 fmt::format("use a whole number from {} to {}", min, max));
        }
        return v;
    }

    bool Flag(const Node& n) const {
        if (!n.value.is_boolean()) {
            Fail(n.path, fmt::format("expected true or false, found {}", Describe(n.value)),
                 "write true or false");
        }
        return n.value.get<bool>();
    }

    // Maps an exact, case-sensitive name to its value. E is spelled out by the caller, which also
    // lets ReadRandom map two names to a bool.
    template <class E>
    E Choice(const Node& n, std::initializer_list<std::pair<const char*, E>> options,
             const char* what) const {
        // Built before any check because both failures below quote it, in the order in which the
        // caller lists the options.
        std::string list;
        for (const auto& o : options) list += (list.empty() ? "" : ", ") + std::string(o.first);
        if (n.value.is_string()) {
            const auto& text = n.value.get_ref<const std::string&>();
            for (const auto& o : options) {
                if (text == o.first) return o.second;
            }
            Fail(n.path, fmt::format("unknown {} \"{}\"", what, text),
                 fmt::format("use one of: {}", list));
        }
        Fail(n.path, fmt::format("expected the name of a {}, found {}", what, Describe(n.value)),
             fmt::format("use one of: {}", list));
    }

    // Checks only that the name is a string. Whether it is a known one is settled by the caller,
    // whose chain of comparisons ends in a Fail on the "type" path.
    std::string TypeName(const Node& n, const char* what) const {
        const Node type = Required(n, "type", what);
        if (!type.value.is_string()) {
            Fail(type.path, fmt::format("expected a name, found {}", Describe(type.value)),
                 fmt::format("write \"type\": {}", what));
        }
        return type.value.get<std::string>();
    }

    // Never returns an empty vector: an empty array is refused just like a value that is not a
    // list. ReadParam and ReadGrains build on this when they take an empty vector to mean that the
    // field was not given.
    template <class T, class ReadOne>
    std::vector<T> List(const Node& n, const char* what, ReadOne readOne) const {
        if (!n.value.is_array() || n.value.empty()) {
            Fail(n.path, fmt::format("expected a list of {}, found {}", what, Describe(n.value)),
                 fmt::format("write a non-empty list [ ... ] of {}", what));
        }
        std::vector<T> items;
        for (std::size_t i = 0; i < n.value.size(); ++i) {
            // The Node is a temporary that lives for this call only, so readOne must not keep a
            // reference to it. Its path carries the index, as in "layers[2]", so errors inside the
            // item point to it.
            items.push_back(readOne(Node{n.value[i], Index(n.path, i)}));
        }
        return items;
    }

    // ------------------------------------------------------------------------------ Values

    Value ReadValue(const Node& n, const Range& r) const {
        // A plain number becomes a constant; the only other form is an object with "random".
        // Moving forms such as "points" are refused here, which is what separates a Value from a
        // ParamDef.
        if (n.value.is_number()) return Value::Constant(Number(n, r));
        if (!n.value.is_object() || !n.value.contains("random")) {
            Fail(n.path,
                 fmt::format("expected a number or {{\"random\": [lo, hi]}}, found {}",
                             Describe(n.value)),
                 fmt::format("write a number {}", RangeText(r)));
        }
        // Comes after the test for "random", so an object of the wrong kind is told which forms
        // exist instead of which field is unknown.
        CheckObject(n, {"random", "scale"});
        return ReadRandom(n, r);
    }

    // The caller must have made sure that "random" is present, since the lookup is dereferenced
    // unchecked. It takes the surrounding object rather than the range itself because "scale" sits
    // beside "random". Checking the field names is left to the caller, as ReadValue and ReadParam
    // allow different ones.
    Value ReadRandom(const Node& n, const Range& r) const {
        const Node range = *Optional(n, "random");
        if (!range.value.is_array() || range.value.size() != 2) {
            Fail(range.path, fmt::format("expected [lo, hi], found {}", Describe(range.value)),
                 fmt::format("write two numbers {}", RangeText(r)));
        }
        Value v;
        v.lo = Number(Node{range.value[0], Index(range.path, 0)}, r);
        v.hi = Number(Node{range.value[1], Index(range.path, 1)}, r);
        // Equal ends pass, so [3, 3] is a valid range holding a single value.
        if (v.lo > v.hi) {
            Fail(range.path, fmt::format("the range starts above its end ({} > {})", v.lo, v.hi),
                 "write the lower end first");
        }
        if (const auto scale = Optional(n, "scale")) {
            v.logScale = Choice<bool>(*scale, {{"linear", false}, {"log", true}}, "scale");
            // A logarithm needs values above zero. Testing the lower end is enough because the
            // order of the ends was checked above: 100 to 400 may be logarithmic, -12 to 0 may
            // not.
            if (v.logScale && v.lo <= 0.0) {
                Fail(scale->path, "a log scale needs a range above zero",
                     "use \"linear\" or raise the lower end above zero");
            }
        }
        return v;
    }

    // Each time is a fixed number, but each value goes through ReadValue and so may be a random
    // range of its own. Fixed times are what allow the order to be checked here.
    std::vector<Breakpoint> ReadPoints(const Node& n, const Range& r) const {
        auto points = List<Breakpoint>(n, "[time, value] points", [&](const Node& p) {
            if (!p.value.is_array() || p.value.size() != 2) {
                Fail(p.path, fmt::format("expected [time, value], found {}", Describe(p.value)),
                     "write each point as [seconds, value]");
            }
            return Breakpoint{Number(Node{p.value[0], Index(p.path, 0)}, kTime),
                              ReadValue(Node{p.value[1], Index(p.path, 1)}, r)};
        });
        // Starts at the second point, so a single point passes; ReadEnvelope adds its own minimum
        // of two. Equal times pass as well: 0, 0.5, 0.5 is accepted, while 0, 0.5, 0.4 fails at
        // index 2.
        for (std::size_t i = 1; i < points.size(); ++i) {
            if (points[i].time < points[i - 1].time) {
                Fail(Index(n.path, i),
                     fmt::format("the point at {} s comes after one at {} s", points[i].time,
                                 points[i - 1].time),
                     "list the points in time order");
            }
        }
        return points;
    }

    Curve ReadCurve(const Node& n) const {
        return Choice<Curve>(n, {{"linear", Curve::Linear}, {"exp", Curve::Exponential}}, "curve");
    }

    // Both fields are required, as neither has a default, and each may be a random range. Vibrato
    // and wander share this form.
    Modulation ReadModulation(const Node& n) const {
        CheckObject(n, {"rate", "depth"});
        return {ReadValue(Required(n, "rate", "how many times a second it moves"), kModulationRate),
                ReadValue(Required(n, "depth", "how far it moves, as a fraction of the value"),
                          kFraction)};
    }

    // Reads a setting that may move during the sound. A bare number is the short form; the object
    // form takes exactly one base, which is "value", "random" or "points", and may add vibrato and
    // wander to any of them.
    ParamDef ReadParam(const Node& n, const Range& r) const {
        ParamDef p;
        if (n.value.is_number()) {
            p.value = Value::Constant(Number(n, r));
            return p;
        }
        if (!n.value.is_object()) {
            Fail(n.path, fmt::format("expected a number or an object, found {}", Describe(n.value)),
                 fmt::format("write a number {}, or {{\"points\": [[time, value], ...]}}",
                             RangeText(r)));
        }
        CheckObject(n, {"value", "random", "scale", "points", "curve", "vibrato", "wander"});
        // The bools add up as 0 or 1, so "value" with "points" gives 2 and vibrato alone gives 0.
        // Both fail, since a modulation needs one base to act on.
        const int forms =
            n.value.contains("value") + n.value.contains("random") + n.value.contains("points");
        if (forms != 1) {
            Fail(n.path, "a parameter needs exactly one of \"value\", \"random\" and \"points\"",
                 "keep one of them");
        }
        if (const auto v = Optional(n, "value")) p.value = ReadValue(*v, r);
        // Passes the whole object, not the "random" field, so that ReadRandom can find the "scale"
        // next to it.
        if (n.value.contains("random")) p.value = ReadRandom(n, r);
        // CheckObject lets "scale" through for every form, so the pairing has to be checked here.
        // With {"value": {"random": [lo, hi], "scale": "log"}} the scale sits in the inner object
        // and ReadValue handles it.
        if (n.value.contains("scale") && !n.value.contains("random")) {
            Fail(Join(n.path, "scale"), "a scale belongs to a random range",
                 "remove it or give a \"random\" range");
        }
        if (const auto points = Optional(n, "points")) p.points = ReadPoints(*points, r);
        // Has to follow the reading of "points", because an empty p.points is the sign that none
        // were given.
        if (const auto curve = Optional(n, "curve")) {
            if (p.points.empty()) {
                Fail(curve->path, "a curve belongs to points", "remove it or give \"points\"");
            }
            p.curve = ReadCurve(*curve);
        }
        if (const auto vibrato = Optional(n, "vibrato")) p.vibrato = ReadModulation(*vibrato);
        if (const auto wander = Optional(n, "wander")) p.wander = ReadModulation(*wander);
        return p;
    }

    // The fallback is used as it stands, without a check against r, so callers must pass one that
    // lies within the range.
    ParamDef OptionalParam(const Node& n, const char* key, const Range& r, double fallback) const {
        const auto field = Optional(n, key);
        return field ? ReadParam(*field, r) : ParamDef::Constant(fallback);
    }

    Value OptionalValue(const Node& n, const char* key, const Range& r, double fallback) const {
        const auto field = Optional(n, key);
        return field ? ReadValue(*field, r) : Value::Constant(fallback);
    }

    // ----------------------------------------------------------------------------- Sources

    SourceDef ReadSource(const Node& n) const {
        RequireObject(n);
        const std::string type = TypeName(n, "the generator: noise, sine, saw, clicks ...");
        if (type == "noise") {
            CheckObject(n, {"type", "color"});
            NoiseDef s;
            if (const auto color = Optional(n, "color")) {
                s.color = Choice<NoiseColor>(*color,
                                             {{"white", NoiseColor::White},
                                              {"pink", NoiseColor::Pink},
                                              {"brown", NoiseColor::Brown}},
                                             "noise color");
            }
            return s;
        }
        const std::pair<const char*, Waveform> waves[] = {{"sine", Waveform::Sine},
                                                          {"triangle", Waveform::Triangle},
                                                          {"saw", Waveform::Saw},
                                                          {"square", Waveform::Square}};
        // The four waveforms share their fields apart from "width", so one table and one loop body
        // serve them all.
        for (const auto& [name, waveform] : waves) {
            if (type != name) continue;
            // Only a square wave takes "width". On the others it is refused as unknown instead of
            // being ignored.
            if (waveform == Waveform::Square) {
                CheckObject(n, {"type", "freq", "phase", "width"});
            } else {
                CheckObject(n, {"type", "freq", "phase"});
            }
            OscillatorDef s;
            s.waveform = waveform;
            s.freq = ReadParam(Required(n, "freq", "the frequency in Hz"), kFrequency);
            s.phase = OptionalValue(n, "phase", kFraction, 0.0);
            // For waves other than square the field check above has already ruled out "width", so
            // they end up with the fallback of 0.5.
            s.pulseWidth = OptionalParam(n, "width", kPulseWidth, 0.5);
            return s;
        }
        if (type == "fm") {
            CheckObject(n, {"type", "freq", "ratio", "index"});
            FmDef s;
            s.freq = ReadParam(Required(n, "freq", "the carrier frequency in Hz"), kFrequency);
            s.ratio = ReadValue(
                Required(n, "ratio", "the modulator's frequency over the carrier's"), kRatio);
            s.index =
                ReadParam(Required(n, "index", "the modulation index (0 is a pure sine)"), kIndex);
            return s;
        }
        // Both names fill the same ClickDef. An "impulse" sets single and accepts only "width",
        // leaving rate, jitter and accent at the struct's own defaults.
        if (type == "clicks" || type == "impulse") {
            ClickDef s;
            s.single = type == "impulse";
            if (s.single) {
                CheckObject(n, {"type", "width"});
            } else {
                CheckObject(n, {"type", "rate", "jitter", "accent", "width"});
                s.rate = ReadParam(Required(n, "rate", "clicks per second"), kClickRate);
                s.jitter = OptionalValue(n, "jitter", kFraction, 0.0);
                s.accent = OptionalValue(n, "accent", kFraction, 0.0);
            }
            s.width = OptionalValue(n, "width", kClickWidth, 0.0);
            return s;
        }
        // Reached only when no branch above matched, since each of them returns. A new generator
        // needs its name added to this text as well.
        Fail(Join(n.path, "type"), fmt::format("unknown generator \"{}\"", type),
             "use one of: noise, sine, triangle, saw, square, fm, clicks, impulse");
    }

    // ----------------------------------------------------------------------------- Filters

    FilterDef ReadFilter(const Node& n) const {
        RequireObject(n);
        const std::string type = TypeName(n, "the filter: lowpass, highpass, bandpass ...");
        const std::pair<const char*, BiquadType> biquads[] = {
            {"lowpass", BiquadType::Lowpass},    {"highpass", BiquadType::Highpass},
            {"bandpass", BiquadType::Bandpass},  {"notch", BiquadType::Notch},
            {"peak", BiquadType::Peak},          {"lowshelf", BiquadType::LowShelf},
            {"highshelf", BiquadType::HighShelf}};
        for (const auto& [name, biquad] : biquads) {
            if (type != name) continue;
            // These three types change level around or beyond the cutoff, so "gain_db" is required
            // for them and refused for the other four, where it would have no meaning.
            const bool boosts = biquad == BiquadType::Peak || biquad == BiquadType::LowShelf ||
                                biquad == BiquadType::HighShelf;
            if (boosts) {
                CheckObject(n, {"type", "cutoff", "q", "gain_db"});
            } else {
                CheckObject(n, {"type", "cutoff", "q"});
            }
            BiquadDef s;
            s.type = biquad;
            s.cutoff = ReadParam(Required(n, "cutoff", "the cutoff (or centre) in Hz"), kCutoff);
            // About 1 over the square root of 2, the Q at which a second-order lowpass or highpass
            // is as flat as possible, without a bump at the cutoff.
            s.q = OptionalParam(n, "q", kQ, 0.707);
            if (boosts) {
                s.gainDb = ReadValue(Required(n, "gain_db", "the boost or cut in dB"), kGainDb);
            }
            return s;
        }
        if (type == "formants") {
            CheckObject(n, {"type", "bands"});
            FormantDef s;
            s.bands = List<FormantBand>(
                Required(n, "bands", "a list of {\"freq\", \"q\", \"gain_db\"}"), "bands",
                [&](const Node& b) {
                    CheckObject(b, {"freq", "q", "gain_db"});
                    FormantBand band;
                    band.freq = ReadParam(Required(b, "freq", "the band's centre in Hz"), kCutoff);
                    // Required here, unlike the "q" of a plain biquad, so every band states its
                    // own sharpness.
                    band.q = ReadParam(Required(b, "q", "the band's sharpness"), kQ);
                    band.gainDb = OptionalValue(b, "gain_db", kGainDb, 0.0);
                    return band;
                });
            return s;
        }
        if (type == "modes") {
            CheckObject(n, {"type", "modes"});
            ModeDef s;
            s.modes = List<Mode>(
                Required(n, "modes", "a list of {\"freq\", \"decay\", \"gain_db\"}"), "modes",
                [&](const Node& m) {
                    CheckObject(m, {"freq", "decay", "gain_db"});
                    Mode mode;
                    // Pitch and decay go through ReadValue, not ReadParam: a mode may be given a
                    // random pitch, but not "points" or vibrato.
                    mode.freq = ReadValue(Required(m, "freq", "the mode's pitch in Hz"), kCutoff);
                    mode.decay = ReadValue(
                        Required(m, "decay", "seconds for the ring to fall by 60 dB"), kDecay);
                    mode.gainDb = OptionalValue(m, "gain_db", kGainDb, 0.0);
                    return mode;
                });
            return s;
        }
        Fail(Join(n.path, "type"), fmt::format("unknown filter \"{}\"", type),
             "use one of: lowpass, highpass, bandpass, notch, peak, lowshelf, highshelf, "
             "formants, modes");
    }

    // --------------------------------------------------------------------------- Envelopes

    EnvelopeDef ReadEnvelope(const Node& n) const {
        RequireObject(n);
        const std::string type = TypeName(n, "the envelope: adsr, decay or points");
        if (type == "adsr") {
            CheckObject(n, {"type", "attack", "decay", "sustain", "release"});
            // The values are matched to the fields by position, and all four have the same type,
            // so a swapped pair would still compile. Every field is optional: {"type": "adsr"}
            // alone gives a 5 ms attack, no decay, full sustain and a 10 ms release.
            return AdsrDef{OptionalValue(n, "attack", kFade, 0.005),
                           OptionalValue(n, "decay", kFade, 0.0),
                           OptionalValue(n, "sustain", kFraction, 1.0),
                           OptionalValue(n, "release", kFade, 0.01)};
        }
        if (type == "decay") {
            CheckObject(n, {"type", "attack", "t60"});
            return DecayDef{OptionalValue(n, "attack", kFade, 0.001),
                            ReadValue(Required(n, "t60", "seconds to fall by 60 dB"), kT60)};
        }
        if (type == "points") {
            CheckObject(n, {"type", "points", "curve"});
            PointsDef s;
            s.points = ReadPoints(Required(n, "points", "[[seconds, level], ...]"), kFraction);
            // ReadPoints is content with one point, which is fine for a parameter, but an envelope
            // also needs a point to end on.
            if (s.points.size() < 2) {
                Fail(Join(n.path, "points"), "an envelope needs at least two points",
                     "add a point for where it ends");
            }
            if (const auto curve = Optional(n, "curve")) s.curve = ReadCurve(*curve);
            return s;
        }
        Fail(Join(n.path, "type"), fmt::format("unknown envelope \"{}\"", type),
             "use one of: adsr, decay, points");
    }

    // ----------------------------------------------------------------------------- Effects

    EffectDef ReadEffect(const Node& n) const {
        RequireObject(n);
        const std::string type = TypeName(n, "the effect: reverb, saturate, tremolo ...");
        if (type == "reverb") {
            CheckObject(n, {"type", "size", "damping", "mix", "predelay", "width"});
            // Five settings of one type, filled by position: keep this order in step with the
            // fields of ReverbDef.
            return ReverbDef{OptionalValue(n, "size", kFraction, 0.5),
                             OptionalValue(n, "damping", kFraction, 0.5),
                             OptionalValue(n, "mix", kFraction, 0.3),
                             OptionalValue(n, "predelay", kPredelay, 0.0),
                             OptionalValue(n, "width", kFraction, 1.0)};
        }
        if (type == "saturate") {
            CheckObject(n, {"type", "drive", "mix"});
            return SaturateDef{ReadValue(Required(n, "drive", "how hard to drive, from 1"), kDrive),
                               OptionalValue(n, "mix", kFraction, 1.0)};
        }
        if (type == "tremolo") {
            CheckObject(n, {"type", "rate", "depth", "shape"});
            TremoloDef s;
            // The rate may move over time, while the depth below is a single Value.
            s.rate = ReadParam(Required(n, "rate", "changes per second"), kTremoloRate);
            s.depth = ReadValue(Required(n, "depth", "how deep, 0 to 1"), kFraction);
            if (const auto shape = Optional(n, "shape")) {
                s.shape = Choice<TremoloShape>(*shape,
                                               {{"sine", TremoloShape::Sine},
                                                {"square", TremoloShape::Square},
                                                {"random", TremoloShape::Random},
                                                {"drift", TremoloShape::Drift}},
                                               "tremolo shape");
            }
            return s;
        }
        if (type == "delay") {
            CheckObject(n, {"type", "time", "feedback", "damping", "mix"});
            return DelayDef{ReadValue(Required(n, "time", "seconds between echoes"), kDelayTime),
                            OptionalValue(n, "feedback", kFeedback, 0.3),
                            OptionalValue(n, "damping", kFraction, 0.3),
                            OptionalValue(n, "mix", kFraction, 0.5)};
        }
        if (type == "reverse") {
            // There is nothing to set, but the check still turns a stray field into an error.
            CheckObject(n, {"type"});
            return ReverseDef{};
        }
        Fail(Join(n.path, "type"), fmt::format("unknown effect \"{}\"", type),
             "use one of: reverb, saturate, tremolo, delay, reverse");
    }

    // ------------------------------------------------------------------------------ Layers

    Placement ReadPlacement(const Node& n) const {
        // The presence of "time" decides the form. A start is either a bare value, such as 1.5 or
        // {"random": [1, 2]}, or an object such as {"time": 1.5, "gain_db": -6}, whose time may
        // itself be random.
        if (n.value.is_object() && n.value.contains("time")) {
            CheckObject(n, {"time", "gain_db"});
            Placement p;
            p.time = ReadValue(*Optional(n, "time"), kTime);
            if (const auto gain = Optional(n, "gain_db")) p.gainDb = Number(*gain, kGainDb);
            return p;
        }
        // An object without "time" also lands here, so {"gain_db": -6} alone is reported as
        // neither a number nor a random range.
        return Placement{ReadValue(n, kTime), 0.0};
    }

    std::vector<Placement> ReadAt(const Node& n) const {
        // A single start needs no list. An array always means several starts: [1, 2] plays the
        // layer twice, and a random start between the two is written {"random": [1, 2]}.
        if (!n.value.is_array()) return {ReadPlacement(n)};
        return List<Placement>(n, "start times", [&](const Node& p) { return ReadPlacement(p); });
    }

    // Expands the repeat into the same list of placements that "at" produces, so nothing later has
    // to tell the two apart. The settings are plain numbers rather than random ranges because the
    // starts are worked out here.
    std::vector<Placement> ReadRepeat(const Node& n) const {
        CheckObject(n, {"count", "every", "from", "jitter", "gain_step_db"});
        const auto count = Whole(Required(n, "count", "how many times it plays"), 1, 1000);
        const double every = Number(Required(n, "every", "seconds between starts"), kLength);
        const auto from = Optional(n, "from");
        const double start = from ? Number(*from, kTime) : 0.0;
        const auto jitterField = Optional(n, "jitter");
        const double jitter = jitterField ? Number(*jitterField, kTime) : 0.0;
        const auto stepField = Optional(n, "gain_step_db");
        const double step = stepField ? Number(*stepField, kGainStepDb) : 0.0;
        std::vector<Placement> placements;
        for (int64_t k = 0; k < count; ++k) {
            // Multiplying by k instead of adding "every" each time keeps rounding errors from
            // piling up over a long repeat.
            const double t = start + every * static_cast<double>(k);
            // With from 1, every 0.5, jitter 0.1 and a step of -3 dB, k = 2 gives a start between
            // 1.9 and 2.1 at -6 dB. The lower end is held at zero: a first start at 0 with that
            // jitter ranges from 0 to 0.1. The false keeps the spread linear, as a log scale could
            // not begin at zero.
            placements.push_back(
                {{std::max(0.0, t - jitter), t + jitter, false}, step * static_cast<double>(k)});
        }
        return placements;
    }

    // With neither "at" nor "repeat" the placements are left untouched, and ReadGrains relies on
    // that to see that a grain has no start of its own. The recipe's top level does not come
    // through here.
    void ReadTiming(const Node& n, LayerDef& layer) const {
        const auto at = Optional(n, "at");
        const auto repeat = Optional(n, "repeat");
        if (at && repeat) {
            Fail(repeat->path, "a layer takes either \"at\" or \"repeat\", not both",
                 "keep one of them");
        }
        if (at) layer.placements = ReadAt(*at);
        if (repeat) layer.placements = ReadRepeat(*repeat);
        if (const auto length = Optional(n, "length")) layer.length = ReadValue(*length, kLength);
    }

    // What every layer, and the whole mix, runs through after its sound is made.
    void ReadChain(const Node& n, LayerDef& layer) const {
        // The gain is a moving parameter and may follow points, unlike the fixed gain of a
        // placement.
        layer.gainDb = OptionalParam(n, "gain_db", kGainDb, 0.0);
        if (const auto filters = Optional(n, "filters")) {
            layer.filters =
                List<FilterDef>(*filters, "filters", [&](const Node& f) { return ReadFilter(f); });
        }
        if (const auto envelope = Optional(n, "envelope")) layer.envelope = ReadEnvelope(*envelope);
        if (const auto effects = Optional(n, "effects")) {
            layer.effects =
                List<EffectDef>(*effects, "effects", [&](const Node& e) { return ReadEffect(e); });
        }
    }

    // A layer is exactly one of three kinds, and the kind decides which fields it accepts. Groups
    // and grain clouds hold further layers, so this calls itself through ReadLayers and ReadGrains
    // to whatever depth the recipe nests.
    LayerDef ReadLayer(const Node& n) const {
        RequireObject(n);
        // Counted before the field names are checked, so a layer with two kinds is told to split
        // instead of being told that one of them is unknown.
        const int kinds =
            n.value.contains("source") + n.value.contains("layers") + n.value.contains("grains");
        if (kinds == 0) {
            Fail(n.path, "the layer makes no sound",
                 "give it a \"source\", a list of \"layers\" or a cloud of \"grains\"");
        }
        if (kinds > 1) {
            Fail(n.path, "the layer has more than one of \"source\", \"layers\" and \"grains\"",
                 "split it into separate layers");
        }
        LayerDef layer;
        if (const auto source = Optional(n, "source")) {
            // The field "about" is accepted in each kind but never read, which leaves room for a
            // note in a format without comments. Only this kind accepts "pan"; groups and clouds
            // refuse it.
            CheckObject(n, {"about", "source", "pan", "at", "repeat", "length", "gain_db",
                            "filters", "envelope", "effects"});
            layer.kind = LayerKind::Voice;
            layer.source = ReadSource(*source);
            layer.pan = OptionalParam(n, "pan", kPan, 0.0);
        } else if (const auto layers = Optional(n, "layers")) {
            CheckObject(n, {"about", "layers", "at", "repeat", "length", "gain_db", "filters",
                            "envelope", "effects"});
            layer.kind = LayerKind::Group;
            layer.children = ReadLayers(*layers);
        } else {
            CheckObject(n, {"about", "grains", "at", "repeat", "length", "gain_db", "filters",
                            "envelope", "effects"});
            layer.kind = LayerKind::Grains;
            // Exactly one kind is present and the other two have been ruled out, so "grains" must
            // be there and the lookup can be dereferenced.
            ReadGrains(*Optional(n, "grains"), layer);
        }
        ReadTiming(n, layer);
        ReadChain(n, layer);
        return layer;
    }

    std::vector<LayerDef> ReadLayers(const Node& n) const {
        return List<LayerDef>(n, "layers", [&](const Node& l) { return ReadLayer(l); });
    }

    // Stores the grain as the cloud's only child. The grain is read as an ordinary layer and may
    // be of any kind, and the two extra rules for grains are checked afterwards.
    void ReadGrains(const Node& n, LayerDef& cloud) const {
        CheckObject(n, {"rate", "layer"});
        cloud.grainRate = ReadParam(Required(n, "rate", "grains per second"), kGrainRate);
        const Node grainNode = Required(n, "layer", "the layer each grain plays");
        LayerDef grain = ReadLayer(grainNode);
        // ReadLayer accepts "at" and "repeat" in any layer, so they are caught here by their
        // result. Neither can yield an empty list, as List refuses one and a repeat count is at
        // least 1.
        if (!grain.placements.empty()) {
            Fail(grainNode.path, "a grain's start is chosen by its cloud",
                 "remove \"at\" and \"repeat\" from the grain's layer");
        }
        // A decay or a points envelope finishes by itself, but an ADSR holds its sustain level
        // until something releases it. A grain with an ADSR, or with no envelope, therefore needs
        // a length.
        const bool ends =
            grain.length || (grain.envelope && !std::holds_alternative<AdsrDef>(*grain.envelope));
        if (!ends) {
            Fail(grainNode.path, "a grain needs an end",
                 "give the grain's layer a \"length\", or a \"decay\" or \"points\" envelope");
        }
        cloud.children.push_back(std::move(grain));
    }

    std::string file_;
};

// ------------------------------------------------------------------------------ Recipe

Recipe Reader::ReadRecipe(const json& root, const std::string& name) const {
    const Node n{root, ""};
    CheckObject(n, {"about", "length", "stereo", "seed", "peak_db", "loop", "variants", "layers",
                    "filters", "envelope", "effects", "gain_db"});
    Recipe recipe;
    recipe.file = file_;
    recipe.name = name;
    // Read before the loop, whose longest crossfade is worked out from it.
    recipe.length = Number(Required(n, "length", "the sound's length in seconds"), kRecipeLength);
    if (const auto stereo = Optional(n, "stereo")) recipe.channels = Flag(*stereo) ? 2 : 1;
    if (const auto seed = Optional(n, "seed")) {
        // Up to 2^53 a double holds every whole number exactly, so a tool that keeps JSON numbers
        // as doubles will not alter the seed. The value is never negative, so the cast keeps it.
        recipe.seed = static_cast<uint64_t>(Whole(*seed, 0, int64_t{1} << 53));
    }
    if (const auto peak = Optional(n, "peak_db")) recipe.peakDb = Number(*peak, kPeakDb);
    if (const auto variants = Optional(n, "variants")) {
        recipe.variants = static_cast<int>(Whole(*variants, 1, 32));
    }
    if (const auto loop = Optional(n, "loop")) {
        CheckObject(*loop, {"crossfade", "curve"});
        // Filled in on the side and stored only after its checks, so recipe.loop is set just when
        // the recipe asks for a loop.
        LoopDef def;
        const Node crossfade = Required(*loop, "crossfade", "seconds the end fades into the start");
        def.crossfade = Number(crossfade, kLength);
        // The faded end and the start it fades into may meet but not overlap. A sound of 4 s takes
        // a crossfade of up to and including 2 s; 3 s is refused.
        if (def.crossfade > recipe.length / 2.0) {
            Fail(crossfade.path,
                 fmt::format("{} s is more than half the sound's length of {} s", def.crossfade,
                             recipe.length),
                 fmt::format("use at most {} s", recipe.length / 2.0));
        }
        if (const auto curve = Optional(*loop, "curve")) {
            def.curve = Choice<CrossfadeCurve>(
                *curve,
                {{"equal_power", CrossfadeCurve::EqualPower}, {"linear", CrossfadeCurve::Linear}},
                "crossfade curve");
        }
        recipe.loop = def;
    }
    // The whole recipe becomes one group with the top-level layers as children, which lets
    // ReadChain read its gain, filters, envelope and effects exactly as it does for a single
    // layer.
    recipe.mix.kind = LayerKind::Group;
    recipe.mix.children =
        ReadLayers(Required(n, "layers", "the list of layers that make the sound"));
    ReadChain(n, recipe.mix);
    return recipe;
}

bool IsSoundName(const std::string& name) {
    // The empty test is needed because all_of is true for an empty string. Fixed character ranges
    // keep the result independent of the locale: door_creak passes, DoorCreak and door-creak do
    // not.
    return !name.empty() && std::all_of(name.begin(), name.end(), [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_';
    });
}

}  // namespace

// Checks the name before looking at the text, so a badly named recipe is reported as such even
// when its JSON is broken too. The file is used only for messages and in the finished recipe;
// nothing is opened here.
Recipe ParseRecipe(std::string_view text, const std::string& file, const std::string& name) {
    if (!IsSoundName(name)) {
        throw RecipeError(file, "", fmt::format("\"{}\" is not a sound name", name),
                          "the game loads sounds by file name: rename the recipe in "
                          "lower_snake_case, such as door_creak.json");
    }
    json root;
    try {
        root = json::parse(text);
    } catch (const json::parse_error& e) {
        // The parser counts bytes from 1, so byte 5 is offset 4. A count of 0 is taken as the
        // start, and the limit covers an error reported past the end of the text.
        const std::size_t at = std::min<std::size_t>(e.byte == 0 ? 0 : e.byte - 1, text.size());
        const auto line = 1 + std::count(text.begin(), text.begin() + at, '\n');
        const std::size_t lineStart = text.rfind('\n', at == 0 ? 0 : at - 1);
        const std::size_t column = lineStart == std::string_view::npos ? at + 1 : at - lineStart;
        std::string reason = e.what();
        // The library's message opens with its own error code and position, which would repeat the
        // line and column given below, so only the part after the colon that follows "column" is
        // kept. If the pattern is not found, the message stays whole.
        if (const auto colon = reason.find(": ", reason.find("column"));
            colon != std::string::npos) {
            reason = reason.substr(colon + 2);
        }
        throw RecipeError(
            file, "", fmt::format("not valid JSON at line {}, column {}: {}", line, column, reason),
            "fix the syntax there");
    }
    // The root is a local that lives until this call returns, as the references inside the Nodes
    // require.
    return Reader(file).ReadRecipe(root, name);
}

Recipe ReadRecipeFile(const std::filesystem::path& path) {
    // Binary mode keeps the bytes as they are in the file, with no newline translation.
    std::ifstream in(path, std::ios::binary);
    if (!in) throw RecipeError(path.string(), "", "cannot be read", "check that the file exists");
    std::ostringstream text;
    text << in.rdbuf();
    return ParseRecipe(text.str(), path.string(), path.stem().string());
}

}  // namespace tools::soundgen
