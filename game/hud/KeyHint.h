#pragma once
// A key cap beside a button or a prompt: the key or pad button that does its action on the
// device used last ("E", "Esc", "A", "Start"), kept up to date as the player changes devices. On
// a touch screen, where the finger presses the button itself, the cap hides through the opacity
// group on its object.
//
// Sections: fields; life.

#include <string>

#include "engine/core/Component.h"
#include "engine/input/InputTypes.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Text.h"

namespace engine {
class TypeRegistry;
}

namespace game {

class KeyHint : public engine::Component {
  public:
    engine::InputAction action = engine::InputAction::Interact;
    // The label that names the key; the first one on or below this object when the scene leaves
    // it empty.
    engine::Ref<engine::Text> label{"label"};

    static void Register(engine::TypeRegistry& registry);

  protected:
    void OnCreate() override;
    void OnEnable() override;
    void OnUpdate() override;

  private:
    void Show();
};

}  // namespace game
