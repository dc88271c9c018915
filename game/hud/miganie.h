#pragma once
// A label that fades out, takes a colour picked at random from its list, fades back in, and so on
// for as long as it is switched on.

#include <vector>

#include "engine/core/Color.h"
#include "engine/core/Component.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Text.h"

namespace engine {
class TypeRegistry;
}

namespace game {

class miganie : public engine::Component {
  public:
    std::vector<engine::Color> color;
    engine::Ref<engine::CanvasGroup> cg{"cg"};
    engine::Ref<engine::Text> text{"text"};

    engine::Sequence ColorMiganie();

    static void Register(engine::TypeRegistry& registry);

  protected:
    void OnCreate() override;
    void OnEnable() override;
    void OnStart() override;
};

}  // namespace game
