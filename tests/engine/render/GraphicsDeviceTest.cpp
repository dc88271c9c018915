/*
 * Creates graphics devices under different settings and checks what comes back: a working context
 * of the requested kind, or null with a readable error. The last test takes a windowed device
 * through a whole frame, from drawing to presenting.
 */
#include "GpuTest.h"

#include "engine/core/Log.h"

namespace engine::gl::testing {
namespace {

TEST(GraphicsDevice, MakesBothKindsOfContextWithoutADisplay) {
    for (GraphicsApi api : {GraphicsApi::OpenGL33, GraphicsApi::OpenGLES30}) {
        DeviceSettings settings;
        settings.offscreen = true;
        settings.api = api;
        std::string error;
        const auto device = GraphicsDevice::Create(settings, error);
        ASSERT_TRUE(device) << error;
        EXPECT_EQ(device->api(), api);
        // Both sides are booleans: the description must name OpenGL ES for the ES context and must
        // not for the desktop one.
        EXPECT_EQ(device->description().find("OpenGL ES") != std::string::npos,
                  api == GraphicsApi::OpenGLES30)
            << device->description();
    }
}

TEST(GraphicsDevice, SaysInOneLineWhatIsMissingWhenNoContextCanBeMade) {
    QuietLog quiet;
    DeviceSettings settings;
    settings.videoDriver = "no-such-driver";
    std::string error;
    EXPECT_EQ(GraphicsDevice::Create(settings, error), nullptr);
    // The error has to name the driver asked for and a remedy, without a line break.
    EXPECT_NE(error.find("no-such-driver"), std::string::npos) << error;
    EXPECT_NE(error.find("install Mesa"), std::string::npos) << error;
    EXPECT_EQ(error.find('\n'), std::string::npos) << error;
}

TEST(GraphicsDevice, AWindowDrawsAtItsDrawableSize) {
    // The offscreen video driver stands in for a display: the window is real to SDL.
    DeviceSettings settings;
    settings.videoDriver = "offscreen";
    settings.width = 320;
    settings.height = 200;
    std::string error;
    const auto device = GraphicsDevice::Create(settings, error);
    ASSERT_TRUE(device) << error;
    EXPECT_EQ(device->DrawableSize(), glm::ivec2(320, 200));
    device->SetVsync(false);
    EXPECT_FALSE(device->vsync());

    // Declared after the device, so it is destroyed before it.
    Renderer renderer(*device);
    RenderFrame frame = PlainFrame();
    frame.cameras.push_back(Camera{});
    frame.items.push_back(Item(renderer.Primitive(PrimitiveShape::Box),
                               renderer.CreateMaterial(Glowing(glm::vec3(1))), {0, 0, 4},
                               glm::vec3(1)));
    renderer.RenderToWindow(frame);
    device->Present();
    // One box seen by one camera makes one draw call.
    EXPECT_EQ(renderer.stats().drawCalls, 1);
}

}  // namespace
}  // namespace engine::gl::testing
