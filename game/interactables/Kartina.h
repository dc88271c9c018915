#pragma once
// The painting that can be looked at once: a frightening second picture flashes for 0.6 s with a
// scream, the play time goes to analytics as an easter egg, and the painting's interactable leaves
// when the scream has played out. The pictures themselves are separate objects and stay.

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Asset.h"
#include "game/interactables/ItemInfo.h"

namespace game {

class ElapsedTime;

class Kartina : public ItemInfo {
  public:
    engine::Ref<engine::GameObject> kartina1{"kartina1"};
    engine::Ref<engine::GameObject> kartina2{"kartina2"};
    engine::AssetRef<engine::AudioClip> scrimSound{"scrimSound"};
    engine::Ref<engine::GameObject> scrimTrigger{"scrimTrigger"};
    engine::Ref<ElapsedTime> elapsedTime{"elapsedTime"};
    engine::Ref<engine::AudioSource> aus{"aus"};
    bool canInteract = false;

    bool CanInteract(engine::GameObject& character) override;
    void Interact(engine::GameObject& character) override;

    static void Register(engine::TypeRegistry& registry);

  protected:
    void OnItemCreate() override;
    void OnItemStart() override;

  private:
    engine::Sequence Kartini();
};

}  // namespace game
