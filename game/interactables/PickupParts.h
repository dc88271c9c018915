#pragma once
// One of the parts scattered over the house and grounds. Taken, it counts on the player's counter
// at once, vanishes, and leaves the scene when its sound has played.

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Asset.h"
#include "engine/render/Renderer.h"
#include "game/interactables/ItemInfo.h"

namespace game {

class IntPart;

class PickupParts : public ItemInfo {
  public:
    engine::AssetRef<engine::AudioClip> partSound{"partSound"};
    engine::Ref<engine::AudioSource> aus{"aus"};
    bool knopka = false;
    // A mesh renderer, or the figure renderer of a part built from several pieces.
    engine::Ref<engine::Renderer> meshRen{"meshRen"};
    engine::Ref<IntPart> intPart{"intPart"};

    bool CanInteract(engine::GameObject& character) override;
    void Interact(engine::GameObject& character) override;

    static void Register(engine::TypeRegistry& registry);

  protected:
    void OnItemCreate() override;
    void OnItemStart() override;

  private:
    engine::Sequence Pickup();
};

}  // namespace game
