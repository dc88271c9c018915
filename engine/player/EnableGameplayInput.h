#pragma once
// Raised on the character's event bus by the story: false freezes moving, looking and
// interacting (an offer in progress ends), true frees them again.

namespace engine {

struct EnableGameplayInput {
    bool enable = true;
};

}  // namespace engine
