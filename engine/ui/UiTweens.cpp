/*
 * Fades an opacity group with a float tween that reads and writes its alpha through a captured
 * Ref.
 */
#include "engine/ui/UiTweens.h"

#include "engine/core/World.h"
#include "engine/ui/CanvasGroup.h"

namespace engine {

TweenService::Builder FadeAlpha(World& world, CanvasGroup& group, float to, double seconds) {
    Ref<CanvasGroup> g = &group;
    return world.tweens().Float(
        group, [g] { return g->alpha; }, [g](float a) { g->alpha = a; }, to, seconds);
}

}  // namespace engine
