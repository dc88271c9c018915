#pragma once
// A one-time encounter: crossing its volume sets off a scream, and 5 s later the ghost stands in
// the level. While she is in view she glides towards the player and her walker takes her on; the
// first sight of her starts her fade to nothing, after which she and the encounter are gone.

#include "engine/audio/AudioSource.h"
#include "engine/core/Asset.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/render/Material.h"
#include "game/core/Platform.h"

namespace engine {
class TypeRegistry;
}

namespace game {

class NavMesh;

class Shagi : public engine::Component {
  public:
    engine::AssetRef<engine::Material> mat{"mat"};
    engine::Ref<engine::GameObject> scrimer{"scrimer"};
    engine::Ref<NavMesh> agent{"agent"};
    engine::Ref<engine::AudioSource> soundKrik{"soundKrik"};
    int playerLayer = kPlayerLayer;
    bool b = false;
    engine::Ref<engine::GameObject> player{"player"};
    bool da = false;

    engine::Sequence Cor();
    engine::Sequence Vis();

    static void Register(engine::TypeRegistry& registry);

  protected:
    void OnCreate() override;
    void OnStart() override;
    void OnUpdate() override;
    void OnTriggerEnter(engine::GameObject& other) override;
};

}  // namespace game
