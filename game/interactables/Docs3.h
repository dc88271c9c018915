#pragma once
// The last note of episode 1. Opening it stops the stopwatch and logs the episode as complete
// with the play time up to that moment; closing it stops the ghost's attacks and lets the game
// run for two seconds, then freezes it under the end screen and unlocks episode 2 for good.

#include "engine/audio/AudioClip.h"
#include "engine/core/Asset.h"
#include "engine/ui/Button.h"
#include "game/interactables/NotePage.h"

namespace game {

class ElapsedTime;

class Docs3 : public NotePage {
  public:
    bool naj = false;
    engine::Ref<engine::Button> ButtonClosed3{"ButtonClosed3"};
    engine::Ref<engine::GameObject> canvasEnd{"canvasEnd"};
    engine::AssetRef<engine::AudioClip> aud{"aud"};
    engine::Ref<engine::GameObject> buttonCloseEyes{"buttonCloseEyes"};
    engine::Ref<ElapsedTime> elapsedTime{"elapsedTime"};
    bool interactDisable = false;
    // The screamer attack cycle; only its enable switch is used.
    engine::Ref<engine::Component> scr2{"scr2"};

    bool CanInteract(engine::GameObject& character) override;
    void Interact(engine::GameObject& character) override;
    void PageON() override;
    void PageOFF() override;

    static void Register(engine::TypeRegistry& registry);

  protected:
    void OnItemStart() override;

  private:
    engine::Sequence OffPage();
};

}  // namespace game
