/*
 * Opens a gate once. Interact sets open, raises the animator's parameter and plays the creak that
 * was put on the source at start; from then on open makes CanInteract refuse.
 */
#include "game/interactables/FenceDoorOpen.h"

#include "engine/core/TypeRegistry.h"

namespace game {

void FenceDoorOpen::Register(engine::TypeRegistry& r) {
    r.Class<FenceDoorOpen>("FenceDoorOpen")
        .Base<ItemInfo>()
        .Field("audioCreak", &FenceDoorOpen::audioCreak)
        .Field("open", &FenceDoorOpen::open);
}

void FenceDoorOpen::OnItemCreate() {
    audioSource = GetComponent<engine::AudioSource>();
    animator = GetComponent<engine::Animator>();
}

void FenceDoorOpen::OnItemStart() {
    audioSource->SetClip(audioCreak);
    open = false;
}

bool FenceDoorOpen::CanInteract(engine::GameObject&) {
    return enabled() && !open;
}

void FenceDoorOpen::Interact(engine::GameObject&) {
    // Repeats the test in CanInteract, so a direct call cannot replay the creak.
    if (!enabled() || open) return;
    open = true;
    animator->SetBool("Open", true);
    audioSource->Play();
}

}  // namespace game
