#pragma once
// The key of a locked door. Taking it unlocks the door at once, so the player may open it before
// anything is said; a second later the crying starts, and once the key's sound has rung out the
// player is told where it comes from.

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Asset.h"
#include "engine/render/Renderer.h"
#include "game/interactables/ItemInfo.h"

namespace game {

class Doors;

class KeyPickup : public ItemInfo {
  public:
    engine::Ref<engine::GameObject> keyGOParent{"keyGOParent"};
    engine::Ref<Doors> doorScript{"doorScript"};
    engine::AssetRef<engine::AudioClip> keySound{"keySound"};
    engine::Ref<engine::GameObject> cryGO{"cryGO"};
    bool knopka = false;
    engine::Ref<engine::AudioSource> aus{"aus"};
    // A mesh renderer, or the figure renderer of a key built from several pieces.
    engine::Ref<engine::Renderer> meshren{"meshren"};

    bool CanInteract(engine::GameObject& character) override;
    void Interact(engine::GameObject& character) override;

    static void Register(engine::TypeRegistry& registry);

  protected:
    void OnItemCreate() override;
    void OnItemStart() override;

  private:
    engine::Sequence TextKey();
};

}  // namespace game
