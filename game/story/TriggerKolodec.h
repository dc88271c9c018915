#pragma once
// The well, once the encounter is over: used, it opens the chest beside it and gives up the last
// key, grinds its lid aside, and when that sound has ended the player says it worked. Used once,
// it switches itself off.

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Asset.h"
#include "game/interactables/ItemInfo.h"

namespace game {

class KeyEnd;
class OpenChest;

class TriggerKolodec : public ItemInfo {
  public:
    engine::Ref<engine::GameObject> triggerPobeg{"triggerPobeg"};
    engine::Ref<KeyEnd> key{"key"};
    engine::Ref<OpenChest> chest{"chest"};
    engine::AssetRef<engine::AudioClip> clip{"clip"};
    engine::Ref<engine::AudioSource> aus{"aus"};
    bool da = false;

    bool CanInteract(engine::GameObject& character) override;
    void Interact(engine::GameObject& character) override;
    void Text();

    static void Register(engine::TypeRegistry& registry);

  protected:
    void OnItemCreate() override;
    void OnItemStart() override;
};

}  // namespace game
