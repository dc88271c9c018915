#pragma once
// In the last room of the outbuilding: walking in shuts the door behind the player; a second
// later, if they are still in, the sounds die away, the outbuilding is taken down round them, the
// room is set down again elsewhere with the player in it, a bang and a black flash cover the
// move, and 3 s on the door opens onto where the room now stands.

#include <vector>

#include <glm/vec3.hpp>

#include "engine/anim/Animator.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Asset.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/player/CharacterController.h"
#include "engine/ui/CanvasGroup.h"
#include "game/core/Platform.h"

namespace engine {
class TypeRegistry;
}

namespace game {

class Door02;

class TriggerMakeOut4 : public engine::Component {
  public:
    // Where the room is set down, under its parent, and where the player is put in it.
    static constexpr glm::vec3 kRoomPosition{-64.0f, -15.82f, -280.0f};
    static constexpr glm::vec3 kRoomRotation{0.0f, 180.0f, 0.0f};
    static constexpr glm::vec3 kPlayerPosition{-2.485f, 2.0f, -131.9f};
    static constexpr glm::vec3 kPlayerRotation{0.0f, 0.0f, 0.0f};

    engine::Ref<engine::GameObject> player{"player"};
    bool prov = false;
    bool one = false;
    std::vector<engine::Ref<engine::AudioSource>> sources;
    engine::Ref<engine::Animator> door{"door"};
    engine::Ref<Door02> door02{"door02"};
    engine::Ref<engine::GameObject> scrimer{"scrimer"};
    engine::Ref<engine::GameObject> room3{"room3"};
    engine::Ref<engine::GameObject> room4{"room4"};
    engine::AssetRef<engine::AudioClip> boom{"boom"};
    engine::Ref<engine::GameObject> scene{"scene"};
    engine::Ref<engine::AudioSource> aus{"aus"};
    engine::Ref<engine::CanvasGroup> canvasBlack{"canvasBlack"};
    engine::Ref<engine::GameObject> trig{"trig"};
    engine::Ref<engine::GameObject> trigGoToCar{"trigGoToCar"};
    engine::Ref<engine::GameObject> docs5{"docs5"};
    int playerLayer = kPlayerLayer;
    engine::Ref<engine::CharacterController> fpc{"fpc"};

    static void Register(engine::TypeRegistry& registry);

  protected:
    void OnCreate() override;
    void OnTriggerEnter(engine::GameObject& other) override;
    void OnTriggerExit(engine::GameObject& other) override;

  private:
    engine::Sequence CorProv();
};

}  // namespace game
