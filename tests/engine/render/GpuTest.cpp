#include "GpuTest.h"

#include <algorithm>
#include <cstdlib>

namespace engine::gl::testing {

ImageDifference Compare(const Image& a, const Image& b) {
    EXPECT_EQ(a.width, b.width);
    EXPECT_EQ(a.height, b.height);
    ImageDifference d;
    if (a.pixels.size() != b.pixels.size() || a.pixels.empty()) return {255.0, 255};
    double sum = 0.0;
    std::size_t channels = 0;
    for (std::size_t i = 0; i < a.pixels.size(); ++i) {
        if (i % 4 == 3) continue;
        const int diff = std::abs(int(a.pixels[i]) - int(b.pixels[i]));
        sum += diff;
        d.max = std::max(d.max, diff);
        ++channels;
    }
    d.mean = sum / static_cast<double>(channels);
    return d;
}

double Brightness(const Image& image, int x, int y, int width, int height) {
    double sum = 0.0;
    for (int j = y; j < y + height; ++j)
        for (int i = x; i < x + width; ++i) {
            const glm::u8vec4 p = image.At(i, j);
            sum += (p.x + p.y + p.z) / 3.0;
        }
    return sum / (width * height);
}

std::string OutputPath(const std::string& name) {
    return std::string(VORGATHA_TEST_OUTPUT_DIR) + "/" + name;
}

void GpuTest::Open(GraphicsApi api) {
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
