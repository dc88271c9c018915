#pragma once
// Moves every clip player and animator on once a frame, after the components' updates: clip
// players in the order they were created, then animators in the order they were created. Each one
// advances by the frame's scaled delta, writes the local transforms its clips drive, then has its
// animation events sent to its object before the next one moves.

#include <vector>

#include "engine/anim/ClipPlayback.h"
#include "engine/core/Handle.h"
#include "engine/core/System.h"

namespace engine {

class Animator;
class AssetLibrary;
class ClipPlayer;
class World;

class AnimationSystem : public System {
  public:
    explicit AnimationSystem(AssetLibrary& assets) : assets_(assets) {}

    // Where event arguments that name assets are looked up.
    AssetLibrary& assets() const { return assets_; }

    // Called by the components when they are created; a world without the system leaves them
    // still, with one debug line.
    static void Enrol(ClipPlayer& player);
    static void Enrol(Animator& animator);

    void OnAfterUpdate(World& world) override;
    void OnSceneUnloaded(World& world) override;

  private:
    template <class T>
    void Run(std::vector<Ref<T>>& list, double delta);

    AssetLibrary& assets_;
    std::vector<Ref<ClipPlayer>> players_;
    std::vector<Ref<Animator>> animators_;
    std::vector<ClipPlayback::FiredEvent> fired_;
};

}  // namespace engine
