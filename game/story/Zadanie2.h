#pragma once
// What the task asked for, done: used once, it makes the task's door and the doors beyond it
// usable, wakes the floorboards ahead, takes away the key that stood for the task and its locked
// stand-in, and says the task is done once its sound has played.

#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Asset.h"
#include "engine/physics/Collider.h"
#include "game/interactables/ItemInfo.h"

namespace game {

class Doors;

class Zadanie2 : public ItemInfo {
  public:
    engine::Ref<Doors> scriptDoor{"scriptDoor"};
    engine::AssetRef<engine::AudioClip> doorLocked{"doorLocked"};
    engine::Ref<engine::GameObject> triggerZadanie{"triggerZadanie"};
    engine::Ref<engine::GameObject> keyGO{"keyGO"};
    std::vector<engine::Ref<Doors>> doorsEnable;
    engine::Ref<engine::GameObject> floorcrackingTrigger{"floorcrackingTrigger"};
    engine::Ref<engine::AudioSource> aus{"aus"};
    engine::Ref<engine::Collider> coll{"coll"};

    void Interact(engine::GameObject& character) override;

    static void Register(engine::TypeRegistry& registry);

  protected:
    void OnItemCreate() override;

  private:
    engine::Sequence StartTimeText();
};

}  // namespace game
