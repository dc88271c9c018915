#include "GpuTest.h"
#include "TestRoom.h"

#define STB_IMAGE_IMPLEMENTATION
#include <stb_image.h>

namespace engine::gl::testing {
namespace {

TEST_F(GpuTest, TheRoomAtNightIsWrittenAsAPicture) {
    TestRoom room(*renderer);
    RenderFrame frame;
    room.Fill(frame);
    const Image image = Draw(frame, 1280, 720);
    const std::string path = OutputPath("render_room.png");
    ASSERT_TRUE(WritePng(image, path));
    // As the software-renderer benchmark draws it: the 3D image at half resolution.
    renderer->SetResolutionScale(0.5f);
    ASSERT_TRUE(WritePng(Draw(frame, 1280, 720), OutputPath("render_room_half_resolution.png")));

    int width = 0, height = 0, channels = 0;
    stbi_uc* read = stbi_load(path.c_str(), &width, &height, &channels, 4);
    ASSERT_NE(read, nullptr);
    Image back{width, height, std::vector<std::uint8_t>(read, read + width * height * 4)};
    stbi_image_free(read);
    EXPECT_EQ(Compare(image, back).max, 0);
    // Every pixel is opaque, whatever was blended into it.
    for (std::size_t i = 3; i < image.pixels.size(); i += 4) ASSERT_EQ(image.pixels[i], 255);
}

TEST_F(GpuTest, ThePhoneContextDrawsTheSameRoom) {
    // The same frame on an OpenGL 3.3 core context and on an OpenGL ES 3.0 one, through the same
    // shader bodies. The two differ only in rounding, a step of 255 at most per channel.
    auto drawRoom = [&] {
        TestRoom room(*renderer);
        RenderFrame frame;
        room.Fill(frame);
        frame.effects.film.enabled = true;
        frame.effects.blur.enabled = true;
        frame.effects.blur.amount = 1.5f;
        return Draw(frame, 480, 270);
    };
    const Image desktop = drawRoom();
    Open(GraphicsApi::OpenGLES30);
    ASSERT_EQ(device->api(), GraphicsApi::OpenGLES30);
    const Image phone = drawRoom();
    ASSERT_TRUE(WritePng(phone, OutputPath("render_room_gles.png")));
    const ImageDifference d = Compare(desktop, phone);
    EXPECT_LE(d.max, 1) << "mean " << d.mean;
}

TEST_F(GpuTest, AtALowerResolutionTheOverlayStaysSharp) {
    TestRoom room(*renderer);
    RenderFrame frame;
    room.Fill(frame);
    OverlayQuad panel;
    panel.position = {20, 20};
    panel.size = {41, 13};
    panel.color = {0.9f, 0.9f, 0.9f, 1.0f};
    frame.overlay.quads.push_back(panel);
    const Image full = Draw(frame, 320, 180);
    renderer->SetResolutionScale(0.5f);
    const Image half = Draw(frame, 320, 180);
    EXPECT_EQ(renderer->resolutionScale(), 0.5f);
    // The room is softer but the same; the panel keeps hard edges on the same pixels.
    EXPECT_LT(Compare(full, half).mean, 6.0);
    for (const Image* image : {&full, &half}) {
        for (int x : {20, 60}) EXPECT_TRUE(PixelNear(*image, x, 25, glm::vec3(230), 0.0f)) << x;
        for (int x : {19, 61}) EXPECT_LT(image->At(x, 25).x, 120) << x;
    }
}

}  // namespace
}  // namespace engine::gl::testing
