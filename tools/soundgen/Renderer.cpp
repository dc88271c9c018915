// Lays a recipe's layers and their instances out in time, runs each instance through its
// source, filters, envelope, gain, pan and effects, and masters the mix: DC removed, the loop's
// crossfade or a one-shot's closing fade, normalised to the recipe's peak, 16-bit.

#include "tools/soundgen/Renderer.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>
#include <optional>
#include <span>
#include <string>

#include "tools/soundgen/Biquad.h"
#include "tools/soundgen/Buffer.h"
#include "tools/soundgen/EffectStage.h"
#include "tools/soundgen/EnvelopeShape.h"
#include "tools/soundgen/FilterStage.h"
#include "tools/soundgen/Generator.h"
#include "tools/soundgen/Param.h"
#include "tools/soundgen/Random.h"
#include "tools/soundgen/RecipeError.h"

namespace tools::soundgen {
namespace {

// Streams a layer draws from besides its instances (which use their own index).
constexpr uint64_t kPlacementStream = 0xF1ACE000ull;
constexpr uint64_t kSignalStream = 0x516E0000ull;
constexpr uint64_t kGrainStream = 0x62A10000ull;

// A one-shot ends with this fade so a sound cut off by its length never ends on a click.
constexpr double kClosingFade = 0.010;

// A negative time counts as zero, so a start drawn below zero lands on frame 0 instead of wrapping
// to a huge unsigned index.
std::size_t ToFrames(double seconds) {
    return static_cast<std::size_t>(std::llround(std::max(0.0, seconds) * kSampleRate));
}

// Same as 10^(db / 20): 0 dB gives 1, -6 dB about 0.501.
double DbToGain(double db) {
    return std::exp(db * (std::numbers::ln10 / 20.0));
}

// Declared early because groups and grain clouds call back into it for their children, so layers
// nest by recursion.
void RenderInstance(const LayerDef& layer, uint64_t seed, Buffer& target, std::size_t start,
                    double placementGainDb);

// Seeds come from the child's position and the placement's index, not from a shared running
// generator, so appending a placement or a layer leaves the earlier ones sounding as they did. A
// child without placements plays once from the start of the parent. Start times have their own
// stream, apart from what the instances draw.
void RenderChildren(const std::vector<LayerDef>& children, uint64_t seed, Buffer& into) {
    for (std::size_t j = 0; j < children.size(); ++j) {
        const LayerDef& child = children[j];
        if (child.placements.empty()) {
            RenderInstance(child, MixSeed(seed, j, 0), into, 0, 0.0);
            continue;
        }
        Random timing(MixSeed(seed, j, kPlacementStream));
        for (std::size_t i = 0; i < child.placements.size(); ++i) {
            const Placement& p = child.placements[i];
            RenderInstance(child, MixSeed(seed, j, i), into, ToFrames(Draw(p.time, timing)),
                           p.gainDb);
        }
    }
}

// The rate's own random values come from the caller's generator, while arrival times use a
// separate stream and kept grains are seeded by their running number. Grains are copies of the
// first child, so the cloud must have at least one: front() on an empty vector is undefined.
void RenderGrains(const LayerDef& cloud, Random& rng, uint64_t seed, Buffer& into) {
    const Param rate(cloud.grainRate, rng);
    const double length = static_cast<double>(into.Frames()) / kSampleRate;
    // Poisson arrivals whose rate may follow an envelope: candidates come at the highest rate
    // and each is kept with probability rate(t) / highest.
    double highest = 0.0;
    for (double t = 0.0; t <= length; t += 0.001) highest = std::max(highest, rate.At(t));
    // A rate that stays at zero gives no grains, and would otherwise be divided by below.
    if (highest <= 0.0) return;
    Random timing(MixSeed(seed, kGrainStream));
    double t = 0.0;
    uint64_t index = 0;
    while (true) {
        // Turns a uniform draw into an exponential gap: at 10 candidates a second, a draw of 0.5
        // gives ln 2 / 10, about 0.069 s.
        t += -std::log(1.0 - timing.Uniform()) / highest;
        if (t >= length) break;
        // With a highest rate of 10 and a current rate of 5, draws of 0.5 and above are dropped,
        // which is half of them.
        if (timing.Uniform() * highest >= rate.At(t)) continue;
        RenderInstance(cloud.children.front(), MixSeed(seed, kGrainStream, ++index), into,
                       ToFrames(t), 0.0);
    }
}

// The layer's and the placement's gains add in decibels, so -6 and -6 make -12. A constant gain is
// converted once; a moving one is evaluated per sample, with time counted from the start of the
// instance.
void Shape(std::span<float> signal, const std::optional<EnvelopeShape>& envelope,
           const Param& gainDb, double placementGainDb, double seconds) {
    if (envelope) envelope->Apply(signal, seconds);
    if (gainDb.IsConstant()) {
        const auto gain = static_cast<float>(DbToGain(gainDb.At(0.0) + placementGainDb));
        for (float& x : signal) x *= gain;
        return;
    }
    for (std::size_t i = 0; i < signal.size(); ++i) {
        const double t = static_cast<double>(i) / kSampleRate;
        signal[i] = static_cast<float>(signal[i] * DbToGain(gainDb.At(t) + placementGainDb));
    }
}

// Equal-power panning, so a voice keeps its loudness as it moves across.
void Pan(std::span<const float> mono, const Param& pan, Buffer& out) {
    if (out.ChannelCount() == 1) {
        std::copy(mono.begin(), mono.end(), out.channels[0].begin());
        return;
    }
    double left = 0.0, right = 0.0;
    for (std::size_t i = 0; i < mono.size(); ++i) {
        // A fixed pan needs its gains worked out on the first sample alone. Position -1 gives
        // angle 0, all left; 0 gives a quarter of pi, 0.707 on both sides; the squares always add
        // up to 1.
        if (i == 0 || !pan.IsConstant()) {
            const double p = std::clamp(pan.At(static_cast<double>(i) / kSampleRate), -1.0, 1.0);
            const double angle = (p + 1.0) * std::numbers::pi / 4.0;
            left = std::cos(angle);
            right = std::sin(angle);
        }
        out.channels[0][i] = static_cast<float>(mono[i] * left);
        out.channels[1][i] = static_cast<float>(mono[i] * right);
    }
}

// Renders into a local buffer and adds the result to the target, so overlapping instances sum. The
// random draws all come from one generator in a fixed order: envelope, length, gain, filters,
// effects, then pan and source or grain rate. Reordering these constructions changes how existing
// recipes sound for the same seed.
void RenderInstance(const LayerDef& layer, uint64_t seed, Buffer& target, std::size_t start,
                    double placementGainDb) {
    // Also keeps the unsigned subtraction below from wrapping.
    if (start >= target.Frames()) return;
    const std::size_t room = target.Frames() - start;
    Random rng(seed);

    std::optional<EnvelopeShape> envelope;
    if (layer.envelope) envelope.emplace(*layer.envelope, rng);
    // An explicit length wins over the envelope's natural one; with neither, the instance fills
    // the room left in the target.
    const double length = layer.length ? Draw(*layer.length, rng)
                          : envelope   ? envelope->NaturalLength()
                                       : std::numeric_limits<double>::infinity();
    // Infinity has to be caught before ToFrames, since rounding it to an integer has no defined
    // value.
    const std::size_t frames = std::isinf(length) ? room : std::min(room, ToFrames(length));
    const double seconds = static_cast<double>(frames) / kSampleRate;

    const Param gain(layer.gainDb, rng);
    std::vector<FilterStage> filters;
    for (const FilterDef& f : layer.filters) filters.emplace_back(f, rng);
    std::vector<EffectStage> effects;
    for (const EffectDef& e : layer.effects) effects.emplace_back(e, rng);
    // Effects run in series, so their ring times add up. The local buffer is longer than the
    // signal by that sum, which lets tails sound past the layer's end, but it stops where the
    // target does.
    double ringTime = 0.0;
    for (const EffectStage& e : effects) ringTime += e.RingTime();
    Buffer local(target.ChannelCount(), std::min(room, frames + ToFrames(ringTime)));

    if (layer.kind == LayerKind::Voice) {
        const Param pan(layer.pan, rng);
        const Generator generator(layer.source, rng, MixSeed(seed, kSignalStream));
        std::vector<float> mono(frames);
        generator.Generate(mono);
        for (const FilterStage& f : filters) f.Process(mono);
        Shape(mono, envelope, gain, placementGainDb, seconds);
        Pan(mono, pan, local);
    } else {
        // Children are placed relative to this buffer and cut off at its end, so a group's length
        // limits them; the group's own effects may still ring on in the longer local buffer.
        Buffer inner(target.ChannelCount(), frames);
        if (layer.kind == LayerKind::Group) {
            RenderChildren(layer.children, seed, inner);
        } else {
            RenderGrains(layer, rng, seed, inner);
        }
        for (int c = 0; c < inner.ChannelCount(); ++c) {
            std::vector<float>& ch = inner.channels[c];
            for (const FilterStage& f : filters) f.Process(ch);
            Shape(ch, envelope, gain, placementGainDb, seconds);
            std::copy(ch.begin(), ch.end(), local.channels[c].begin());
        }
    }
    for (const EffectStage& e : effects) e.Process(local);
    for (int c = 0; c < target.ChannelCount(); ++c) {
        const std::vector<float>& from = local.channels[c];
        std::vector<float>& to = target.channels[c];
        for (std::size_t i = 0; i < from.size(); ++i) to[start + i] += from[i];
    }
}

// The mix was rendered `crossfade` longer than the loop. Its overhang is faded into the
// start, so the last sample runs on into the first exactly as it ran on into the overhang.
void CloseLoop(Buffer& mix, std::size_t frames, std::size_t crossfade, CrossfadeCurve curve) {
    // Halfway through, the linear curve takes 0.5 of both parts and the other curve 0.707 of both,
    // holding the summed power steady. The mix must hold frames + crossfade samples.
    for (auto& ch : mix.channels) {
        for (std::size_t i = 0; i < crossfade; ++i) {
            const double x = static_cast<double>(i) / static_cast<double>(crossfade);
            const double in =
                curve == CrossfadeCurve::Linear ? x : std::sin(x * std::numbers::pi / 2);
            const double out =
                curve == CrossfadeCurve::Linear ? 1.0 - x : std::cos(x * std::numbers::pi / 2);
            ch[i] = static_cast<float>(ch[i] * in + ch[frames + i] * out);
        }
        ch.resize(frames);
    }
}

void FadeEnd(Buffer& mix) {
    const std::size_t frames = mix.Frames();
    const std::size_t fade = std::min(ToFrames(kClosingFade), frames);
    for (auto& ch : mix.channels) {
        for (std::size_t k = 0; k < fade; ++k) {
            // Counting from k + 1 makes x reach 1 on the last sample, where the raised cosine is
            // zero. A sound shorter than the fade is faded over its whole length.
            const double x = static_cast<double>(k + 1) / static_cast<double>(fade);
            ch[frames - fade + k] *= static_cast<float>(0.5 + 0.5 * std::cos(x * std::numbers::pi));
        }
    }
}

// The order matters: the high-pass runs through the overhang before the loop is closed, so both
// sides of the seam have had the same filtering, and the peak is measured after the fades, on the
// samples that get written.
Audio Master(const Recipe& recipe, Buffer& mix) {
    // Brown noise and lopsided shapes leave a slow offset that would waste headroom and thump
    // when the sound starts; nothing the game plays needs content below 20 Hz.
    for (auto& ch : mix.channels) {
        Biquad dc;
        dc.Design(BiquadType::Highpass, 20.0, 0.707, 0.0);
        for (float& x : ch) x = static_cast<float>(dc.Process(x));
    }
    const std::size_t frames = ToFrames(recipe.length);
    if (recipe.loop) {
        CloseLoop(mix, frames, ToFrames(recipe.loop->crossfade), recipe.loop->curve);
    } else {
        FadeEnd(mix);
    }

    double peak = 0.0;
    for (const auto& ch : mix.channels) {
        for (float x : ch) {
            // Checked before the maximum is taken, because std::max(peak, NaN) returns peak and
            // would let the bad sample through.
            if (!std::isfinite(x)) {
                throw RecipeError(recipe.file, "", "the mix has samples that are not numbers",
                                  "a filter or feedback ran away: lower an extreme q, feedback "
                                  "or gain_db");
            }
            peak = std::max(peak, static_cast<double>(std::abs(x)));
        }
    }
    // Also protects the division by peak below. The limit is 120 dB under full scale.
    if (peak < 1e-6) {
        throw RecipeError(recipe.file, "", "the recipe renders silence",
                          "check the layers' gain_db, at and length");
    }
    // One scale for all channels keeps the stereo balance. With a measured peak of 0.5 and peakDb
    // of -6, the loudest sample becomes 16422; a peakDb of at most 0 keeps it within int16_t.
    const double scale = DbToGain(recipe.peakDb) / peak * 32767.0;
    Audio audio;
    audio.channels = mix.ChannelCount();
    audio.samples.resize(frames * audio.channels);
    for (std::size_t i = 0; i < frames; ++i) {
        for (int c = 0; c < audio.channels; ++c) {
            // Samples are interleaved by frame: in stereo, frame 1 starts at index 2.
            audio.samples[i * audio.channels + c] =
                static_cast<int16_t>(std::lround(mix.channels[c][i] * scale));
        }
    }
    return audio;
}

}  // namespace

std::string VariantName(const Recipe& recipe, int variant) {
    return recipe.variants == 1 ? recipe.name : recipe.name + "_" + std::to_string(variant);
}

// The whole mix is itself a layer, rendered from frame 0 with no extra gain. A lone variant uses
// the recipe's seed as it is, so asking for more variants also changes the first one.
Audio RenderVariant(const Recipe& recipe, int variant) {
    const uint64_t seed =
        recipe.variants == 1 ? recipe.seed : MixSeed(recipe.seed, static_cast<uint64_t>(variant));
    // Length and crossfade are rounded separately, just as Master does, so the overhang has
    // exactly the frames CloseLoop reads.
    const std::size_t overhang = recipe.loop ? ToFrames(recipe.loop->crossfade) : 0;
    Buffer mix(recipe.channels, ToFrames(recipe.length) + overhang);
    RenderInstance(recipe.mix, seed, mix, 0, 0.0);
    return Master(recipe, mix);
}

// Variants count from 1. An error in one variant abandons the whole recipe, including those
// already rendered.
std::vector<RenderedSound> RenderRecipe(const Recipe& recipe) {
    std::vector<RenderedSound> sounds;
    for (int v = 1; v <= recipe.variants; ++v) {
        sounds.push_back({VariantName(recipe, v), RenderVariant(recipe, v)});
    }
    return sounds;
}

}  // namespace tools::soundgen
