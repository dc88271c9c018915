#pragma once
// The maintainers' overlay, for --verbose runs: F3 shows and hides, over whatever scene is up,
// the ghost's state (the attack cycle's countdowns, the chase agent's path), every door's state,
// the game's shared flags, the stopwatch and where the last frame's time went, system by system.
// It is drawn as a canvas of its own, made in the scene while shown (and made again after a scene
// change), and measures frame time only while shown. Nothing of it exists in a run without
// --verbose, and nothing the game does reads it.

#include <string>

#include "engine/core/Handle.h"
#include "engine/core/System.h"
#include "engine/ui/Text.h"

namespace app {

class DebugOverlay : public engine::System {
  public:
    void OnLateFrame(engine::World& world) override;

    bool IsShown() const { return shown_; }
    // What the overlay shows now, a line a fact.
    static std::string Describe(engine::World& world);

  private:
    void Show(engine::World& world);

    bool shown_ = false;
    engine::Ref<engine::GameObject> canvas_;
    engine::Ref<engine::GameObject> panel_;
    engine::Ref<engine::Text> text_;
    long frame_ = 0;
};

}  // namespace app
