#pragma once
// A door driven by its animator's "Open" parameter: its motion and its sounds come from the
// animator's states. The ghost opens such doors when she bumps into them; in the outbuilding one
// of them hands over to a trigger the first time it is opened from inside.

#include "engine/anim/Animator.h"
#include "engine/audio/AudioSource.h"
#include "game/interactables/ItemInfo.h"

namespace game {

class TriggerMakeOut;

class Door02 : public ItemInfo {
  public:
    bool useTriggerMakeOut = false;
    engine::Ref<TriggerMakeOut> triggerMakeOut{"triggerMakeOut"};
    engine::Ref<engine::Animator> animator{"animator"};
    engine::Ref<engine::AudioSource> audioSource{"audioSource"};
    bool Open = false;

    bool CanInteract(engine::GameObject& character) override;
    void Interact(engine::GameObject& character) override;
    std::string AbilityMessage() override;
    void OpenClose();

    static void Register(engine::TypeRegistry& registry);

  protected:
    void OnItemCreate() override;
    void OnItemStart() override;
};

}  // namespace game
