#pragma once
// Volume fades on the world's tween service. The tween targets the source, so it ends quietly if
// the source goes away; chain Delay, SetEase, Unscaled or OnComplete on the result as on any tween.

#include "engine/core/TweenService.h"

namespace engine {

class AudioSource;
class World;

TweenService::Builder FadeVolume(World& world, AudioSource& source, float to, double seconds);

}  // namespace engine
