#pragma once
// Raised on the character's event bus when an ability can start (the HUD shows its message) and
// when it no longer can (the HUD hides it). The two alternate for each ability: never two trues
// in a row.

#include "engine/core/Handle.h"
#include "engine/player/Ability.h"

namespace engine {

struct AbilityMessageCanStart {
    Ref<Ability> ability;
    bool canStart = false;
};

}  // namespace engine
