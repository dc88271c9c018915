#pragma once
// Fades of opacity groups on the world's tween service. The tween targets the group, so it ends
// quietly if the group goes away; chain Delay, SetEase, Loops, Unscaled or OnComplete on the
// result as on any tween.

#include "engine/core/World.h"
#include "engine/ui/CanvasGroup.h"

namespace engine {

inline TweenService::Builder FadeAlpha(World& world, CanvasGroup& group, float to, double seconds) {
    return world.tweens().Member(group, &CanvasGroup::alpha, to, seconds);
}

}  // namespace engine
