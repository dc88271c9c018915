/*
 * Plays the clip passed in by the caller on the component's own audio source, which both methods
 * share.
 */
#include "game/interactables/DoorSound.h"

#include "engine/core/TypeRegistry.h"

namespace game {

void DoorSound::Register(engine::TypeRegistry& r) {
    r.Class<DoorSound>("DoorSound")
        .Op("DoorOpen", &DoorSound::DoorOpen)
        .Op("DoorClose", &DoorSound::DoorClose);
}

void DoorSound::OnStart() {
    // The source is found here, so both methods depend on this having run first.
    aus = GetComponent<engine::AudioSource>();
}

void DoorSound::DoorOpen(engine::AssetRef<engine::AudioClip> openClip) {
    aus->SetClip(openClip);
    aus->Play();
}

void DoorSound::DoorClose(engine::AssetRef<engine::AudioClip> closeClip) {
    aus->SetClip(closeClip);
    aus->Play();
}

}  // namespace game
