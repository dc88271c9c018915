#pragma once
// Scatters the parts when the scene starts: each part, in list order, goes to a spawn point drawn
// from those still free, so no two share one and the layout is new every time.

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"

namespace engine {
class TypeRegistry;
}

namespace game {

class gen : public engine::Component {
  public:
    std::vector<engine::Ref<engine::GameObject>> parts;
    // Used points are taken out of the list; after the first frame it holds the ones left over.
    std::vector<engine::Ref<engine::GameObject>> spawnPoint;

    static void Register(engine::TypeRegistry& registry);

  protected:
    void OnStart() override;
};

}  // namespace game
