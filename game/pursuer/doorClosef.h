#pragma once
// The door that slams: once the first note has armed it, walking through its volume shuts the
// door and keeps it out of use while it slams. Opening it again plays two sounds, then the ghost
// screams over a film-noise overlay, the eyes shut and open by themselves to show the defence, a
// line tells the player so, and 10 s later the second note opens. It happens once a scene.
//
// Sections: fields; life; the volume; the door's message; sequences.

#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Asset.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/player/CharacterController.h"
#include "engine/render/ScreenEffect.h"
#include "engine/ui/CanvasGroup.h"
#include "game/core/Platform.h"

namespace engine {
class TypeRegistry;
}

namespace game {

class Docs2;
class Doors;

class doorClosef : public engine::Component {
  public:
    int playerLayer = kPlayerLayer;
    engine::Ref<engine::GameObject> imageOne{"imageOne"};
    engine::Ref<engine::GameObject> imageTwo{"imageTwo"};
    float closeTime = 0.2f;
    engine::Ref<Doors> door{"door"};
    engine::Ref<engine::GameObject> scrimer{"scrimer"};
    engine::Ref<engine::CanvasGroup> groupScrim{"groupScrim"};
    engine::AssetRef<engine::AudioClip> aud{"aud"};
    engine::AssetRef<engine::AudioClip> aud2{"aud2"};
    engine::Ref<engine::GameObject> dc2{"dc2"};
    engine::Ref<Docs2> doc{"doc"};
    engine::Ref<engine::GameObject> canvasEyesDemo{"canvasEyesDemo"};
    std::vector<engine::Ref<engine::GameObject>> disableOnScrim;
    engine::Ref<engine::GameObject> buttonInteract{"buttonInteract"};
    engine::Ref<engine::NoiseAndScratches> noiseEffect{"noiseEffect"};
    engine::Ref<engine::AudioSource> aus{"aus"};
    bool trig = false;
    bool activeScrimer = false;
    float audioDlina = 0.0f;
    engine::Ref<engine::CharacterController> fpc{"fpc"};
    engine::Ref<engine::GameObject> player{"player"};
    bool buttonInteractState = false;

    // The door's message when it opens.
    void ScrimerActivated();
    engine::Sequence Trig();
    engine::Sequence Scrimer();

    static void Register(engine::TypeRegistry& registry);

  protected:
    void OnCreate() override;
    void OnStart() override;
    void OnTriggerEnter(engine::GameObject& other) override;
};

}  // namespace game
