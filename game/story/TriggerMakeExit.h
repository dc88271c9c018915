#pragma once
// On the way out of the outbuilding's grounds: the door and the gate of the brick fence swing
// shut behind the player and the gate stays shut for good, the well can be used now, and the
// player is told to go back; then a last sound, and what was left of the encounter is gone.

#include "engine/anim/Animator.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Asset.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "game/core/Platform.h"

namespace engine {
class TypeRegistry;
}

namespace game {

class FenceDoorOpen;
class TriggerKolodec;

class TriggerMakeExit : public engine::Component {
  public:
    engine::Ref<engine::Animator> door{"door"};
    engine::Ref<engine::Animator> brickF{"brickF"};
    engine::Ref<engine::GameObject> make{"make"};
    engine::AssetRef<engine::AudioClip> clip{"clip"};
    engine::Ref<TriggerKolodec> kolodec{"kolodec"};
    int playerLayer = kPlayerLayer;
    engine::Ref<engine::AudioSource> aus{"aus"};
    engine::Ref<FenceDoorOpen> fence{"fence"};
    bool da = false;

    static void Register(engine::TypeRegistry& registry);

  protected:
    void OnCreate() override;
    void OnStart() override;
    void OnTriggerEnter(engine::GameObject& other) override;

  private:
    engine::Sequence TextDial();
};

}  // namespace game
