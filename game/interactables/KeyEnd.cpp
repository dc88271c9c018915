/*
 * Takes a key in a single call: Interact plays the sound on the assigned source, enables the
 * component in end and destroys the key's object.
 */
#include "game/interactables/KeyEnd.h"

#include "engine/core/TypeRegistry.h"
#include "engine/core/World.h"

namespace game {

void KeyEnd::Register(engine::TypeRegistry& r) {
    r.Class<KeyEnd>("KeyEnd")
        .Base<ItemInfo>()
        .Field("end", &KeyEnd::end)
        .Field("keySound", &KeyEnd::keySound)
        .Field("aus", &KeyEnd::aus);
}

void KeyEnd::OnItemStart() {
    da = false;
}

bool KeyEnd::CanInteract(engine::GameObject&) {
    return enabled();
}

void KeyEnd::Interact(engine::GameObject&) {
    // Turns away a second call should one come before the object is gone.
    if (da) return;
    da = true;
    aus->SetClip(keySound);
    aus->Play();
    end->SetEnabled(true);
    world().Destroy(gameObject());
}

}  // namespace game
