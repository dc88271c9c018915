#pragma once
// The scripted call: a thin sound, and 2 s later knocking starts somewhere while a line asks where
// it comes from.

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Asset.h"
#include "engine/core/Component.h"

namespace engine {
class TypeRegistry;
}

namespace game {

class Stuki;

class MAKEYOURDial : public engine::Component {
  public:
    engine::AssetRef<engine::AudioClip> ultraSound{"ultraSound"};
    engine::Ref<engine::AudioSource> aus{"aus"};
    engine::Ref<Stuki> st{"st"};

    void StartMake();
    engine::Sequence MakeDial();

    static void Register(engine::TypeRegistry& registry);
};

}  // namespace game
