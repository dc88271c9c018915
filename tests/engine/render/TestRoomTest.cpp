#include "GpuTest.h"
#include "TestRoom.h"

namespace engine::gl::testing {
namespace {

TEST_F(GpuTest, TheRoomAtNightIsWrittenAsAPicture) {
    TestRoom room(*renderer);
    RenderFrame frame;
    room.Fill(frame);
    ASSERT_TRUE(WritePng(Draw(frame, 1280, 720), OutputPath("render_room.png")));
    // As the software-renderer benchmark draws it: the 3D image at half resolution.
    renderer->SetResolutionScale(0.5f);
    ASSERT_TRUE(WritePng(Draw(frame, 1280, 720), OutputPath("render_room_half_resolution.png")));
}

}  // namespace
}  // namespace engine::gl::testing
