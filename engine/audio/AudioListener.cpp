/*
 * Keeps the listener registered with the world's AudioSystem while it is enabled, and does nothing
 * where there is none.
 */
#include "engine/audio/AudioListener.h"

#include "engine/audio/AudioSystem.h"
#include "engine/core/World.h"

namespace engine {

void AudioListener::OnEnable() {
    if (AudioSystem* system = world().GetSystem<AudioSystem>()) system->AddListener(*this);
}

void AudioListener::OnDisable() {
    if (AudioSystem* system = world().GetSystem<AudioSystem>()) system->RemoveListener(*this);
}

}  // namespace engine
