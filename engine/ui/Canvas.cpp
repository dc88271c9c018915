#include "engine/ui/Canvas.h"

#include <cmath>

#include "engine/core/World.h"
#include "engine/ui/UiSystem.h"

namespace engine {

float Canvas::ScaleFor(glm::vec2 target) const {
    // A minimised window or a reference nobody filled in would give a scale of zero or infinity;
    // a scale of 1 keeps every later division finite.
    if (!(target.x > 0.0f && target.y > 0.0f && referenceResolution.x > 0.0f &&
          referenceResolution.y > 0.0f))
        return 1.0f;
    const float match = std::clamp(matchWidthOrHeight, 0.0f, 1.0f);
    const float logWidth = std::log2(target.x / referenceResolution.x);
    const float logHeight = std::log2(target.y / referenceResolution.y);
    return std::exp2(logWidth + (logHeight - logWidth) * match);
}

void Canvas::OnEnable() {
    if (UiSystem* ui = world().GetSystem<UiSystem>()) ui->AddCanvas(*this);
}

void Canvas::OnDisable() {
    if (UiSystem* ui = world().GetSystem<UiSystem>()) ui->RemoveCanvas(*this);
}

}  // namespace engine
