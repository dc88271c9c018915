#pragma once
// One animated property of one object: keyframes of a local position, rotation or scale, with the
// object given by a path relative to the animated object ("" or "." for itself, "Leaf/Hinge").
//
// Between keys the value moves linearly, or with `Smooth` eases out of one key and into the next
// (the motion comes to rest at every key: a door swing, a lid, a head turn). Rotations are written
// as Euler degrees, like a scene's "rotation", and turn along the shortest arc between neighbouring
// keys, so keys of one turn must be less than 180 degrees apart. Before the first key and after the
// last one the value holds.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace engine {

enum class AnimatedProperty : std::uint8_t { LocalPosition, LocalRotation, LocalScale };
enum class Interpolation : std::uint8_t { Linear, Smooth };

class AnimationTrack {
  public:
    AnimationTrack(std::string path, AnimatedProperty property,
                   Interpolation interpolation = Interpolation::Linear);

    // Keys are added in time order; a rotation key is Euler degrees.
    void AddKey(float time, const glm::vec3& value);

    const std::string& path() const { return path_; }
    AnimatedProperty property() const { return property_; }
    Interpolation interpolation() const { return interpolation_; }
    std::size_t keyCount() const { return times_.size(); }
    float keyTime(std::size_t index) const { return times_[index]; }

    // Position or scale at `time`.
    glm::vec3 SampleVector(float time) const;
    glm::quat SampleRotation(float time) const;

  private:
    struct Place {
        std::size_t key;
        float towardsNext;  // 0 at `key`, 1 at the key after it.
    };
    Place Locate(float time) const;

    std::string path_;
    AnimatedProperty property_;
    Interpolation interpolation_;
    std::vector<float> times_;
    std::vector<glm::vec3> values_;
    std::vector<glm::quat> rotations_;
};

}  // namespace engine
