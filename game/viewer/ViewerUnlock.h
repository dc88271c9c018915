#pragma once
// The menu's way into the orbit viewer of the ghost and the chest: its button can be pressed, and
// its caption is white, once episode 1 has been finished; until then both are greyed, as the
// second episode's are.

#include "engine/core/Component.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"

namespace engine {
class TypeRegistry;
}

namespace game {

class ViewerUnlock : public engine::Component {
  public:
    engine::Ref<engine::Button> buttonViewer{"buttonViewer"};
    engine::Ref<engine::Text> textViewer{"textViewer"};

    static void Register(engine::TypeRegistry& registry);

  protected:
    void OnStart() override;
};

}  // namespace game
