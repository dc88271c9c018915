#pragma once
// A whole game runtime for one test: the engine's systems and the game's types, a fresh data
// folder, the game's settings and translations, and fixture scenes written by the test itself.

#include <gtest/gtest.h>

#include <filesystem>
#include <initializer_list>
#include <memory>
#include <string>

#include "app/Runtime.h"
#include "engine/render/gl/Image.h"

namespace game::test {

class GameFixture : public ::testing::Test {
  protected:
    void SetUp() override;
    void TearDown() override;

    // Builds the runtime (call after writing the scenes a test needs, or let the first scene load
    // do it).
    app::Runtime& Start(const std::string& systemLanguage = "");
    // A runtime again on the same data folder: what a restart of the game sees.
    app::Runtime& Restart(const std::string& systemLanguage = "");

    void WriteScene(const std::string& name, const std::string& json);
    void WritePrefab(const std::string& name, const std::string& json);
    // Makes the game's own prefabs (content/prefabs) and shared assets available to the fixture
    // scenes.
    void UseContentPrefabs(std::initializer_list<const char*> names);
    void Load(const std::string& scene);

    engine::World& world() { return runtime_->world(); }
    engine::GameObject& Object(const std::string& path);
    void Frames(int count);
    void Seconds(double seconds) { Frames(static_cast<int>(seconds * 60.0 + 0.5)); }
    // Draws the current frame off-screen (a display is opened on first use), writes it as
    // test-output/screenshots/<name>.png for a person to look at, and gives the picture back
    // (empty when no display could be opened).
    engine::gl::Image Screenshot(const std::string& name, int width = 1280, int height = 720);
    // Draws the current frame as Screenshot does, once as the game does and once with nothing
    // left out for the rooms' walls (gl::RoomCulling), and expects the same picture but for
    // cracks a pixel wide: what the walls leave out is never seen. Gives how many triangles the
    // walls saved.
    int ExpectWallsHideOnlyWhatIsUnseen(const std::string& name);
    // Plays and draws frames off-screen, small, as the window draws them between two pictures:
    // long enough for what keeps still to settle into its batches (StaticBatches).
    void DrawnFrames(int count);
    // The display the screenshots are drawn on, once one has been taken; null before.
    engine::RenderSystem* display() { return render_; }
    // Game debug lines seen so far.
    const std::vector<std::string>& gameLines() const { return gameLines_; }

    std::filesystem::path root_;
    std::unique_ptr<app::Runtime> runtime_;

  private:
    // Opens the off-screen display on first use; false when there is none.
    bool OpenDisplay(int width, int height);

    std::vector<std::string> gameLines_;
    engine::RenderSystem* render_ = nullptr;
    int sink_ = 0;
};

inline constexpr double kFrame = 1.0 / 60.0;

}  // namespace game::test
