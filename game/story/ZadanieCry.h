#pragma once
// Someone crying in the next room: walking in starts the crying, arms what will end it, and shows
// the player's own words, untranslated, for 10 s; then the volume is gone.

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Text.h"

namespace engine {
class TypeRegistry;
}

namespace game {

class ZadanieCry1;

class ZadanieCry : public engine::Component {
  public:
    // The same words in every language.
    static constexpr const char* kCryText = "Кто это? Это доносится из соседней комнаты";

    engine::Ref<ZadanieCry1> zdcry{"zdcry"};
    engine::Ref<engine::GameObject> cryGO{"cryGO"};
    engine::Ref<engine::Text> textCry{"textCry"};

    static void Register(engine::TypeRegistry& registry);

  protected:
    void OnTriggerEnter(engine::GameObject& other) override;

  private:
    engine::Sequence CryText();
};

}  // namespace game
