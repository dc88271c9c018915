#pragma once
// The ears, on the player's camera. With several enabled, the one enabled last hears.

#include "engine/core/Component.h"

namespace engine {

class AudioListener : public Component {
  protected:
    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace engine
