/*
 * Turns an effect definition into fixed numbers once, at construction, and then applies that
 * effect in place to a buffer's channels. The variant effect_ holds the drawn effect, and Process
 * uses std::visit to pick the Run overload for the type it holds. The delay lines, phases and
 * smoothed levels used here are locals of Run, so they start from zero on each call. RingTime
 * answers from the same drawn values, so it can be asked before or after Process.
 */
#include "tools/soundgen/EffectStage.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

#include "tools/soundgen/Audio.h"

namespace tools::soundgen {

// Starting as Reverse means a ReverseDef needs no branch of its own below. The order of draws is
// part of the sound: moving one gives different numbers to it and to whatever draws from rng
// afterwards.
EffectStage::EffectStage(const EffectDef& def, Random& rng) : effect_(Reverse{}) {
    if (const auto* r = std::get_if<ReverbDef>(&def)) {
        Reverb::Settings s;
        s.size = Draw(r->size, rng);
        s.damping = Draw(r->damping, rng);
        s.mix = Draw(r->mix, rng);
        s.predelay = Draw(r->predelay, rng);
        s.width = Draw(r->width, rng);
        effect_ = Reverb(s);
    } else if (const auto* s = std::get_if<SaturateDef>(&def)) {
        const double drive = Draw(s->drive, rng);
        effect_ = Saturate{drive, Draw(s->mix, rng)};
    } else if (const auto* t = std::get_if<TremoloDef>(&def)) {
        Param rate(t->rate, rng);
        const double depth = Draw(t->depth, rng);
        // The seed is drawn for every shape, even those that ignore it, so changing the shape does
        // not shift later draws.
        effect_ = Tremolo{std::move(rate), depth, t->shape, rng.NextBits()};
    } else if (const auto* d = std::get_if<DelayDef>(&def)) {
        const double time = Draw(d->time, rng);
        const double feedback = Draw(d->feedback, rng);
        const double damping = Draw(d->damping, rng);
        effect_ = Delay{time, feedback, damping, Draw(d->mix, rng)};
    }
}

double EffectStage::RingTime() const {
    if (const auto* r = std::get_if<Reverb>(&effect_)) return r->RingTime();
    if (const auto* d = std::get_if<Delay>(&effect_)) {
        if (d->feedback <= 0.0) return d->time;
        // Each trip round the line scales the sound by feedback, so 60 dB (a factor of 1000) takes
        // 3 / -log10(feedback) trips after the first echo. With time 0.25 and feedback 0.5 that is
        // about 10 more trips, or 2.74 s in total. The formula presumes feedback below 1.
        return d->time * (1.0 + 3.0 / -std::log10(d->feedback));
    }
    return 0.0;
}

void EffectStage::Process(Buffer& buffer) const {
    std::visit([&](const auto& e) { Run(e, buffer); }, effect_);
}

void EffectStage::Run(const Reverb& reverb, Buffer& buffer) const {
    reverb.Process(buffer);
}

void EffectStage::Run(const Saturate& s, Buffer& buffer) const {
    // Normalised so a full-scale peak stays at full scale while quieter parts are pushed up
    // and rounded off: drive is how hard the sound is leaned on.
    const double norm = 1.0 / std::tanh(s.drive);
    for (auto& ch : buffer.channels) {
        for (float& x : ch) {
            // With drive 2, norm is about 1.037, so an input of 0.5 becomes 0.79 while 1.0 stays
            // 1.0; a mix of 0.5 then gives about 0.645. Drive must not be zero, since norm divides
            // by its tanh.
            const double wet = std::tanh(s.drive * x) * norm;
            x = static_cast<float>(x + (wet - x) * s.mix);
        }
    }
}

void EffectStage::Run(const Tremolo& t, Buffer& buffer) const {
    // Square and random shapes switch within about 2 ms: hard enough for a failing lamp's
    // flicker, soft enough not to click.
    const double smoothing = std::exp(-1.0 / (0.002 * kSampleRate));
    double phase = 0.0;
    double level = 0.0;
    for (std::size_t i = 0; i < buffer.Frames(); ++i) {
        double u = 0.0;
        switch (t.shape) {
            case TremoloShape::Sine:
                // u is how much of depth to take away, so the sine starts at full volume and dips
                // deepest half a cycle in.
                u = 0.5 - 0.5 * std::cos(2.0 * std::numbers::pi * phase);
                break;
            case TremoloShape::Square:
                u = phase - std::floor(phase) < 0.5 ? 0.0 : 1.0;
                break;
            case TremoloShape::Random:
                u = HashToUnit(t.seed, static_cast<int64_t>(std::floor(phase)));
                break;
            case TremoloShape::Drift: {
                const double k = std::floor(phase);
                const double f = phase - k;
                const double a = HashToUnit(t.seed, static_cast<int64_t>(k));
                const double b = HashToUnit(t.seed, static_cast<int64_t>(k) + 1);
                // The b of one cycle is the a of the next, so the glide joins up at cycle borders,
                // and its slope is zero there.
                u = a + (b - a) * f * f * (3.0 - 2.0 * f);
                break;
            }
        }
        const bool jumps = t.shape == TremoloShape::Square || t.shape == TremoloShape::Random;
        level = jumps ? u + (level - u) * smoothing : u;
        const double gain = 1.0 - t.depth * level;
        for (auto& ch : buffer.channels) ch[i] = static_cast<float>(ch[i] * gain);
        // Phase is summed step by step rather than computed as rate times time, so a moving rate
        // bends the speed without making the phase jump. A negative rate counts as standing still.
        phase += std::max(0.0, t.rate.At(static_cast<double>(i) / kSampleRate)) / kSampleRate;
    }
}

void EffectStage::Run(const Delay& d, Buffer& buffer) const {
    // At least one sample, so that line[index] exists even for a delay time of zero.
    const auto length = std::max<std::size_t>(1, std::lround(d.time * kSampleRate));
    for (auto& ch : buffer.channels) {
        std::vector<double> line(length, 0.0);
        std::size_t index = 0;
        double store = 0.0;
        for (float& x : ch) {
            // Read before the slot is overwritten below: it still holds what was stored `length`
            // samples ago.
            const double echo = line[index];
            // Each repeat loses a little top, as echoes off stone and wood do.
            store = echo * (1.0 - d.damping) + store * d.damping;
            line[index] = x + store * d.feedback;
            if (++index == length) index = 0;
            // The dry sound stays at full level and echoes are added on top, unlike in Saturate,
            // where mix fades between dry and wet. The echo is taken before damping, so the first
            // one is undulled.
            x = static_cast<float>(x + echo * d.mix);
        }
    }
}

void EffectStage::Run(const Reverse&, Buffer& buffer) const {
    for (auto& ch : buffer.channels) std::reverse(ch.begin(), ch.end());
}

}  // namespace tools::soundgen
