#pragma once
// Volume fades on the world's tween service. The tween targets the source, so it ends quietly if
// the source goes away; chain Delay, SetEase, Unscaled or OnComplete on the result as on any tween.

#include "engine/audio/AudioSource.h"
#include "engine/core/World.h"

namespace engine {

inline TweenService::Builder FadeVolume(World& world, AudioSource& source, float to,
                                        double seconds) {
    return world.tweens().Member(source, &AudioSource::volume, to, seconds);
}

}  // namespace engine
