/*
 * Stores keyframes in parallel arrays and samples them. Locate turns a time into a key and a
 * fraction towards the next, which both samplers use to blend.
 */
#include "engine/anim/AnimationTrack.h"

#include <algorithm>

#include "engine/core/Transform.h"

namespace engine {

AnimationTrack::AnimationTrack(std::string path, AnimatedProperty property,
                               Interpolation interpolation)
    : path_(std::move(path)), property_(property), interpolation_(interpolation) {}

void AnimationTrack::AddKey(float time, const glm::vec3& value) {
    times_.push_back(time);
    values_.push_back(value);
    // Other tracks leave rotations_ empty, so SampleRotation gives them the identity.
    if (property_ == AnimatedProperty::LocalRotation) rotations_.push_back(QuatFromEuler(value));
}

AnimationTrack::Place AnimationTrack::Locate(float time) const {
    if (times_.size() < 2 || time <= times_.front()) return {0, 0.0f};
    if (time >= times_.back()) return {times_.size() - 1, 0.0f};
    // The next key is strictly later than the time, so the division below cannot be by zero, even
    // with duplicate key times. Keys at 0, 1 and 3 sampled at 1.5 give key 1 and u 0.25, which
    // Smooth turns into 0.15625.
    const std::size_t next = static_cast<std::size_t>(
        std::upper_bound(times_.begin(), times_.end(), time) - times_.begin());
    const std::size_t key = next - 1;
    float u = (time - times_[key]) / (times_[next] - times_[key]);
    if (interpolation_ == Interpolation::Smooth) u = u * u * (3.0f - 2.0f * u);
    return {key, u};
}

glm::vec3 AnimationTrack::SampleVector(float time) const {
    if (values_.empty()) return glm::vec3(0.0f);
    const Place p = Locate(time);
    // Also covers the last key, which has no key + 1 to read.
    if (p.towardsNext == 0.0f) return values_[p.key];
    return glm::mix(values_[p.key], values_[p.key + 1], p.towardsNext);
}

glm::quat AnimationTrack::SampleRotation(float time) const {
    if (rotations_.empty()) return glm::quat(1.0f, 0.0f, 0.0f, 0.0f);
    const Place p = Locate(time);
    if (p.towardsNext == 0.0f) return rotations_[p.key];
    return glm::slerp(rotations_[p.key], rotations_[p.key + 1], p.towardsNext);
}

}  // namespace engine
