#pragma once
// The book that the fourth note makes usable. Taking it opens the way to the escape and the well,
// brings out the fifth note, and two seconds later the player says what they make of it; the
// book itself is gone at once, so its sound plays on a source the scene gives it.

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Asset.h"
#include "game/interactables/ItemInfo.h"

namespace engine {
class World;
}

namespace game {

class TakeBook : public ItemInfo {
  public:
    engine::AssetRef<engine::AudioClip> bookSound{"bookSound"};
    engine::Ref<engine::GameObject> PageDoc5{"PageDoc5"};
    engine::Ref<engine::GameObject> triggerPobeg{"triggerPobeg"};
    engine::Ref<engine::GameObject> triggerOutKolodec{"triggerOutKolodec"};
    engine::Ref<engine::AudioSource> aus{"aus"};

    bool CanInteract(engine::GameObject& character) override;
    void Interact(engine::GameObject& character) override;
    void BookOn();
    void Text();

    static void Register(engine::TypeRegistry& registry);

  private:
    // Text without the book: the call outlives the book's object.
    static void Say(engine::World& world);
};

}  // namespace game
