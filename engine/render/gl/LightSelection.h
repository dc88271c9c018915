#pragma once
// Which lamps light a draw. Every draw takes at most kMaxLightsPerDraw lights, chosen from those
// whose range reaches its bounds. When more reach it, the least important fade out by how close
// they come to the first light left out, so a light crossing that line fades instead of
// popping. Importance depends only on the lights and the object, never on the camera, so
// turning or stepping the view never changes which lights an object takes.

#include "engine/render/gl/MeshData.h"
#include "engine/render/gl/RenderFrame.h"

#include <glm/vec4.hpp>

#include <array>
#include <span>
#include <vector>

namespace engine::gl {

inline constexpr int kMaxLightsPerDraw = 16;

// A light's falloff with distance: 1 at the lamp, smoothly reaching exactly 0 at its range.
// The shaders use the same curve.
float LightFalloff(float distance, float range);

// How much a light can add to anything inside `bounds`: its strength at the nearest point of
// the sphere.
float LightImportance(const Light& light, const BoundingSphere& bounds);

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
                                       std::span<const int> candidates,
                                       const BoundingSphere& bounds, int layer,
                                       int maxLights = kMaxLightsPerDraw);

  private:
    struct Scored {
        int light;
        float importance;
    };
    std::vector<Scored> scored_;
    std::vector<LightPick> picks_;
};

// The picks as the shaders read them, three vec4 a light (see ShaderSources.cpp); the fade
// weight is folded into the colour. Returns the number of lights packed.
using PackedLights = std::array<glm::vec4, 3 * kMaxLightsPerDraw>;
int PackLights(std::span<const Light> lights, const std::vector<LightPick>& picks,
               PackedLights& out);

}  // namespace engine::gl
