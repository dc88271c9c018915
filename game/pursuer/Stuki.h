#pragma once
// Something that knocks every 2 to 4 s until the player answers it; the answer silences it at once
// and can start the knocking at the next one, so the knocks lead the player on.

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Asset.h"
#include "game/interactables/ItemInfo.h"

namespace game {

class Stuki : public ItemInfo {
  public:
    engine::Ref<engine::AudioSource> aus{"aus"};
    engine::AssetRef<engine::AudioClip> clip{"clip"};
    bool useStuki = false;
    engine::Ref<Stuki> stuki{"stuki"};
    bool bl = false;

    void Interact(engine::GameObject& character) override;
    void StartStuk();
    engine::Sequence Stuk();

    static void Register(engine::TypeRegistry& registry);

  protected:
    void OnItemStart() override;
};

}  // namespace game
