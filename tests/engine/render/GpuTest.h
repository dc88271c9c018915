#pragma once
// The fixture of every test that draws: an off-screen device on SDL's offscreen driver and a
// renderer on it, plus image comparisons.

#include "engine/render/gl/GraphicsDevice.h"
#include "engine/render/gl/Image.h"
#include "engine/render/gl/RenderTarget.h"
#include "engine/render/gl/Renderer.h"

#include <gtest/gtest.h>
#include <glm/vec3.hpp>

#include <memory>
#include <string>

namespace engine::gl::testing {

struct ImageDifference {
    double mean = 0.0;  // Mean absolute difference per channel, in 0-255 steps
    int max = 0;        // Largest difference of any channel of any pixel
};

ImageDifference Compare(const Image& a, const Image& b);

// Mean of the RGB channels over a rectangle of pixels (top-left origin), 0-255.
double Brightness(const Image& image, int x, int y, int width, int height);

std::string OutputPath(const std::string& name);

// A frame with no ambient light and no fog, so what is drawn is exactly what a test puts in.
RenderFrame PlainFrame();
Camera CameraLookingAt(glm::vec3 position, glm::vec3 target);
// A material that shines with its own colour, unlit: its pixels are ToneMap(color).
Material Glowing(glm::vec3 color);
DrawItem Item(MeshHandle mesh, MaterialHandle material, glm::vec3 center, glm::vec3 size,
              int layer = 0);
// The tone-mapped display colour of a linear colour, 0-255, as the shaders produce it.
glm::vec3 Display(glm::vec3 linear);
// Whether a pixel's colour is within `tolerance` of `expected` (0-255) on every channel.
::testing::AssertionResult PixelNear(const Image& image, int x, int y, glm::vec3 expected,
                                     float tolerance = 2.0f);

class GpuTest : public ::testing::Test {
  protected:
    void SetUp() override { Open(GraphicsApi::OpenGL33); }

    // Replaces the device and renderer with ones on the given kind of context.
    void Open(GraphicsApi api);
    Image Draw(const RenderFrame& frame, int width = 160, int height = 90);

    std::unique_ptr<GraphicsDevice> device;
    std::unique_ptr<Renderer> renderer;
};

}  // namespace engine::gl::testing
