/*
 * Looks clips up by name in `clips` and hands them to a single ClipPlayback, which holds the state
 * of what runs. The public ways of playing differ only in the fade and speed they pass to the
 * private Start, so an unknown name ends there and the playback stays as it was. Enrolling on
 * creation lets the animation system drive Animate later in the frame.
 */
#include "engine/anim/ClipPlayer.h"

#include "engine/anim/AnimationSystem.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"

namespace engine {

void ClipPlayer::OnCreate() {
    AnimationSystem::Enrol(*this);
}

void ClipPlayer::OnStart() {
    if (playAutomatically && !defaultClip.empty()) Play();
}

void ClipPlayer::Play() {
    if (defaultClip.empty()) {
        LogDebug("ClipPlayer on {}: Play() without a default clip does nothing",
                 gameObject().Path());
        return;
    }
    Start(defaultClip, 0.0);
}

void ClipPlayer::Play(const std::string& name) {
    Start(name, 0.0);
}

void ClipPlayer::PlayBackward(const std::string& name) {
    Start(name, 0.0, -1.0f);
}

void ClipPlayer::CrossFade(const std::string& name, float seconds) {
    Start(name, seconds);
}

void ClipPlayer::Stop() {
    playback_.Stop();
}

bool ClipPlayer::IsPlaying() const {
    return playback_.IsPlaying();
}

// Looks the name up without reporting, so asking about an unlisted clip each frame gives false and
// leaves the log alone.
bool ClipPlayer::IsPlaying(const std::string& name) const {
    std::shared_ptr<AnimationClip> clip = Find(name, false);
    return clip && playback_.IsPlaying(*clip);
}

void ClipPlayer::SetDefaultClip(const std::string& name) {
    if (Find(name, true)) defaultClip = name;
}

// Empty references are skipped, and when two clips share a name the first in the list wins.
std::shared_ptr<AnimationClip> ClipPlayer::Find(const std::string& name, bool report) const {
    for (const AssetRef<AnimationClip>& clip : clips)
        if (clip && clip->name == name) return clip.shared();
    if (report) {
        std::string names;
        for (const AssetRef<AnimationClip>& clip : clips)
            if (clip) names += (names.empty() ? "" : ", ") + clip->name;
        LogDebug("ClipPlayer on {}: no clip named \"{}\" (it has: {})", gameObject().Path(), name,
                 names.empty() ? "none" : names);
    }
    return nullptr;
}

void ClipPlayer::Start(const std::string& name, double fade, float speed) {
    std::shared_ptr<AnimationClip> clip = Find(name, true);
    if (!clip) return;
    // With `restart` false, a clip still playing keeps its time, which lets PlayBackward turn it
    // round midway.
    playback_.Start(gameObject(), clip, {fade, speed, clip->wrap, false});
}

void ClipPlayer::Animate(double delta, std::vector<ClipPlayback::FiredEvent>& fired) {
    playback_.Advance(gameObject(), delta, fired);
}

}  // namespace engine
