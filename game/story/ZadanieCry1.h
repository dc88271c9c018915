#pragma once
// Ends the crying, once: what stands for it goes dark, the sound fades out over a second and the
// crying object is gone. The scene calls CryDestroy by name, from a door's message.

#include "engine/audio/AudioSource.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"

namespace engine {
class TypeRegistry;
}

namespace game {

class ZadanieCry1 : public engine::Component {
  public:
    engine::Ref<engine::GameObject> cryGO{"cryGO"};
    engine::Ref<engine::GameObject> fon{"fon"};
    engine::Ref<engine::AudioSource> aus{"aus"};
    bool activated = false;

    void CryDestroy();

    static void Register(engine::TypeRegistry& registry);

  protected:
    void OnCreate() override;
    void OnStart() override;
};

}  // namespace game
