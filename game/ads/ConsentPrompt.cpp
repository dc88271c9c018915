#include "game/ads/ConsentPrompt.h"

#include "engine/core/TypeRegistry.h"
#include "game/core/Platform.h"

namespace game {

void ConsentPrompt::Register(engine::TypeRegistry& r) {
    r.Class<ConsentPrompt>("ConsentPrompt").Field("dialog", &ConsentPrompt::dialog);
}

void ConsentPrompt::OnStart() {
    // The answer PersonalizedAds saves; until there is one, adverts are requested personalised.
    if (!Services(world()).saved().HasKey("PersonalizedAds")) dialog->SetActive(true);
}

}  // namespace game
