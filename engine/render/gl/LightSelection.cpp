#include "engine/render/gl/LightSelection.h"

#include <glm/geometric.hpp>
#include <glm/trigonometric.hpp>

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace engine::gl {
namespace {

// A light this much more important than the first one left out is fully on. Narrow enough that
// only lights close to the cut dim; wide enough that their fade is gradual.
constexpr float kFadeBand = 0.5f;

// Inverse-square light, softened within half a metre of the lamp so it stays finite there.
constexpr float kSoftening = 0.25f;

}  // namespace

float LightFalloff(float distance, float range) {
    if (range <= 0.0f) return 0.0f;
    const float x = distance / range;
    const float window = std::clamp(1.0f - x * x * x * x, 0.0f, 1.0f);
    return window * window / (distance * distance + kSoftening);
}

float LightImportance(const Light& light, const BoundingSphere& bounds) {
    const float gap = std::max(0.0f, glm::distance(light.position, bounds.center) - bounds.radius);
    const float brightest = std::max({light.color.x, light.color.y, light.color.z});
    return std::max(0.0f, light.intensity * brightest) * LightFalloff(gap, light.range);
}

const std::vector<LightPick>& LightPicker::Pick(std::span<const Light> lights,
                                                std::span<const int> candidates,
                                                const BoundingSphere& bounds, int layer,
                                                int maxLights) {
    scored_.clear();
    const std::uint32_t layerBit = layer >= 0 && layer < 32 ? 1u << layer : 0u;
    for (int index : candidates) {
        if (!(lights[index].cullingMask & layerBit)) continue;
        const float importance = LightImportance(lights[index], bounds);
        if (importance > 0.0f) scored_.push_back({index, importance});
    }
    // Ties are broken by index so the choice never flickers between equal lights.
    std::sort(scored_.begin(), scored_.end(), [](const Scored& a, const Scored& b) {
        return a.importance != b.importance ? a.importance > b.importance : a.light < b.light;
    });

    picks_.clear();
    const int taken = std::min<int>(maxLights, static_cast<int>(scored_.size()));
    const float cut = taken < static_cast<int>(scored_.size()) ? scored_[taken].importance : 0.0f;
    for (int i = 0; i < taken; ++i) {
        float weight = 1.0f;
        if (cut > 0.0f)
            weight = std::clamp((scored_[i].importance / cut - 1.0f) / kFadeBand, 0.0f, 1.0f);
        if (weight > 0.0f) picks_.push_back({scored_[i].light, weight});
    }
    return picks_;
}

int PackLights(std::span<const Light> lights, const std::vector<LightPick>& picks,
               PackedLights& out) {
    const int count = std::min<int>(static_cast<int>(picks.size()), kMaxLightsPerDraw);
    for (int i = 0; i < count; ++i) {
        const Light& light = lights[picks[i].light];
        float scale = 0.0f;
        float offset = 1.0f;
        glm::vec3 axis{0.0f, 0.0f, 1.0f};
        if (light.type == LightType::Spot) {
            const float cosOuter =
                std::cos(glm::radians(std::clamp(light.outerAngle, 0.0f, 179.0f) * 0.5f));
            const float cosInner =
                std::cos(glm::radians(std::clamp(light.innerAngle, 0.0f, light.outerAngle) * 0.5f));
            // An inner cone as wide as the outer one still gets a thin soft edge.
            scale = 1.0f / std::max(cosInner - cosOuter, 1e-3f);
            offset = -cosOuter * scale;
            const float length = glm::length(light.direction);
            if (length > 0.0f) axis = light.direction / length;
        }
        const float range = std::max(light.range, 1e-3f);
        out[3 * i] = glm::vec4(light.position, 1.0f / (range * range));
        out[3 * i + 1] =
            glm::vec4(light.color * (std::max(light.intensity, 0.0f) * picks[i].weight), offset);
        out[3 * i + 2] = glm::vec4(axis, scale);
    }
    return count;
}

}  // namespace engine::gl
