/*
 * Shuts and locks a list of doors, one after another, once the player walks in.
 */
#include "game/story/closeExit.h"

#include "engine/core/TypeRegistry.h"
#include "game/interactables/Doors.h"

namespace game {

void closeExit::Register(engine::TypeRegistry& r) {
    r.Class<closeExit>("closeExit")
        .Field("doors", &closeExit::doors)
        .Field("playerLayer", &closeExit::playerLayer);
}

void closeExit::OnTriggerEnter(engine::GameObject& other) {
    if (IsPlayer(other, playerLayer)) StartSequence(CloseDoor());
}

engine::Sequence closeExit::CloseDoor() {
    for (std::size_t i = 0; i < doors.size(); ++i) {
        // Waits before each door, so three doors are handled 1, 2 and 3 s after entry.
        co_await engine::Wait(1.0);
        Doors& door = *doors[i];
        if (door.open) {
            door.open = false;
            door.OpenCloseDoor();
        }
        // Applies to doors that were already shut as well.
        door.locked = true;
    }
}

}  // namespace game
