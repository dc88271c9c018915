/*
 * Runs a controller's state machine for one object and hands the clip of the current state to a
 * ClipPlayback. Each frame Animate takes over a changed controller, enters the entry state if
 * there is none yet, follows at most one transition, then advances the playback. Parameter values
 * live here, indexed like the controller's parameters, so the controller itself is only read.
 */
#include "engine/anim/Animator.h"

#include "engine/anim/AnimationSystem.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"

namespace engine {

namespace {
const std::string kNoState;
}  // namespace

void Animator::OnCreate() {
    AnimationSystem::Enrol(*this);
}

// Resets state, playback and values when the controller differs from the one last prepared for.
// Every later call returns at once, which keeps values set before the first frame.
void Animator::Prepare() {
    if (preparedFor_ == controller) return;
    preparedFor_ = controller;
    state_ = -1;
    playback_.Stop();
    values_.clear();
    if (controller)
        for (const AnimatorParameter& p : controller->parameters) values_.push_back(p.defaultValue);
}

int Animator::FindParameter(const std::string& name) const {
    const int index = controller ? controller->FindParameter(name) : -1;
    if (index < 0)
        LogDebug("Animator on {}: no parameter \"{}\" in its controller", gameObject().Path(),
                 name);
    return index;
}

void Animator::SetBool(const std::string& name, bool value) {
    Prepare();
    const int index = FindParameter(name);
    if (index >= 0) values_[static_cast<std::size_t>(index)] = value;
}

bool Animator::GetBool(const std::string& name) const {
    const int index = FindParameter(name);
    if (index < 0) return false;
    // A const read cannot prepare, so until that has happened values_ may belong to another
    // controller and the default is given instead.
    if (preparedFor_ == controller) return values_[static_cast<std::size_t>(index)];
    return controller->parameters[static_cast<std::size_t>(index)].defaultValue;
}

const std::string& Animator::currentStateName() const {
    if (!controller) return kNoState;
    const int state = preparedFor_ == controller && state_ >= 0 ? state_ : controller->entry;
    return controller->states[static_cast<std::size_t>(state)].name;
}

// Needs a current state. A state without a clip counts as ended at once; a looping one from the
// end of its first cycle on, since its play time keeps growing.
bool Animator::PlayedToEnd() const {
    const AnimatorState& state = controller->states[static_cast<std::size_t>(state_)];
    return !state.clip || playback_.drivingClip() != state.clip.get() ||
           playback_.drivingReachedEnd();
}

const AnimatorTransition* Animator::NextTransition() const {
    auto mayFire = [&](const AnimatorTransition& t) {
        // Without this, a transition from any state would restart its target every frame while its
        // conditions hold.
        if (t.to == state_) return false;
        for (const AnimatorCondition& c : t.conditions)
            if (values_[static_cast<std::size_t>(c.parameter)] != c.value) return false;
        return !t.afterClipEnds || PlayedToEnd();
    };
    for (const AnimatorTransition& t : controller->transitions)
        if (t.from == AnimatorTransition::kAnyState && mayFire(t)) return &t;
    for (const AnimatorTransition& t : controller->transitions)
        if (t.from == state_ && mayFire(t)) return &t;
    return nullptr;
}

void Animator::Enter(int state, float fade) {
    state_ = state;
    const AnimatorState& s = controller->states[static_cast<std::size_t>(state)];
    if (!s.clip) {
        if (!s.clipName.empty())
            LogDebug(
                "Animator on {}: state {} names clip {}, which was never looked up; it holds the "
                "pose",
                gameObject().Path(), s.name, s.clipName);
        // Stopping writes no transforms, so the objects stay as last posed and the fade goes
        // unused.
        playback_.Stop();
        return;
    }
    // A clip whose wrap mode is Once is clamped here too: it stays the driving clip at its last
    // pose, where PlayedToEnd can still see it.
    const bool loop = s.loop.value_or(s.clip->wrap == WrapMode::Loop);
    // The final true asks for a restart, so a state sharing its clip with the previous one begins
    // it anew.
    playback_.Start(gameObject(), s.clip.shared(),
                    {fade, s.speed, loop ? WrapMode::Loop : WrapMode::Clamp, true});
}

void Animator::Animate(double delta, std::vector<ClipPlayback::FiredEvent>& fired) {
    Prepare();
    if (!controller) return;
    // Must come before NextTransition, which uses state_ as an index. The entry state may be left
    // again in this same frame.
    if (state_ < 0) Enter(controller->entry, 0.0f);
    if (const AnimatorTransition* t = NextTransition()) Enter(t->to, t->fade);
    playback_.Advance(gameObject(), delta, fired);
}

}  // namespace engine
