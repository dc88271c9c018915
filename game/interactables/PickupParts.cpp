/*
 * Runs a one-shot pickup: Interact sets knopka and starts a sequence that counts the part, hides
 * it, plays its sound and destroys the object after the clip's length.
 */
#include "game/interactables/PickupParts.h"

#include "engine/core/TypeRegistry.h"
#include "engine/core/World.h"
#include "game/interactables/IntPart.h"

namespace game {

void PickupParts::Register(engine::TypeRegistry& r) {
    r.Class<PickupParts>("PickupParts")
        .Base<ItemInfo>()
        .Field("partSound", &PickupParts::partSound);
}

void PickupParts::OnItemCreate() {
    aus = GetComponent<engine::AudioSource>();
    meshRen = GetComponent<engine::Renderer>();
    intPart = player->GetComponent<IntPart>();
}

void PickupParts::OnItemStart() {
    knopka = false;
}

bool PickupParts::CanInteract(engine::GameObject&) {
    return !knopka;
}

void PickupParts::Interact(engine::GameObject&) {
    if (knopka) return;
    knopka = true;
    StartSequence(Pickup());
}

engine::Sequence PickupParts::Pickup() {
    ++IntPart::partCol;
    intPart->PartPlus();
    // Only the renderer goes off here: the audio source sits on this same object, so destroying it
    // now would cut the sound.
    meshRen->SetEnabled(false);
    aus->SetClip(partSound);
    aus->Play();
    co_await engine::Wait(partSound->Length());
    world().Destroy(gameObject());
}

}  // namespace game
