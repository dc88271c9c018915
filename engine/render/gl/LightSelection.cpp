#include "engine/render/gl/LightSelection.h"

#include <glm/common.hpp>
#include <glm/geometric.hpp>
#include <glm/matrix.hpp>
#include <glm/trigonometric.hpp>

#include <algorithm>
#include <array>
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
    const float window = std::clamp(1.0f - x * x, 0.0f, 1.0f);
    return window * window / (distance * distance + kSoftening);
}

LitVolume LitVolume::Of(const glm::mat4& world, glm::vec3 lo, glm::vec3 hi) {
    return {world, glm::inverse(world), lo, hi};
}

float LitVolume::DistanceTo(glm::vec3 point) const {
    const glm::vec3 local = glm::vec3(toLocal * glm::vec4(point, 1.0f));
    const glm::vec3 nearest = glm::vec3(world * glm::vec4(glm::clamp(local, lo, hi), 1.0f));
    return glm::distance(point, nearest);
}

namespace {

// 1 when some of the box lies well in front of a spot light, falling smoothly to 0 as the box
// passes behind it (a ceiling above a spot pointing down): a cone narrower than a half-space
// lights nothing behind its lamp.
float InFrontOfSpot(const Light& light, const LitVolume& volume) {
    const float length = glm::length(light.direction);
    if (light.type != LightType::Spot || light.outerAngle >= 180.0f || length <= 0.0f) return 1.0f;
    const glm::vec3 axis = light.direction / length;
    float ahead = -INFINITY;
    for (int corner = 0; corner < 8; ++corner) {
        const glm::vec3 local{corner & 1 ? volume.hi.x : volume.lo.x,
                              corner & 2 ? volume.hi.y : volume.lo.y,
                              corner & 4 ? volume.hi.z : volume.lo.z};
        const glm::vec3 world = glm::vec3(volume.world * glm::vec4(local, 1.0f));
        ahead = std::max(ahead, glm::dot(world - light.position, axis));
    }
    constexpr float kMargin = 0.25f;
    return std::clamp(ahead / kMargin, 0.0f, 1.0f);
}

}  // namespace

float LightImportance(const Light& light, const LitVolume& volume) {
    const float gap = volume.DistanceTo(light.position);
    const float brightest = std::max({light.color.x, light.color.y, light.color.z});
    return std::max(0.0f, light.intensity * brightest) * LightFalloff(gap, light.range) *
           InFrontOfSpot(light, volume);
}

