/*
 * StartEffect runs the sweep and the button's pulse together, and the end of each sweep calls it
 * again, so the cycle repeats itself.
 */
#include "game/hud/ShineEffectUI.h"

#include "engine/core/TypeRegistry.h"
#include "engine/core/World.h"

namespace game {

void ShineEffectUI::Register(engine::TypeRegistry& r) {
    r.Class<ShineEffectUI>("ShineEffectUI")
        .Field("endPosition", &ShineEffectUI::endPosition)
        .Field("speed", &ShineEffectUI::speed)
        .Field("delay", &ShineEffectUI::delay)
        .Op("StartEffect", &ShineEffectUI::StartEffect);
}

void ShineEffectUI::OnStart() {
    StartEffect();
}

void ShineEffectUI::StartEffect() {
    auto& tweens = world().tweens();
    engine::GameObject& shine = gameObject();
    // Rewinding the last sweep (this runs from its completion) puts the shine back at its start.
    tweens.Rewind(shine);
    // The handle reads empty once the component is destroyed, so a late completion does nothing.
    engine::Ref<ShineEffectUI> self = this;
    tweens.LocalMoveX(shine, endPosition, speed).Snapping(false).Delay(delay).OnComplete([self] {
        if (ShineEffectUI* s = self.get()) s->StartEffect();
    });
    engine::GameObject& button = RequireParent();
    tweens.Rewind(button);
    // Two loops of half the time match one sweep: with speed 1, 0.5 up and 0.5 back.
    tweens.Scale(button, 1.075f, speed * 0.5).Delay(delay).Loops(2, engine::LoopType::Yoyo);
}

}  // namespace game
