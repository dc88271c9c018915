#pragma once
// An electric lamp that fails and comes back, over and over: dark with a crackle for 0.2 to 0.6 s,
// lit for 0.5 to 2 s.

#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Asset.h"
#include "engine/core/Component.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"

namespace engine {
class TypeRegistry;
}

namespace game {

class MiganieSveta : public engine::Component {
  public:
    engine::Ref<engine::Light> svet{"svet"};
    engine::Ref<engine::AudioSource> aus{"aus"};
    std::vector<engine::AssetRef<engine::AudioClip>> zvukiElectro;
    engine::Ref<engine::MeshRenderer> meshRenderer{"meshRenderer"};
    engine::AssetRef<engine::Material> materialLightON{"materialLightON"};
    engine::AssetRef<engine::Material> materialLightOFF{"materialLightOFF"};

    engine::Sequence Miganie();

    static void Register(engine::TypeRegistry& registry);

  protected:
    void OnCreate() override;
    void OnStart() override;
};

}  // namespace game
