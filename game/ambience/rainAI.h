#pragma once
// One room volume of the house: while the player stands in it, the indoor rain object moves to
// the room's outer wall, and a room with a door to the outside hears the rain through that door as
// far as it stands open.

#include "engine/audio/AudioSource.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "game/core/Platform.h"

namespace engine {
class TypeRegistry;
}

namespace game {

class Doors;

class rainAI : public engine::Component {
  public:
    enum class Triggers : std::int32_t { trigger1 = 0, trigger2 = 1, trigger3 = 2, trigger4 = 3 };

    // True when the last room volume the player stood in is the kitchen.
    static bool inKitchen;

    engine::Ref<engine::GameObject> rainAIGO{"rainAIGO"};
    engine::Ref<engine::AudioSource> audioSourceRain{"audioSourceRain"};
    engine::Ref<Doors> mainDoor{"mainDoor"};
    engine::Ref<Doors> backDoor{"backDoor"};
    Triggers myTrig = Triggers::trigger1;
    int playerLayer = kPlayerLayer;

    static void Register(engine::TypeRegistry& registry);

  protected:
    void OnStart() override;
    void OnTriggerStay(engine::GameObject& other) override;
};

}  // namespace game
