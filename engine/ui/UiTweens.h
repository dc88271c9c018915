#pragma once
// Fades of opacity groups on the world's tween service. The tween targets the group, so it ends
// quietly if the group goes away; chain Delay, SetEase, Loops, Unscaled or OnComplete on the
// result as on any tween.

#include "engine/core/TweenService.h"

namespace engine {

class CanvasGroup;
class World;

TweenService::Builder FadeAlpha(World& world, CanvasGroup& group, float to, double seconds);

}  // namespace engine
