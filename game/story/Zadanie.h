#pragma once
// A door that will not open yet: trying it rattles the lock, and a second after the rattle the
// player is told what has to be done first. It can be tried again once the line is up.

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Asset.h"
#include "game/interactables/ItemInfo.h"

namespace game {

class Zadanie : public ItemInfo {
  public:
    engine::AssetRef<engine::AudioClip> doorLocked{"doorLocked"};
    engine::Ref<engine::AudioSource> aus{"aus"};
    bool canInteract = false;

    bool CanInteract(engine::GameObject& character) override;
    void Interact(engine::GameObject& character) override;

    static void Register(engine::TypeRegistry& registry);

  protected:
    void OnItemCreate() override;
    void OnItemStart() override;

  private:
    engine::Sequence StartTimeText();
};

}  // namespace game
