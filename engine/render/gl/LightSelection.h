#pragma once
// Which lamps light a draw. Every draw takes at most kMaxLightsPerDraw lights, chosen from those
// whose range reaches its bounds. When more reach it, the least important fade out by how close
// they come to the first light left out, so a light crossing that line fades instead of
// popping. Importance depends only on the lights and the object, never on the camera, so
// turning or stepping the view never changes which lights an object takes.

#include "engine/render/gl/RenderFrame.h"

#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include <array>
#include <cstdint>
#include <span>
#include <vector>

namespace engine::gl {

inline constexpr int kMaxLightsPerDraw = 16;

// A light's falloff with distance: 1 at the lamp, smoothly reaching exactly 0 at its range.
// The shaders use the same curve.
float LightFalloff(float distance, float range);

// What a draw covers, for choosing its lamps: a box in the item's own space (its mesh bounds)
// under its world matrix. The box is far tighter than a sphere around a long wall or a floor,
// so a wall takes only the lamps that reach it.
struct LitVolume {
    glm::mat4 world{1.0f};
    glm::mat4 toLocal{1.0f};  // The inverse of world
    glm::vec3 lo{0.0f};
    glm::vec3 hi{0.0f};

    static LitVolume Of(const glm::mat4& world, glm::vec3 lo, glm::vec3 hi);
    // Distance from a point to the box, 0 inside it. Exact for translate-rotate-scale matrices.
    float DistanceTo(glm::vec3 point) const;
};

// How much a light can add to anything inside `volume`: its strength at the volume's nearest
// point.
float LightImportance(const Light& light, const LitVolume& volume);

struct LightPick {
    int light = 0;        // Index into the frame's lights
    float weight = 1.0f;  // 1 fully on, towards 0 while fading out
};

class LightPicker {
  public:
    // `candidates` are indices into `lights` (those a camera can see); only lights whose mask
    // holds `layer` count. The result lasts until the next call and is ordered most important
    // first.
    const std::vector<LightPick>& Pick(std::span<const Light> lights,
                                       std::span<const int> candidates, const LitVolume& volume,
                                       int layer, int maxLights = kMaxLightsPerDraw);

  private:
    struct Scored {
        int light;
        float importance;
    };
    std::vector<Scored> scored_;
    std::vector<LightPick> picks_;
};

// The part of `volume` that a camera sees through a rectangle of its screen (`lo` to `hi` in
// normalised device coordinates; `clipToWorld` is the inverse of `viewProjection`), as a box in
// the volume's own space, never smaller than that part; false when none of the volume is seen
// there.
bool PartSeenThrough(const LitVolume& volume, const glm::mat4& viewProjection,
                     const glm::mat4& clipToWorld, glm::vec2 lo, glm::vec2 hi, glm::vec3& partLo,
                     glm::vec3& partHi);

// Which of `picks` (bit i for picks[i]) may reach into `volume`; the others light nothing in it.
std::uint32_t PicksReaching(std::span<const Light> lights, const std::vector<LightPick>& picks,
                            const LitVolume& volume);

// The light of the picked lamps at a point, from every side alike (a rain drop or a puff of
// smoke has no surface to face them with); the same falloff and cone as the shaders.
glm::vec3 LightAround(std::span<const Light> lights, const std::vector<LightPick>& picks,
                      glm::vec3 point);

// The picks as the shaders read them, three vec4 a light, spot lights first (see
// ShaderSources.cpp); the fade weight is folded into the colour.
using PackedLights = std::array<glm::vec4, 3 * kMaxLightsPerDraw>;
struct PackedCounts {
    int spots = 0;
    int lights = 0;
};
PackedCounts PackLights(std::span<const Light> lights, const std::vector<LightPick>& picks,
                        PackedLights& out);

}  // namespace engine::gl
