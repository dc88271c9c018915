/*
 * Runs tweens as a flat list that Update walks once per call, giving each live, unpaused tween the
 * scaled or unscaled delta. The typed makers wrap a getter and a setter into a start function;
 * Step calls it once the delay is over, which reads the start value and yields the function that
 * writes each later value. Ending a tween only clears its live flag, and the entry is erased at
 * the end of Update, so indices stay valid while game code runs in the middle of a pass. Builders
 * and handles refer to a tween by id, since entries move in memory.
 */
#include "engine/core/TweenService.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/constants.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"

namespace engine {

// Each curve maps 0 to 0 and 1 to 1, which the setters need to recognise the end of a tween. The
// InOut curves join two halves at 0.5: InOutQuad gives 0.5 there from its second branch, where the
// first would give 2 * 0.25, the same value.
float ApplyEase(Ease ease, float t) {
    switch (ease) {
        case Ease::Linear:
            return t;
        case Ease::InQuad:
            return t * t;
        case Ease::OutQuad:
            return t * (2.0f - t);
        case Ease::InOutQuad:
            return t < 0.5f ? 2.0f * t * t : -1.0f + (4.0f - 2.0f * t) * t;
        case Ease::InCubic:
            return t * t * t;
        case Ease::OutCubic: {
            float u = t - 1.0f;
            return u * u * u + 1.0f;
        }
        case Ease::InOutCubic:
            return t < 0.5f ? 4.0f * t * t * t
                            : (t - 1.0f) * (2.0f * t - 2.0f) * (2.0f * t - 2.0f) + 1.0f;
        case Ease::InSine:
            return 1.0f - std::cos(t * glm::half_pi<float>());
        case Ease::OutSine:
            return std::sin(t * glm::half_pi<float>());
        case Ease::InOutSine:
            return -0.5f * (std::cos(glm::pi<float>() * t) - 1.0f);
    }
    return t;
}

TweenService::Builder& TweenService::Builder::Delay(double seconds) {
    if (Tween* t = service_->Find(id_)) t->delay = std::max(0.0, seconds);
    return *this;
}
TweenService::Builder& TweenService::Builder::SetEase(Ease ease) {
    if (Tween* t = service_->Find(id_)) t->ease = ease;
    return *this;
}
TweenService::Builder& TweenService::Builder::Loops(int count, LoopType type) {
    if (Tween* t = service_->Find(id_)) {
        // A count of zero or less still plays once; there is no endless loop.
        t->loops = std::max(1, count);
        t->loopType = type;
    }
    return *this;
}
TweenService::Builder& TweenService::Builder::OnComplete(std::function<void()> callback) {
    if (Tween* t = service_->Find(id_)) t->onComplete = std::move(callback);
    return *this;
}
TweenService::Builder& TweenService::Builder::Unscaled(bool unscaled) {
    if (Tween* t = service_->Find(id_)) t->unscaled = unscaled;
    return *this;
}
TweenService::Builder& TweenService::Builder::Snapping(bool snapping) {
    if (Tween* t = service_->Find(id_)) t->snapping = snapping;
    return *this;
}

// Searches from the back because a builder asks for the tween that was just appended. A tween that
// has ended but is not yet erased counts as missing, and id 0 matches nothing because ids start at
// 1.
TweenService::Tween* TweenService::Find(std::uint64_t id) {
    for (auto it = tweens_.rbegin(); it != tweens_.rend(); ++it)
        if (it->id == id) return it->live ? &*it : nullptr;
    return nullptr;
}

const TweenService::Tween* TweenService::Find(std::uint64_t id) const {
    return const_cast<TweenService*>(this)->Find(id);
}

// Only records the tween; the target's value is neither read nor written before Update reaches it.
// The ease is copied here, so a later SetDefaultEase leaves existing tweens alone.
TweenService::Builder TweenService::Add(Object& target,
                                        std::function<std::function<void(float)>(bool)> start,
                                        double duration) {
    Tween t;
    t.id = nextId_++;
    t.target = &target;
    t.start = std::move(start);
    t.duration = std::max(0.0, duration);
    t.ease = defaultEase_;
    tweens_.push_back(std::move(t));
    return Builder(*this, tweens_.back().id);
}

TweenService::Builder TweenService::Float(Object& target, std::function<float()> get,
                                          std::function<void(float)> set, float to,
                                          double duration) {
    return Add(
        target,
        [get = std::move(get), set = std::move(set),
         to](bool snapping) -> std::function<void(float)> {
            // Read when the delay has passed, not when the tween is made, so a tween delayed
            // behind another one starts from where that one left the value. Snapping is fixed at
            // this moment too.
            float from = get();
            return [from, to, set, snapping](float p) {
                // The end is written exactly: from + (to - from) can miss `to` by a rounding step.
                float v = p == 1.0f ? to : from + (to - from) * p;
                set(snapping ? std::round(v) : v);
            };
        },
        duration);
}

TweenService::Builder TweenService::Vector(Object& target, std::function<glm::vec3()> get,
                                           std::function<void(const glm::vec3&)> set,
                                           const glm::vec3& to, double duration) {
    return Add(
        target,
        [get = std::move(get), set = std::move(set),
         to](bool snapping) -> std::function<void(float)> {
            glm::vec3 from = get();
            return [from, to, set, snapping](float p) {
                glm::vec3 v = p == 1.0f ? to : from + (to - from) * p;
                set(snapping ? glm::round(v) : v);
            };
        },
        duration);
}

TweenService::Builder TweenService::LocalMove(GameObject& object, const glm::vec3& to,
                                              double duration) {
    Ref<GameObject> o = &object;
    return Vector(
        object, [o] { return o->transform().localPosition(); },
        [o](const glm::vec3& v) { o->transform().SetLocalPosition(v); }, to, duration);
}

TweenService::Builder TweenService::LocalMoveX(GameObject& object, float x, double duration) {
    Ref<GameObject> o = &object;
    return Float(
        object, [o] { return o->transform().localPosition().x; },
        [o](float v) {
            // Reads the whole position again on every step and replaces only x, so y and z can be
            // moved by other code or another tween at the same time.
            glm::vec3 p = o->transform().localPosition();
            p.x = v;
            o->transform().SetLocalPosition(p);
        },
        x, duration);
}

TweenService::Builder TweenService::Scale(GameObject& object, float uniform, double duration) {
    Ref<GameObject> o = &object;
    return Vector(
        object, [o] { return o->transform().localScale(); },
        [o](const glm::vec3& v) { o->transform().SetLocalScale(v); }, glm::vec3(uniform), duration);
}

TweenService::Builder TweenService::ScaleY(GameObject& object, float y, double duration) {
    Ref<GameObject> o = &object;
    return Float(
        object, [o] { return o->transform().localScale().y; },
        [o](float v) {
            glm::vec3 s = o->transform().localScale();
            s.y = v;
            o->transform().SetLocalScale(s);
        },
        y, duration);
}

void TweenService::Rewind(const Object& target) {
    // Indexed, with the size read each round, because the setter is game code that may append
    // tweens and move the vector.
    for (std::size_t i = 0; i < tweens_.size(); ++i) {
        if (!tweens_[i].live || tweens_[i].target.get() != &target) continue;
        // A tween still in its delay has changed nothing yet; one that has started goes back to
        // the value it started from.
        if (tweens_[i].started && tweens_[i].apply) Call(i, [&] { tweens_[i].apply(0.0f); });
        tweens_[i].live = false;
    }
}

void TweenService::Kill(const Object& target) {
    for (Tween& t : tweens_)
        if (t.live && t.target.get() == &target) t.live = false;
}

void TweenService::Pause(const Object& target) {
    for (Tween& t : tweens_)
        if (t.live && t.target.get() == &target) t.paused = true;
}

void TweenService::Play(const Object& target) {
    for (Tween& t : tweens_)
        if (t.live && t.target.get() == &target) t.paused = false;
}

void TweenService::KillAll() {
    // Clears flags instead of the vector: a callback may call this during Update, which is still
    // walking the list by index.
    for (Tween& t : tweens_) t.live = false;
}

// Paused tweens and those still waiting out their delay count as well.
bool TweenService::IsTweening(const Object& target) const {
    return std::any_of(tweens_.begin(), tweens_.end(),
                       [&](const Tween& t) { return t.live && t.target.get() == &target; });
}

bool TweenService::IsActive(TweenHandle handle) const {
    return Find(handle.id) != nullptr;
}

std::size_t TweenService::ActiveCount() const {
    return static_cast<std::size_t>(
        std::count_if(tweens_.begin(), tweens_.end(), [](const Tween& t) { return t.live; }));
}

void TweenService::Update(double scaledDelta, double unscaledDelta) {
    // Tweens made by completion callbacks during this pass take their first step next frame.
    const std::size_t count = tweens_.size();
    for (std::size_t i = 0; i < count; ++i) {
        Tween& t = tweens_[i];
        if (!t.live || t.paused) continue;
        if (!t.target) {
            t.live = false;
            continue;
        }
        Step(i, t.unscaled ? unscaledDelta : scaledDelta);
    }
    // The one place where entries leave the list. Erasing keeps the rest in creation order, so of
    // two tweens on the same value the later one writes last.
    std::erase_if(tweens_, [](const Tween& t) { return !t.live; });
}

template <class F>
bool TweenService::Call(std::size_t index, F&& call) {
    try {
        call();
        return true;
    } catch (...) {
        // The entry is looked up again by index, since the call may have moved the vector before
        // it threw.
        world_.ReportException(tweens_[index].target.get(), "tween", std::current_exception());
        tweens_[index].live = false;
        return false;
    }
}

void TweenService::Step(std::size_t index, double delta) {
    // Getters, setters and callbacks are game code: they may throw, and they may add tweens (the
    // vector may move), so the tween is looked up by index after each of them.
    Tween* t = &tweens_[index];
    // The delay is counted on the same clock as the tween itself, and time beyond it carries over:
    // with a delay of 1 and elapsed at 1.1, the first step already shows 0.1 seconds of progress.
    t->elapsed += delta;
    if (t->elapsed < t->delay) return;
    if (!t->started) {
        t->started = true;
        std::function<void(float)> apply;
        if (!Call(index, [&] { apply = tweens_[index].start(tweens_[index].snapping); })) return;
        t = &tweens_[index];
        t->apply = std::move(apply);
    }
    const double total = t->duration * t->loops;
    const double active = t->elapsed - t->delay;
    // The small tolerance absorbs rounding in the summed frame times, which could otherwise put
    // the end off by a frame.
    const bool done = active >= total - 1e-9;
    int loop;
    double frac;
    if (done || t->duration <= 0) {
        // Lands on the end of the last loop however far the frame overshot. A Yoyo tween of two
        // loops ends on loop 1, which runs backwards, so its final value is the start value.
        loop = t->loops - 1;
        frac = 1.0;
    } else {
        loop = std::min(t->loops - 1, static_cast<int>(active / t->duration));
        // With duration 0.5, three loops and 0.8 seconds active, loop is 1 and frac is (0.8 - 0.5)
        // / 0.5 = 0.6. Yoyo turns that into 0.4 because odd loops run backwards.
        frac = (active - loop * t->duration) / t->duration;
    }
    const bool backwards = t->loopType == LoopType::Yoyo && loop % 2 == 1;
    const float p = ApplyEase(t->ease, static_cast<float>(backwards ? 1.0 - frac : frac));
    if (!Call(index, [&] { tweens_[index].apply(p); })) return;
    if (!done && tweens_[index].duration > 0) return;

    // Moved into a local so that the function stays in place while it runs, even if it adds tweens
    // and the vector moves. The tween is still live during the callback, so IsTweening reports
    // true for its target there unless the callback ends it.
    std::function<void()> onComplete = std::move(tweens_[index].onComplete);
    if (onComplete) Call(index, onComplete);
    // The callback may have rewound this tween; either way it has ended.
    tweens_[index].live = false;
}

}  // namespace engine
