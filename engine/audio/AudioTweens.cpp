/*
 * Fades a source's volume with a world tween whose getter and setter reach the source through a
 * Ref.
 */
#include "engine/audio/AudioTweens.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/World.h"

namespace engine {

TweenService::Builder FadeVolume(World& world, AudioSource& source, float to, double seconds) {
    Ref<AudioSource> s = &source;
    return world.tweens().Float(
        source, [s] { return s->volume; }, [s](float v) { s->volume = v; }, to, seconds);
}

}  // namespace engine
