/*
 * Moves enrolled animation components on once a frame. Components add themselves to the system of
 * their own world through Enrol; after the updates, Run passes over the players and then the
 * animators, advancing each active one and sending the events it collected.
 */
#include "engine/anim/AnimationSystem.h"

#include "engine/anim/AnimationEvents.h"
#include "engine/anim/Animator.h"
#include "engine/anim/ClipPlayer.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"

namespace engine {

namespace {
template <class T>
AnimationSystem* SystemOf(T& component) {
    AnimationSystem* system = component.world().template GetSystem<AnimationSystem>();
    if (!system)
        LogDebug("{} on {} will not move: this world has no animation system (InstallAnim)",
                 component.typeName(), component.gameObject().Path());
    return system;
}
}  // namespace

void AnimationSystem::Enrol(ClipPlayer& player) {
    if (AnimationSystem* system = SystemOf(player)) system->players_.emplace_back(&player);
}

void AnimationSystem::Enrol(Animator& animator) {
    if (AnimationSystem* system = SystemOf(animator)) system->animators_.emplace_back(&animator);
}

template <class T>
void AnimationSystem::Run(std::vector<Ref<T>>& list, double delta) {
    // A Ref whose component is gone tests false; dropping those first keeps the lists from
    // growing.
    std::erase_if(list, [](const Ref<T>& r) { return !r; });
    // Components made by an event start next frame; an event that empties the scene ends the pass.
    const std::size_t count = list.size();
    for (std::size_t i = 0; i < count && i < list.size(); ++i) {
        // An event sent earlier in this pass may have destroyed or disabled a later component.
        T* c = list[i].get();
        if (!c || !c->IsActiveAndEnabled()) continue;
        fired_.clear();
        c->world().Guard(c, "animation", [&] { c->Animate(delta, fired_); });
        // Sent after Animate returns, so an operation that starts or stops a clip does not alter
        // the playback while it is advancing.
        if (!fired_.empty()) SendEvents(c->gameObject(), fired_, assets_);
    }
}

void AnimationSystem::OnAfterUpdate(World& world) {
    const double delta = world.time().deltaTime;
    Run(players_, delta);
    Run(animators_, delta);
}

void AnimationSystem::OnSceneUnloaded(World&) {
    players_.clear();
    animators_.clear();
}

}  // namespace engine
