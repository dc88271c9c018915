#pragma once
// The last key, which opens the way to the finale. It lies switched off until the well gives it
// up; taken, it switches the finale on and is gone at once, so its sound plays on a source of the
// scene's choosing elsewhere.

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Asset.h"
#include "game/interactables/ItemInfo.h"

namespace game {

class KeyEnd : public ItemInfo {
  public:
    // The finale's component; only its enable switch is used.
    engine::Ref<engine::Component> end{"end"};
    engine::AssetRef<engine::AudioClip> keySound{"keySound"};
    engine::Ref<engine::AudioSource> aus{"aus"};
    bool da = false;

    bool CanInteract(engine::GameObject& character) override;
    void Interact(engine::GameObject& character) override;

    static void Register(engine::TypeRegistry& registry);

  protected:
    void OnItemStart() override;
};

}  // namespace game
