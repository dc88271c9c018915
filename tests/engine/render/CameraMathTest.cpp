#include "engine/render/gl/CameraMath.h"

#include <gtest/gtest.h>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>

namespace engine::gl {
namespace {

TEST(CameraMath, LooksAlongPlusZWithYUpInTheLeftHandedWorld) {
    Camera camera;
    const glm::mat4 viewProjection = ProjectionMatrix(camera, 1.0f) * ViewMatrix(camera);
    auto project = [&](glm::vec3 p) {
        const glm::vec4 clip = viewProjection * glm::vec4(p, 1.0f);
        return glm::vec3(clip) / clip.w;
    };
    EXPECT_NEAR(project({0, 0, 5}).x, 0.0f, 1e-5f);
    EXPECT_GT(project({1, 0, 5}).x, 0.0f);  // +X is to the right
    EXPECT_GT(project({0, 1, 5}).y, 0.0f);  // +Y is up
    EXPECT_LT(project({0, 0, 5}).z, project({0, 0, 50}).z);

    // Turned a quarter to the right, the camera looks along +X.
    camera.rotation = glm::angleAxis(glm::radians(90.0f), glm::vec3(0, 1, 0));
    const glm::mat4 turned = ProjectionMatrix(camera, 1.0f) * ViewMatrix(camera);
    const glm::vec4 clip = turned * glm::vec4(5, 0, 0, 1);
    EXPECT_NEAR(clip.x / clip.w, 0.0f, 1e-5f);
    EXPECT_GT(clip.w, 0.0f);
}

TEST(Frustum, KeepsWhatTouchesTheViewAndDropsTheRest) {
    Camera camera;
    camera.farClip = 50.0f;
    const Frustum frustum(ProjectionMatrix(camera, 16.0f / 9.0f) * ViewMatrix(camera));
    EXPECT_TRUE(frustum.Intersects({{0, 0, 10}, 0.1f}));
    EXPECT_FALSE(frustum.Intersects({{0, 0, -3}, 1.0f}));   // Behind
    EXPECT_FALSE(frustum.Intersects({{0, 0, 60}, 5.0f}));   // Past the far plane
    EXPECT_TRUE(frustum.Intersects({{0, 0, 53}, 5.0f}));    // Reaching back over it
    EXPECT_FALSE(frustum.Intersects({{40, 0, 10}, 1.0f}));  // Far off to the side
    EXPECT_TRUE(frustum.Intersects({{0, 0, -3}, 3.5f}));    // Around the camera
}

TEST(TransformBounds, GrowsWithTheLargestScale) {
    const glm::mat4 world = glm::scale(glm::translate(glm::mat4(1.0f), {1, 2, 3}), {2, 5, 1});
    const BoundingSphere s = TransformBounds({{0, 0, 0}, 1.0f}, world);
    EXPECT_EQ(s.center, glm::vec3(1, 2, 3));
    EXPECT_FLOAT_EQ(s.radius, 5.0f);
}

}  // namespace
}  // namespace engine::gl
