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

// --- What a part of the screen sees of a volume, and the lamps that reach it ---------------------

// A floor 10 m square and a room 10 x 3 x 10 m around the eye, and cameras looking at the floor
// from beyond its edge and from within the room.
const LitVolume kFloor = LitVolume::Of(glm::scale(glm::mat4(1.0f), {10.0f, 0.1f, 10.0f}),
                                       glm::vec3(-0.5f), glm::vec3(0.5f));
const LitVolume kRoom = LitVolume::Of(glm::translate(glm::mat4(1.0f), {0.0f, 1.5f, 0.0f}) *
                                          glm::scale(glm::mat4(1.0f), {10.0f, 3.0f, 10.0f}),
                                      glm::vec3(-0.5f), glm::vec3(0.5f));

glm::mat4 Looking(glm::vec3 eye, glm::vec3 target) {
    return glm::perspective(glm::radians(60.0f), 16.0f / 9.0f, 0.05f, 100.0f) *
           glm::lookAt(eye, target, glm::vec3(0, 1, 0));
}

struct Screen {
    const char* where;
    glm::vec2 lo, hi;
};
const Screen kParts[] = {
    {"the whole screen", {-1, -1}, {1, 1}},
    {"the left half", {-1, -1}, {0, 1}},
    {"the bottom right corner", {0.5f, -1}, {1, -0.5f}},
    {"a thin strip across the middle", {-1, -0.05f}, {1, 0.05f}},
};

TEST(PartSeenThrough, HoldsEveryPointOfTheVolumeSeenThroughThatPartOfTheScreen) {
    struct View {
        const char* what;
        const LitVolume& volume;
        glm::mat4 viewProjection;
    };
    const View views[] = {
        {"the floor from beyond its edge", kFloor, Looking({1, 2, -7}, {0, 0, 0})},
        {"the room from within", kRoom, Looking({-2, 1.6f, -1}, {3, 0.5f, 2})},
    };
    for (const View& view : views)
        for (const Screen& screen : kParts) {
            glm::vec3 lo, hi;
            ASSERT_TRUE(PartSeenThrough(view.volume, view.viewProjection,
                                        glm::inverse(view.viewProjection), screen.lo, screen.hi, lo,
                                        hi))
                << view.what << ", " << screen.where;
            // Points on every face of the volume: those seen through the part lie in the box.
            int seen = 0;
            for (int axis = 0; axis < 3; ++axis)
                for (float side : {-0.5f, 0.5f})
                    for (int i = 0; i <= 40; ++i)
                        for (int j = 0; j <= 40; ++j) {
                            glm::vec3 local;
                            local[axis] = side;
                            local[(axis + 1) % 3] = -0.5f + i / 40.0f;
                            local[(axis + 2) % 3] = -0.5f + j / 40.0f;
                            const glm::vec4 clip =
                                view.viewProjection * view.volume.world * glm::vec4(local, 1.0f);
                            if (clip.w <= 0.05f) continue;
                            const glm::vec2 at = glm::vec2(clip) / clip.w;
                            if (glm::any(glm::lessThan(at, screen.lo)) ||
                                glm::any(glm::greaterThan(at, screen.hi)))
                                continue;
                            ++seen;
                            EXPECT_TRUE(glm::all(glm::greaterThanEqual(local, lo - 1e-4f)) &&
                                        glm::all(glm::lessThanEqual(local, hi + 1e-4f)))
                                << view.what << ", " << screen.where << ": " << local.x << " "
                                << local.y << " " << local.z;
                        }
            EXPECT_GT(seen, 0) << view.what << ", " << screen.where;
        }
}

TEST(PartSeenThrough, FindsNothingWhereTheVolumeIsNotInView) {
    // Above the horizon there is only sky.
    const glm::mat4 viewProjection = Looking({1, 2, -7}, {0, 0, 0});
    glm::vec3 lo, hi;
    EXPECT_FALSE(PartSeenThrough(kFloor, viewProjection, glm::inverse(viewProjection), {-1, 0.8f},
                                 {1, 1}, lo, hi));
    // Turned away, nothing of the floor is in front.
    const glm::mat4 away = Looking({1, 2, -7}, {1, 2, -20});
    EXPECT_FALSE(PartSeenThrough(kFloor, away, glm::inverse(away), {-1, -1}, {1, 1}, lo, hi));
}

TEST(PicksReaching, LeavesOutTheLampsThatCannotReachThePartSeen) {
    // Lamps over the floor's near left and far right corners, and one over its middle that
    // reaches everywhere.
    const glm::mat4 viewProjection = Looking({0, 2, -7}, {0, 0, 0});
    const std::vector<Light> lights = {PointAt({4, 1, -4}, 1.0f, 3.0f),
                                       PointAt({-4, 1, 4}, 1.0f, 3.0f),
                                       PointAt({0, 2, 0}, 1.0f, 12.0f)};
    const std::vector<LightPick> picks = {{0, 1.0f}, {1, 1.0f}, {2, 0.5f}};
    ASSERT_EQ(PicksReaching(lights, picks, kFloor), 0b111u);
    // Looking along +Z, the screen's left is the world's +X.
    const struct {
        const char* where;
        glm::vec2 lo, hi;
        std::uint32_t reaching;
    } cases[] = {
        {"the bottom left corner, near the first lamp", {-1, -1}, {-0.5f, -0.5f}, 0b101u},
        {"the far right, near the second", {0.5f, -0.1f}, {1, 0.1f}, 0b110u},
    };
    for (const auto& c : cases) {
        LitVolume part = kFloor;
        ASSERT_TRUE(PartSeenThrough(kFloor, viewProjection, glm::inverse(viewProjection), c.lo,
                                    c.hi, part.lo, part.hi))
            << c.where;
        EXPECT_EQ(PicksReaching(lights, picks, part), c.reaching) << c.where;
    }
}

}  // namespace
}  // namespace engine::gl
