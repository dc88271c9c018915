/*
 * Runs the knocking as a sequence that renews itself: StartStuk begins a pass, and Stuk waits,
 * plays the clip, waits again and calls StartStuk until Interact has set bl.
 */
#include "game/pursuer/Stuki.h"

#include "engine/core/TypeRegistry.h"
#include "engine/core/World.h"

namespace game {

void Stuki::Register(engine::TypeRegistry& r) {
    r.Class<Stuki>("Stuki")
        .Base<ItemInfo>()
        .Field("aus", &Stuki::aus)
        .Field("clip", &Stuki::clip)
        .Field("useStuki", &Stuki::useStuki)
        .Field("stuki", &Stuki::stuki)
        .Op("StartStuk", &Stuki::StartStuk);
}

void Stuki::OnItemStart() {
    bl = false;
}

void Stuki::StartStuk() {
    StartSequence(Stuk());
}

engine::Sequence Stuki::Stuk() {
    co_await engine::Wait(1.0);
    if (bl) co_return;
    if (!aus->IsPlaying()) {
        aus->SetClip(clip);
        aus->Play();
    }
    co_await engine::Wait(world().random().Range(1.0f, 3.0f));
    if (!bl) StartStuk();
}

void Stuki::Interact(engine::GameObject&) {
    if (aus->IsPlaying()) aus->Stop();
    // A pass already under way is not cancelled; it ends at its next look at bl, within 3 s.
    bl = true;
    // Each answer starts one more loop there; overlapping loops knock more often.
    if (useStuki) stuki->StartStuk();
}

}  // namespace game
