#pragma once
// Puts one translated term into the label on its object each time it is switched on.

#include <string>

#include "engine/core/Component.h"
#include "engine/ui/Text.h"

namespace engine {
class TypeRegistry;
}

namespace game {

class SetTranslate : public engine::Component {
  public:
    std::string stringLocalization;
    engine::Ref<engine::Text> textLocaliz{"textLocaliz"};

    static void Register(engine::TypeRegistry& registry);

  protected:
    void OnCreate() override;
    void OnEnable() override;
};

}  // namespace game
