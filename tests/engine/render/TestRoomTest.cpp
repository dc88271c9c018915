#include "GpuTest.h"
#include "TestRoom.h"

namespace engine::gl::testing {
namespace {

TEST_F(GpuTest, TheRoomAtNightIsWrittenAsAPicture) {
    TestRoom room(*renderer);
    RenderFrame frame;
    room.Fill(frame);
    const Image image = Draw(frame, 1280, 720);
    ASSERT_TRUE(WritePng(image, OutputPath("render_room.png")));
}

}  // namespace
}  // namespace engine::gl::testing
