#pragma once
// The rain outside the house and the house's own volume: outdoors the rain effect follows the
// player and its sound rides along; indoors the outdoor rain stops, its sound stays where it was,
// and the indoor rain object takes over.

#include "engine/audio/AudioSource.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "game/core/Platform.h"

namespace engine {
class TypeRegistry;
}

namespace game {

class rain : public engine::Component {
  public:
    // True while the player is inside the house volume.
    static bool InHouse;

    engine::Ref<engine::GameObject> Player{"Player"};
    engine::Ref<engine::GameObject> audioSourcesRainGOParent{"audioSourcesRainGOParent"};
    engine::Ref<engine::GameObject> rainGO{"rainGO"};
    engine::Ref<engine::GameObject> rainAIGO{"rainAIGO"};
    int playerLayer = kPlayerLayer;
    engine::Ref<engine::AudioSource> audioSourcesRainGO{"audioSourcesRainGO"};

    // Where the outdoor rain goes for a player standing at `p`.
    static glm::vec3 RainPosition(const glm::vec3& p);

    static void Register(engine::TypeRegistry& registry);

  protected:
    void OnStart() override;
    void OnUpdate() override;
    void OnTriggerEnter(engine::GameObject& other) override;
    void OnTriggerExit(engine::GameObject& other) override;
};

}  // namespace game
