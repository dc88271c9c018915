#pragma once
// The ordinary hinged door: it swings open and shut on its leaf's clips with a sound, can be
// locked (a lock rattle, then "a key is needed"), can fade the rain heard through it, and can send
// a named message when it opens or closes.

#include <string>

#include "engine/anim/AnimationClip.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Asset.h"
#include "game/interactables/ItemInfo.h"

namespace game {

class Doors : public ItemInfo {
  public:
    enum class SendMessageType : std::int32_t { Open = 0, Close = 1, Both = 2 };

    bool open = false;
    bool locked = false;
    engine::AssetRef<engine::AudioClip> lockSound{"lockSound"};
    std::string needKeyTextTranslation = "lockdoor";
    engine::AssetRef<engine::AnimationClip> anim{"anim"};
    engine::AssetRef<engine::AudioClip> doorOpen{"doorOpen"};
    engine::AssetRef<engine::AnimationClip> animNazad{"animNazad"};
    engine::AssetRef<engine::AudioClip> doorClosed{"doorClosed"};
    engine::Ref<engine::GameObject> GO{"GO"};
    bool useRainSound = false;
    engine::Ref<engine::AudioSource> audioSourceRain{"audioSourceRain"};
    bool useSendMessage = false;
    SendMessageType sendMessageType = SendMessageType::Open;
    std::string sendMessageForOpen;
    std::string sendMessageForClose;
    engine::Ref<engine::GameObject> sendMessageGameObject{"sendMessageGameObject"};

    bool CanInteract(engine::GameObject& character) override;
    void Interact(engine::GameObject& character) override;
    std::string AbilityMessage() override;
    // Plays the swing that matches `open` as it now is.
    void OpenCloseDoor();

    static void Register(engine::TypeRegistry& registry);

  protected:
    void OnItemCreate() override;
    void OnItemStart() override;

  private:
    engine::Sequence DoorLock();
    bool LeafMoving() const;

    bool proverka = false;
    engine::Ref<engine::AudioSource> aus{"aus"};
    bool canInteract = false;
};

}  // namespace game
