#include "engine/render/gl/LightSelection.h"

#include <gtest/gtest.h>
#include <glm/gtc/matrix_transform.hpp>

#include <algorithm>
#include <numeric>

namespace engine::gl {
namespace {

Light PointAt(glm::vec3 position, float intensity = 1.0f, float range = 5.0f) {
    Light light;
    light.position = position;
    light.color = glm::vec3(1.0f);
    light.intensity = intensity;
    light.range = range;
    return light;
}

std::vector<int> All(const std::vector<Light>& lights) {
    std::vector<int> indices(lights.size());
    std::iota(indices.begin(), indices.end(), 0);
    return indices;
}

// A unit box at the origin.
const LitVolume kUnitBox = LitVolume::Of(glm::mat4(1.0f), glm::vec3(-0.5f), glm::vec3(0.5f));

TEST(LightFalloff, FallsSmoothlyToNothingAtTheRange) {
    EXPECT_GT(LightFalloff(0.0f, 4.0f), 1.0f);
    EXPECT_GT(LightFalloff(3.99f, 4.0f), 0.0f);
    EXPECT_LT(LightFalloff(3.99f, 4.0f), 1e-4f);
    EXPECT_EQ(LightFalloff(4.0f, 4.0f), 0.0f);
    EXPECT_EQ(LightFalloff(9.0f, 4.0f), 0.0f);
    for (float d = 0.0f; d < 4.0f; d += 0.1f)
        EXPECT_GT(LightFalloff(d, 4.0f), LightFalloff(d + 0.1f, 4.0f)) << d;
}

TEST(LitVolume, MeasuresToTheBoxNotToItsCentre) {
    // A wall 10 m long: a lamp 1 m past its end is 1 m away, though 6 m from its centre.
    const LitVolume wall = LitVolume::Of(
        glm::scale(glm::rotate(glm::mat4(1.0f), 0.7f, glm::vec3(0, 1, 0)), {10.0f, 3.0f, 0.2f}),
        glm::vec3(-0.5f), glm::vec3(0.5f));
    const glm::vec3 end = glm::vec3(wall.world * glm::vec4(0.5f, 0.0f, 0.0f, 1.0f));
    const glm::vec3 along = glm::normalize(glm::vec3(wall.world[0]));
    EXPECT_NEAR(wall.DistanceTo(end + along), 1.0f, 1e-4f);
    EXPECT_EQ(wall.DistanceTo(glm::vec3(wall.world[3])), 0.0f);
}

TEST(LightPicker, TakesOnlyLampsThatReachTheItemOnItsLayer) {
    std::vector<Light> lights = {PointAt({0, 0, 2}), PointAt({0, 0, 9}), PointAt({1, 0, 0})};
    lights[2].cullingMask = 1u << 3;
    LightPicker picker;
    const auto& onLayer0 = picker.Pick(lights, All(lights), kUnitBox, 0);
    ASSERT_EQ(onLayer0.size(), 1u);
    EXPECT_EQ(onLayer0[0].light, 0);
    const auto& onLayer3 = picker.Pick(lights, All(lights), kUnitBox, 3);
    ASSERT_EQ(onLayer3.size(), 2u);
    EXPECT_EQ(onLayer3[0].light, 2);  // Nearer, so more important
}

TEST(LightImportance, ASpotCountsOnlyForWhatIsInFrontOfIt) {
    Light spot = PointAt({0, 1.0f, 0}, 1.0f, 5.0f);
    spot.type = LightType::Spot;
    spot.direction = {0, -1, 0};
    EXPECT_GT(LightImportance(spot, kUnitBox), 0.0f);  // The box below it
    spot.position.y = 0.6f;
    spot.direction = {0, 1, 0};
    EXPECT_EQ(LightImportance(spot, kUnitBox), 0.0f);  // Pointing away, the box behind it
    spot.position.y = 0.4f;                            // Its lamp inside the box's top
    EXPECT_GT(LightImportance(spot, kUnitBox), 0.0f);
}

TEST(LightPicker, KeepsEveryLampFullyOnUpToTheLimit) {
    std::vector<Light> lights;
    for (int i = 0; i < kMaxLightsPerDraw; ++i)
        lights.push_back(PointAt({0.3f * i, 1.0f, 0.0f}, 1.0f, 8.0f));
    LightPicker picker;
    const auto& picks = picker.Pick(lights, All(lights), kUnitBox, 0);
    ASSERT_EQ(picks.size(), static_cast<std::size_t>(kMaxLightsPerDraw));
    for (const LightPick& pick : picks) EXPECT_EQ(pick.weight, 1.0f);
}

// The light a draw receives, as the shader would add it up at the box's centre.
float Received(const std::vector<Light>& lights, const std::vector<LightPick>& picks) {
    return LightAround(lights, picks, glm::vec3(0.0f)).x;
}

TEST(LightPicker, FadesLampsOverTheLimitInsteadOfDroppingThem) {
    // Twenty lamps around the box, and a bright one walking in from out of range until it is
    // the nearest: it pushes the others past the limit one by one, yet at no step may the
    // light they give the box jump. A lamp cut at once would take away a tenth or more.
    std::vector<Light> lights;
    for (int i = 0; i < 20; ++i) {
        const float a = 0.31f * i;
        const float r = 1.0f + 0.1f * i;
        lights.push_back(PointAt({std::cos(a) * r, 0.5f, std::sin(a) * r}, 1.0f, 6.0f));
    }
    lights.push_back(PointAt({0.0f, 0.5f, 7.0f}, 3.0f, 6.0f));
    const int walker = 20;
    LightPicker picker;
    std::vector<LightPick> others;
    auto fromTheOthers = [&] {
        others.clear();
        for (const LightPick& pick : picker.Pick(lights, All(lights), kUnitBox, 0)) {
            EXPECT_GT(pick.weight, 0.0f);
            if (pick.light != walker) others.push_back(pick);
        }
        EXPECT_LE(others.size(), static_cast<std::size_t>(kMaxLightsPerDraw));
        return Received(lights, others);
    };
    float previous = fromTheOthers();
    const std::size_t othersAtStart = others.size();
    float largestStep = 0.0f;
    for (int step = 0; step < 600; ++step) {
        lights[walker].position.z -= 0.01f;
        const float now = fromTheOthers();
        largestStep = std::max(largestStep, std::abs(now - previous));
        previous = now;
    }
    const auto& picks = picker.Pick(lights, All(lights), kUnitBox, 0);
    EXPECT_EQ(picks.front().light, walker);
    EXPECT_EQ(picks.front().weight, 1.0f);
    EXPECT_LT(others.size(), othersAtStart);  // The walker did push others out
    EXPECT_LT(largestStep, 0.01f);
}

TEST(PackLights, PutsSpotLightsFirstAndFoldsTheFadeIntoTheColour) {
    std::vector<Light> lights = {PointAt({0, 0, 0}, 2.0f), PointAt({1, 0, 0}), PointAt({2, 0, 0})};
    lights[2].type = LightType::Spot;
    const std::vector<LightPick> picks = {{0, 0.5f}, {2, 1.0f}, {1, 1.0f}};
    PackedLights packed;
    const PackedCounts counts = PackLights(lights, picks, packed);
    EXPECT_EQ(counts.spots, 1);
    EXPECT_EQ(counts.lights, 3);
    EXPECT_EQ(packed[0].x, 2.0f);                         // The spot, first
    EXPECT_EQ(packed[3 * 1 + 1], glm::vec4(1, 1, 1, 1));  // Half of intensity 2; point offset 1
    EXPECT_EQ(packed[3 * 1 + 2].w, 0.0f);                 // Point lights have no cone
}

}  // namespace
}  // namespace engine::gl
