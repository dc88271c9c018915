#pragma once
// The easter egg: a place where she waits. Walking in is logged, the player is told what they
// found, the way back shuts, and after she has vanished the run ends on the game-over screen.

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

class ElapsedTime;
class GameOver;

class TriggerPashalka : public engine::Component {
  public:
    engine::Ref<engine::GameObject> scrimer{"scrimer"};
    engine::AssetRef<engine::AudioClip> clipIschezanie{"clipIschezanie"};
    engine::Ref<engine::AudioSource> fon{"fon"};
    engine::Ref<engine::GameObject> myCollider{"myCollider"};
    engine::Ref<GameOver> gOver{"gOver"};
    int playerLayer = kPlayerLayer;
    engine::Ref<ElapsedTime> elapsedTime{"elapsedTime"};
    engine::Ref<engine::AudioSource> aus{"aus"};
    bool prov = false;

    static void Register(engine::TypeRegistry& registry);

  protected:
    void OnCreate() override;
    void OnStart() override;
    void OnTriggerEnter(engine::GameObject& other) override;

  private:
    engine::Sequence Pas();
};

}  // namespace game
