#pragma once
// The brick fence's iron gate: it opens once, with a creak, and stays open.

#include "engine/anim/Animator.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Asset.h"
#include "game/interactables/ItemInfo.h"

namespace game {

class FenceDoorOpen : public ItemInfo {
  public:
    engine::AssetRef<engine::AudioClip> audioCreak{"audioCreak"};
    engine::Ref<engine::AudioSource> audioSource{"audioSource"};
    engine::Ref<engine::Animator> animator{"animator"};
    bool open = false;

    bool CanInteract(engine::GameObject& character) override;
    void Interact(engine::GameObject& character) override;

    static void Register(engine::TypeRegistry& registry);

  protected:
    void OnItemCreate() override;
    void OnItemStart() override;
};

}  // namespace game
