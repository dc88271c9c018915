#pragma once
// A door that never opens: using it rattles the lock and says it is locked.

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Asset.h"
#include "game/interactables/ItemInfo.h"

namespace game {

class noOpen : public ItemInfo {
  public:
    engine::AssetRef<engine::AudioClip> lockSound{"lockSound"};
    engine::Ref<engine::AudioSource> aus{"aus"};
    bool canInteract = false;

    bool CanInteract(engine::GameObject& character) override;
    void Interact(engine::GameObject& character) override;

    static void Register(engine::TypeRegistry& registry);

  protected:
    void OnItemCreate() override;
    void OnItemStart() override;

  private:
    engine::Sequence DoorLock();
};

}  // namespace game
