#pragma once
// The parts counter on the player: "found: n of 13" on screen from the first frame, and, the
// moment the thirteenth part is taken, the closing words of the hunt and the objects it unlocks.

#include <cstdint>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Text.h"

namespace engine {
class TypeRegistry;
}

namespace game {

class IntPart : public engine::Component {
  public:
    // Parts taken in this scene; the counter's first frame sets it back to 0.
    static std::int32_t partCol;

    engine::Ref<engine::Text> textPart{"textPart"};
    std::vector<engine::Ref<engine::GameObject>> GO;

    // Shows the count as it is; the part taken has already added itself.
    void PartPlus();
    void Vse();

    static void Register(engine::TypeRegistry& registry);

  protected:
    void OnStart() override;
};

}  // namespace game
