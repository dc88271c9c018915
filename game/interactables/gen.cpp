#include "game/interactables/gen.h"

#include "engine/core/TypeRegistry.h"
#include "engine/core/World.h"

namespace game {

void gen::Register(engine::TypeRegistry& r) {
    r.Class<gen>("gen").Field("parts", &gen::parts).Field("spawnPoint", &gen::spawnPoint);
}

void gen::OnStart() {
    // With fewer points than parts the rest keep the places the scene gave them.
    for (std::size_t i = 0; i < parts.size() && !spawnPoint.empty(); ++i) {
        const int index = world().random().Range(0, static_cast<int>(spawnPoint.size()));
        parts[i]->transform().SetPosition(spawnPoint[index]->transform().position());
        spawnPoint.erase(spawnPoint.begin() + index);
    }
}

}  // namespace game
