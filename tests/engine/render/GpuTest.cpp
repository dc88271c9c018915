/*
 * Builds simple frames, draws them off screen and judges the pixels that come back. Open makes a
 * device and then a renderer on it; Draw renders a frame into a target of its own and returns the
 * image, which Compare, Brightness and PixelNear measure. The remaining helpers supply cameras,
 * materials, items and expected colours for such frames.
 */
#include "GpuTest.h"

#include "engine/render/gl/ToneMap.h"

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>
#include <glm/vector_relational.hpp>

#include <algorithm>
#include <cstdlib>

namespace engine::gl::testing {

ImageDifference Compare(const Image& a, const Image& b) {
    EXPECT_EQ(a.width, b.width);
    EXPECT_EQ(a.height, b.height);
    ImageDifference d;
    // With nothing comparable the result is the worst possible one, so a caller's upper limits
    // fail and the division below never sees zero channels.
    if (a.pixels.size() != b.pixels.size() || a.pixels.empty()) return {255.0, 255};
    double sum = 0.0;
    std::size_t channels = 0;
    for (std::size_t i = 0; i < a.pixels.size(); ++i) {
        // Alpha is left out of both sum and count: two pixels differing by 3 in red alone give 3 /
        // 6 = 0.5.
        if (i % 4 == 3) continue;
        const int diff = std::abs(int(a.pixels[i]) - int(b.pixels[i]));
        sum += diff;
        d.max = std::max(d.max, diff);
        ++channels;
    }
    d.mean = sum / static_cast<double>(channels);
    return d;
}

// The rectangle isn't clipped, so it must lie inside the image, and its area must not be zero.
double Brightness(const Image& image, int x, int y, int width, int height) {
    double sum = 0.0;
    for (int j = y; j < y + height; ++j)
        for (int i = x; i < x + width; ++i) {
            const glm::u8vec4 p = image.At(i, j);
            sum += (p.x + p.y + p.z) / 3.0;
        }
    return sum / (width * height);
}

RenderFrame PlainFrame() {
    RenderFrame frame;
    frame.environment.ambient = glm::vec3(0.0f);
    frame.environment.fog.mode = FogMode::None;
    return frame;
}

Camera CameraLookingAt(glm::vec3 position, glm::vec3 target) {
    Camera camera;
    camera.position = position;
    // The target must differ from the position, and the view must not run straight up or down,
    // where no sideways axis follows from the up vector.
    camera.rotation = glm::quatLookAtLH(glm::normalize(target - position), glm::vec3(0, 1, 0));
    return camera;
}

Material Glowing(glm::vec3 color) {
    Material m;
    m.baseColor = glm::vec4(0.0f, 0.0f, 0.0f, 1.0f);
    m.emissive = color;
    m.specular = 0.0f;
    return m;
}

DrawItem Item(MeshHandle mesh, MaterialHandle material, glm::vec3 center, glm::vec3 size,
              int layer) {
    // Size applies before the move: with size 2 and centre 3, a corner at 0.5 lands at 4.
    return {mesh, material, glm::scale(glm::translate(glm::mat4(1.0f), center), size), layer};
}

glm::vec3 Display(glm::vec3 linear) {
    return ToneMap(linear, 1.0f) * 255.0f;
}

::testing::AssertionResult PixelNear(const Image& image, int x, int y, glm::vec3 expected,
                                     float tolerance) {
    const glm::u8vec4 p = image.At(x, y);
    const glm::vec3 got{p.x, p.y, p.z};
    if (glm::all(glm::lessThanEqual(glm::abs(got - expected), glm::vec3(tolerance))))
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure()
           << "pixel (" << x << ", " << y << ") is " << got.x << " " << got.y << " " << got.z
           << ", expected " << expected.x << " " << expected.y << " " << expected.z;
}

std::string OutputPath(const std::string& name) {
    return std::string(VORGATHA_TEST_OUTPUT_DIR) + "/" + name;
}

void GpuTest::Open(GraphicsApi api) {
    // The renderer was built on the device, so it goes first.
    renderer.reset();
    device.reset();
    DeviceSettings settings;
    settings.offscreen = true;
    settings.api = api;
    std::string error;
    device = GraphicsDevice::Create(settings, error);
    ASSERT_TRUE(device) << error;
    renderer = std::make_unique<Renderer>(*device);
}

Image GpuTest::Draw(const RenderFrame& frame, int width, int height) {
    RenderTarget target(width, height);
    renderer->Render(frame, target);
    return target.Read();
}

}  // namespace engine::gl::testing
