/*
 * Turns view notices into the shared static vidnoo, which OnStart clears because a static outlives
 * its component.
 */
#include "game/pursuer/Vidno.h"

#include "engine/core/TypeRegistry.h"

namespace game {

void Vidno::Register(engine::TypeRegistry& r) {
    r.Class<Vidno>("Vidno");
}

void Vidno::OnStart() {
    vidnoo = false;
}

void Vidno::OnBecameVisible() {
    vidnoo = true;
}

void Vidno::OnBecameInvisible() {
    vidnoo = false;
}

}  // namespace game
