#include "engine/anim/ClipPlayback.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"

namespace engine {

namespace {

// Summed frame deltas land a hair short of a clip's or a fade's end; within this the end counts as
// reached, so a one-second clip ends on the sixtieth frame at 60 frames a second, not the
// sixty-first.
constexpr double kEndSlack = 1e-6;

bool Loops(WrapMode wrap, double length) {
    return wrap == WrapMode::Loop && length > 0;
}

// A time past the end, or within the slack of it, is the end itself; the same holds for the start,
// where a clip played backward ends.
double Clamped(double time, double length) {
    if (time >= length - kEndSlack) return length;
    return time <= kEndSlack ? 0.0 : time;
}

}  // namespace

void ClipPlayback::Start(GameObject& root, const std::shared_ptr<AnimationClip>& clip,
                         const StartOptions& options) {
    if (!clip) return;
    auto running = std::find_if(plays_.begin(), plays_.end(),
                                [&](const Play& p) { return p.clip == clip && !p.ended; });
    if (!options.restart && running != plays_.end() && running + 1 == plays_.end()) {
        // Already driving the pose: it goes on, the way it is now asked to, and a start without a
        // fade ends a fade under way.
        running->speed = options.speed;
        if (options.fade <= 0 && fade_.active) {
            plays_.erase(plays_.begin(), plays_.end() - 1);
            fade_ = {};
            from_.clear();
        }
        return;
    }
    const std::uint64_t frame = root.world().time().frameCount;
    Play play;
    if (!options.restart && running != plays_.end()) {
        play = *running;
    } else {
        play.clip = clip;
        play.startFrame = frame;
        // Played backward, a clip runs from its end to its start.
        play.time = options.speed < 0 ? clip->length : 0.0;
    }
    play.speed = options.speed;
    play.wrap = options.wrap;
    std::erase_if(plays_, [&](const Play& p) { return p.clip == clip; });
    if (options.fade > 0) {
        fade_ = {true, options.fade, 0.0, frame, false};
    } else {
        fade_ = {};
        plays_.clear();
    }
    plays_.push_back(std::move(play));
    Bind(root, *clip, fade_.active);
}

void ClipPlayback::Stop() {
    plays_.clear();
    fade_ = {};
    targets_.clear();
    from_.clear();
}

bool ClipPlayback::IsPlaying() const {
    return std::any_of(plays_.begin(), plays_.end(), [](const Play& p) { return !p.ended; });
}

bool ClipPlayback::IsPlaying(const AnimationClip& clip) const {
    return std::any_of(plays_.begin(), plays_.end(),
                       [&](const Play& p) { return p.clip.get() == &clip && !p.ended; });
}

const AnimationClip* ClipPlayback::drivingClip() const {
    return plays_.empty() ? nullptr : plays_.back().clip.get();
}

bool ClipPlayback::drivingReachedEnd() const {
    return !plays_.empty() &&
           Clamped(plays_.back().time, plays_.back().clip->length) >= plays_.back().clip->length;
}

void ClipPlayback::Bind(GameObject& root, const AnimationClip& clip, bool keepPose) {
    targets_.clear();
    from_.clear();
    for (const AnimationTrack& track : clip.tracks) {
        GameObject* target = root.Find(track.path());
        if (!target)
            LogDebug("clip {} on {}: no object \"{}\" below it; that track stays still", clip.name,
                     root.Path(), track.path());
        targets_.emplace_back(target);
        if (!keepPose) continue;
        Pose pose;
        if (target) {
            const Transform& t = target->transform();
            pose.vector = track.property() == AnimatedProperty::LocalScale ? t.localScale()
                                                                           : t.localPosition();
            pose.rotation = t.localRotation();
        }
        from_.push_back(pose);
    }
}

void ClipPlayback::Move(Play& play, double delta, std::uint64_t frame,
                        std::vector<FiredEvent>& fired) {
    const bool first = !play.shown;
    const double before = play.time;
    if (!first || play.startFrame != frame) play.time += delta * play.speed;
    play.shown = true;

    const AnimationClip& clip = *play.clip;
    const double length = clip.length;
    const bool backward = play.speed < 0;
    // The first pass includes its starting instant, so events at the start fire on the frame a
    // clip starts (its end, for a clip played backward).
    auto passed = [&](double t, double from, double to) {
        if (backward) return (t < from || (first && t <= from)) && t >= to;
        return (t > from || (first && t >= from)) && t <= to;
    };
    // Events passed, in the order the playhead met them.
    std::vector<std::pair<double, std::size_t>> met;
    if (Loops(play.wrap, length)) {
        const auto firstCycle =
            static_cast<long long>(std::floor(std::min(before, play.time) / length));
        const auto lastCycle =
            static_cast<long long>(std::floor(std::max(before, play.time) / length));
        for (long long cycle = firstCycle; cycle <= lastCycle; ++cycle)
            for (std::size_t i = 0; i < clip.events.size(); ++i) {
                const double t = static_cast<double>(cycle) * length + clip.events[i].time;
                if (passed(t, before, play.time)) met.emplace_back(t, i);
            }
    } else {
        const double from = Clamped(before, length);
        const double to = Clamped(play.time, length);
        for (std::size_t i = 0; i < clip.events.size(); ++i)
            if (passed(clip.events[i].time, from, to)) met.emplace_back(clip.events[i].time, i);
        if (play.wrap == WrapMode::Once && (backward ? to <= 0.0 : to >= length)) play.ended = true;
    }
    if (backward) std::reverse(met.begin(), met.end());
    for (const auto& [time, index] : met) fired.push_back({play.clip, index});
}

void ClipPlayback::WritePose(const Play& play) {
    const AnimationClip& clip = *play.clip;
    const double length = clip.length;
    double at = 0.0;
    if (length > 0)
        at = Loops(play.wrap, length) ? std::fmod(play.time, length) : Clamped(play.time, length);
    // A looping clip played backward goes below its start; it is at the same point of its cycle.
    if (at < 0) at += length;
    const auto time = static_cast<float>(at);
    const float weight = fade_.active
                             ? static_cast<float>(std::min(
                                   1.0, Clamped(fade_.elapsed, fade_.duration) / fade_.duration))
                             : 1.0f;
    const bool blend = fade_.active && weight < 1.0f;

    const std::size_t count = std::min(clip.tracks.size(), targets_.size());
    for (std::size_t i = 0; i < count; ++i) {
        const AnimationTrack& track = clip.tracks[i];
        GameObject* target = targets_[i].get();
        if (!target || track.keyCount() == 0) continue;
        Transform& t = target->transform();
        const bool blendThis = blend && i < from_.size();
        switch (track.property()) {
            case AnimatedProperty::LocalPosition: {
                const glm::vec3 v = track.SampleVector(time);
                t.SetLocalPosition(blendThis ? glm::mix(from_[i].vector, v, weight) : v);
                break;
            }
            case AnimatedProperty::LocalScale: {
                const glm::vec3 v = track.SampleVector(time);
                t.SetLocalScale(blendThis ? glm::mix(from_[i].vector, v, weight) : v);
                break;
            }
            case AnimatedProperty::LocalRotation: {
                const glm::quat q = track.SampleRotation(time);
                t.SetLocalRotation(blendThis ? glm::slerp(from_[i].rotation, q, weight) : q);
                break;
            }
        }
    }
}

void ClipPlayback::Advance(GameObject& root, double delta, std::vector<FiredEvent>& fired) {
    const std::uint64_t frame = root.world().time().frameCount;
    for (Play& play : plays_) Move(play, delta, frame, fired);
    if (fade_.active) {
        if (fade_.shown || fade_.startFrame != frame) fade_.elapsed += delta;
        fade_.shown = true;
    }
    if (plays_.empty()) return;
    WritePose(plays_.back());

    if (fade_.active && Clamped(fade_.elapsed, fade_.duration) >= fade_.duration) {
        plays_.erase(plays_.begin(), plays_.end() - 1);
        fade_ = {};
        from_.clear();
    }
    // Ended clips stop; the driving one once no cross-fade blends towards it any more.
    for (std::size_t i = 0; i + 1 < plays_.size();) {
        if (plays_[i].ended)
            plays_.erase(plays_.begin() + static_cast<std::ptrdiff_t>(i));
        else
            ++i;
    }
    if (plays_.back().ended && !fade_.active) {
        plays_.pop_back();
        targets_.clear();
    }
}

}  // namespace engine
