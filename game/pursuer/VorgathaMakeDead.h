#pragma once
// The ghost's kill zone: the player walking into it loses, once, through the game-over screen;
// her body is hidden at once and the listed sounds fall silent.

#include <vector>

#include "engine/audio/AudioSource.h"
#include "engine/core/Component.h"
#include "engine/render/Renderer.h"
#include "game/core/Platform.h"

namespace engine {
class TypeRegistry;
}

namespace game {

class GameOver;

class VorgathaMakeDead : public engine::Component {
  public:
    engine::Ref<GameOver> gOver{"gOver"};
    engine::Ref<engine::Renderer> vorgathaRen{"vorgathaRen"};
    std::vector<engine::Ref<engine::AudioSource>> aus;
    int playerLayer = kPlayerLayer;
    bool da = false;

    static void Register(engine::TypeRegistry& registry);

  protected:
    void OnStart() override;
    void OnTriggerEnter(engine::GameObject& other) override;
};

}  // namespace game