const std::vector<LightPick>& LightPicker::Pick(std::span<const Light> lights,
                                                std::span<const int> candidates,
                                                const LitVolume& volume, int layer, int maxLights) {
    scored_.clear();
    const std::uint32_t layerBit = layer >= 0 && layer < 32 ? 1u << layer : 0u;
    for (int index : candidates) {
        if (!(lights[index].cullingMask & layerBit)) continue;
        const float importance = LightImportance(lights[index], volume);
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

namespace {

// A convex polygon of at most kMaxCorners corners: a box's face cut by five planes has at most
// nine.
struct Polygon {
    static constexpr int kMaxCorners = 12;
    std::array<glm::vec3, kMaxCorners> corners;
    int count = 0;
};

// The polygon cut down to the side of `plane` (in the polygon's space) where
// dot(plane, (p, 1)) >= 0.
Polygon Clip(const Polygon& polygon, const glm::vec4& plane) {
    Polygon out;
    for (int i = 0; i < polygon.count; ++i) {
        const glm::vec3 a = polygon.corners[i], b = polygon.corners[(i + 1) % polygon.count];
        const float da = glm::dot(plane, glm::vec4(a, 1.0f));
        const float db = glm::dot(plane, glm::vec4(b, 1.0f));
        if (da >= 0.0f && out.count < Polygon::kMaxCorners) out.corners[out.count++] = a;
        if ((da >= 0.0f) != (db >= 0.0f) && out.count < Polygon::kMaxCorners)
            out.corners[out.count++] = a + (b - a) * (da / (da - db));
    }
    return out;
}

}  // namespace

bool PartSeenThrough(const LitVolume& volume, const glm::mat4& viewProjection,
                     const glm::mat4& clipToWorld, glm::vec2 lo, glm::vec2 hi, glm::vec3& partLo,
                     glm::vec3& partHi) {
    // The rectangle's frustum in the volume's space: the four sides, and the near plane.
    const glm::mat4 toClip = viewProjection * volume.world;
    const glm::mat4 t = glm::transpose(toClip);
    const glm::vec4 planes[5] = {t[0] - lo.x * t[3], hi.x * t[3] - t[0], t[1] - lo.y * t[3],
                                 hi.y * t[3] - t[1], t[2] + t[3]};
    partLo = glm::vec3(INFINITY);
    partHi = glm::vec3(-INFINITY);
    const auto take = [&](glm::vec3 p) {
        partLo = glm::min(partLo, p);
        partHi = glm::max(partHi, p);
    };
    // The part is a convex solid whose corners lie on the box's faces, each cut down to the
    // frustum, or are corners of the frustum (on its near plane) inside the box.
    const glm::vec3 b[2] = {volume.lo, volume.hi};
    for (int axis = 0; axis < 3; ++axis) {
        const int u = (axis + 1) % 3, v = (axis + 2) % 3;
        for (int side = 0; side < 2; ++side) {
            Polygon face;
            for (int k = 0; k < 4; ++k) {
                glm::vec3& p = face.corners[face.count++];
                p[axis] = b[side][axis];
                p[u] = b[k == 1 || k == 2][u];
                p[v] = b[k >= 2][v];
            }
            for (const glm::vec4& plane : planes)
                if (face.count > 0) face = Clip(face, plane);
            for (int k = 0; k < face.count; ++k) take(face.corners[k]);
        }
    }
    const glm::mat4 clipToLocal = volume.toLocal * clipToWorld;
    for (int k = 0; k < 4; ++k) {
        const glm::vec4 c =
            clipToLocal * glm::vec4(k & 1 ? hi.x : lo.x, k & 2 ? hi.y : lo.y, -1.0f, 1.0f);
        const glm::vec3 p = glm::vec3(c) / c.w;
        if (glm::all(glm::greaterThanEqual(p, volume.lo)) &&
            glm::all(glm::lessThanEqual(p, volume.hi)))
            take(p);
    }
    return partLo.x <= partHi.x;
}

std::uint32_t PicksReaching(std::span<const Light> lights, const std::vector<LightPick>& picks,
                            const LitVolume& volume) {
    std::uint32_t reaching = 0;
    for (std::size_t i = 0; i < picks.size() && i < 32; ++i) {
        const Light& light = lights[picks[i].light];
        // A margin for the rounding of the shaders' distances: past its range a lamp adds
        // exactly nothing.
        if (volume.DistanceTo(light.position) < light.range * 1.001f + 0.01f) reaching |= 1u << i;
    }
    return reaching;
}

namespace {

// The spot factor's scale and offset: cos(angle) * scale + offset is 1 inside the inner cone
// and 0 outside the outer one.
void SpotTerms(const Light& light, float& scale, float& offset, glm::vec3& axis) {
    scale = 0.0f;
    offset = 1.0f;
    axis = {0.0f, 0.0f, 1.0f};
    if (light.type != LightType::Spot) return;
    const float outer = std::clamp(light.outerAngle, 0.0f, 179.0f);
    const float inner = std::clamp(light.innerAngle, 0.0f, outer);
    const float cosOuter = std::cos(glm::radians(outer * 0.5f));
    const float cosInner = std::cos(glm::radians(inner * 0.5f));
    // An inner cone as wide as the outer one still gets a thin soft edge.
    scale = 1.0f / std::max(cosInner - cosOuter, 1e-3f);
    offset = -cosOuter * scale;
    const float length = glm::length(light.direction);
    if (length > 0.0f) axis = light.direction / length;
}

}  // namespace

glm::vec3 LightAround(std::span<const Light> lights, const std::vector<LightPick>& picks,
                      glm::vec3 point) {
    glm::vec3 sum{0.0f};
    for (const LightPick& pick : picks) {
        const Light& light = lights[pick.light];
        float scale, offset;
        glm::vec3 axis;
        SpotTerms(light, scale, offset, axis);
        const glm::vec3 toLight = light.position - point;
        const float distance = glm::length(toLight);
        const glm::vec3 l = distance > 1e-3f ? toLight / distance : glm::vec3(0.0f);
        const float spot = std::clamp(glm::dot(-l, axis) * scale + offset, 0.0f, 1.0f);
        sum += light.color * (std::max(light.intensity, 0.0f) * pick.weight *
                              LightFalloff(distance, light.range) * spot * spot);
    }
    return sum;
}

PackedCounts PackLights(std::span<const Light> lights, const std::vector<LightPick>& picks,
                        PackedLights& out) {
    const int count = std::min<int>(static_cast<int>(picks.size()), kMaxLightsPerDraw);
    // Spot lights go first: the shaders give them a loop of their own, so point lights skip the
    // cone test.
    PackedCounts counts{0, count};
    for (int i = 0; i < count; ++i)
        if (lights[picks[i].light].type == LightType::Spot) ++counts.spots;
    int nextSpot = 0, nextPoint = counts.spots;
    for (int i = 0; i < count; ++i) {
        const Light& light = lights[picks[i].light];
        const bool isSpot = light.type == LightType::Spot;
        const int slot = isSpot ? nextSpot++ : nextPoint++;
        float scale, offset;
        glm::vec3 axis;
        SpotTerms(light, scale, offset, axis);
        const float range = std::max(light.range, 1e-3f);
        const float strength = std::max(light.intensity, 0.0f) * picks[i].weight;
        out[3 * slot] = glm::vec4(light.position, 1.0f / (range * range));
        out[3 * slot + 1] = glm::vec4(light.color * strength, offset);
        out[3 * slot + 2] = glm::vec4(axis, scale);
    }
    return counts;
}

}  // namespace engine::gl
