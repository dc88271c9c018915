#pragma once
// The sounds of a door driven by an animator: its opening and closing clips call these as
// animation events.

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Asset.h"
#include "engine/core/Component.h"

namespace engine {
class TypeRegistry;
}

namespace game {

class DoorSound : public engine::Component {
  public:
    engine::Ref<engine::AudioSource> aus{"aus"};

    void DoorOpen(engine::AssetRef<engine::AudioClip> openClip);
    void DoorClose(engine::AssetRef<engine::AudioClip> closeClip);

    static void Register(engine::TypeRegistry& registry);

  protected:
    void OnStart() override;
};

}  // namespace game
