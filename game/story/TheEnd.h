#pragma once
// The finale, on the last door: switched on by the last key. Used, it records the episode as
// complete, shuts the way back and opens the door; the player, frozen, watches a smoke drift out
// (SmokePos carries it) until it stops and she stands there, turns her head, and lunges at the
// camera with a scream; then the end canvas fades in with its closing lines and its buttons.

#include <vector>

#include "engine/anim/Animator.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Asset.h"
#include "engine/player/CameraController.h"
#include "engine/player/CharacterController.h"
#include "engine/player/FootstepEffects.h"
#include "engine/player/KinematicObjectManager.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/ScreenEffect.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Text.h"
#include "game/interactables/ItemInfo.h"

namespace game {

class ElapsedTime;

class TheEnd : public ItemInfo {
  public:
    engine::Ref<engine::GameObject> vorgatha{"vorgatha"};
    engine::Ref<engine::GameObject> doorEnd{"doorEnd"};
    engine::Ref<engine::GameObject> vorgathaBody{"vorgathaBody"};
    engine::Ref<engine::KinematicObjectManager> kinematicObjectManager{"kinematicObjectManager"};
    engine::Ref<engine::GameObject> playerCamera{"playerCamera"};
    engine::Ref<engine::GameObject> mainPlayer{"mainPlayer"};
    engine::Ref<engine::GameObject> crosshair{"crosshair"};
    engine::Ref<engine::GameObject> weaponCamera{"weaponCamera"};
    engine::Ref<engine::GameObject> smoke{"smoke"};
    engine::Ref<engine::GameObject> buttonPause{"buttonPause"};
    engine::AssetRef<engine::AudioClip> clipScrim{"clipScrim"};
    engine::AssetRef<engine::AudioClip> clipScrimDead{"clipScrimDead"};
    engine::AssetRef<engine::AudioClip> openDoor{"openDoor"};
    engine::AssetRef<engine::AudioClip> bienie{"bienie"};
    engine::Ref<engine::GameObject> canvasTheEnd{"canvasTheEnd"};
    engine::Ref<engine::GameObject> canvasController{"canvasController"};
    std::vector<engine::Ref<engine::GameObject>> buttons;
    engine::Ref<engine::Text> textEnd{"textEnd"};
    engine::Ref<engine::GameObject> zamok{"zamok"};
    engine::Ref<engine::GameObject> леваяРукаПлечо{"леваяРукаПлечо"};
    engine::Ref<engine::GameObject> леваяРукаЛокоть{"леваяРукаЛокоть"};
    engine::Ref<engine::GameObject> праваяРукаПлечо{"праваяРукаПлечо"};
    engine::Ref<engine::GameObject> праваяРукаЛокоть{"праваяРукаЛокоть"};
    engine::Ref<engine::AudioSource> ausFon{"ausFon"};
    engine::Ref<engine::CanvasGroup> canvasGroupScrim{"canvasGroupScrim"};
    engine::Ref<engine::NoiseAndScratches> noise{"noise"};
    engine::Ref<ElapsedTime> elapsedTime{"elapsedTime"};
    engine::Ref<engine::ParticleSystem> sys{"sys"};
    engine::Ref<engine::Animator> vorgathaAnim{"vorgathaAnim"};
    engine::Ref<engine::CharacterController> fpc{"fpc"};
    engine::Ref<engine::AudioSource> aus{"aus"};
    engine::Ref<engine::AudioSource> aus2{"aus2"};
    engine::Ref<engine::Animator> anim{"anim"};
    bool da = false;
    bool canInteract = true;
    engine::Ref<engine::CanvasGroup> group{"group"};
    engine::Ref<engine::CameraController> cameraController{"cameraController"};
    engine::Ref<engine::FootstepEffects> characterFootEffects{"characterFootEffects"};

    // The studio's name, the last of the closing lines, in every language.
    static constexpr const char* kStudio = "Quorvane";

    bool CanInteract(engine::GameObject& character) override;
    void Interact(engine::GameObject& character) override;
    // Called by the smoke once it has reached the last point of its path.
    void StartDostig();
    void HandPos();
    engine::Sequence End();
    engine::Sequence Dostig();

    static void Register(engine::TypeRegistry& registry);

  protected:
    void OnItemCreate() override;
    void OnItemStart() override;
    void OnUpdate() override;
};

}  // namespace game
