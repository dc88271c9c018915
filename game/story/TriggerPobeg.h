#pragma once
// The escape: the crypt door shuts, the world goes dark and silent, the player cannot move for
// five seconds, and then stands somewhere else, where a call begins.

#include <glm/vec3.hpp>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Asset.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/player/CharacterController.h"
#include "engine/render/Camera.h"
#include "game/core/Platform.h"

namespace engine {
class TypeRegistry;
}

namespace game {

class Door02;
class MAKEYOURDial;

class TriggerPobeg : public engine::Component {
  public:
    // Where the escape puts the player, in the MAKEYOUR area, and which way they face.
    static constexpr glm::vec3 kPlayerPosition{-2.5f, 18.0f, -86.0f};
    static constexpr glm::vec3 kPlayerRotation{0.0f, -180.0f, 0.0f};
    // The far clip plane that blinds the camera, and the one the MAKEYOUR area is seen with.
    static constexpr float kDarkFarClip = 0.1f;
    static constexpr float kFarClipAfter = 70.0f;

    engine::Ref<engine::Camera> cam{"cam"};
    engine::AssetRef<engine::AudioClip> clip1{"clip1"};
    engine::AssetRef<engine::AudioClip> clip2{"clip2"};
    engine::Ref<engine::AudioSource> sourceFon{"sourceFon"};
    engine::Ref<engine::GameObject> canvasController{"canvasController"};
    engine::Ref<engine::GameObject> GAMEOBJECTS{"GAMEOBJECTS"};
    engine::Ref<engine::GameObject> MAKEYOUR{"MAKEYOUR"};
    engine::Ref<engine::GameObject> weaponCamera{"weaponCamera"};
    engine::Ref<engine::GameObject> crosshair{"crosshair"};
    engine::Ref<MAKEYOURDial> make{"make"};
    engine::Ref<Door02> doorCrypt{"doorCrypt"};
    int playerLayer = kPlayerLayer;
    engine::Ref<engine::AudioSource> aus{"aus"};
    engine::Ref<engine::CharacterController> fpc{"fpc"};
    bool trig = false;

    void Pobeg();

    static void Register(engine::TypeRegistry& registry);

  protected:
    void OnCreate() override;
    void OnTriggerEnter(engine::GameObject& other) override;

  private:
    engine::Sequence AudioPlay();
};

}  // namespace game
