#include "game/story/ZadanieCry.h"

#include "engine/core/TypeRegistry.h"
#include "engine/core/World.h"
#include "game/story/ZadanieCry1.h"

namespace game {

void ZadanieCry::Register(engine::TypeRegistry& r) {
    r.Class<ZadanieCry>("ZadanieCry")
        .Field("zdcry", &ZadanieCry::zdcry)
        .Field("cryGO", &ZadanieCry::cryGO)
        .Field("textCry", &ZadanieCry::textCry);
}

void ZadanieCry::OnTriggerEnter(engine::GameObject& other) {
    // By tag, not by layer: whatever carries the player's tag sets it off.
    if (!other.CompareTag("Player")) return;
    zdcry->SetEnabled(true);
    cryGO->SetActive(true);
    StartSequence(CryText());
}

engine::Sequence ZadanieCry::CryText() {
    co_await engine::Wait(2.0);
    textCry->text = kCryText;
    co_await engine::Wait(10.0);
    textCry->text.clear();
    // Removing the volume also ends a second CryText a second entry may have started.
    world().Destroy(gameObject());
}

}  // namespace game
