/*
 * Gives each test its own directory tree for scenes, prefabs and data, and a headless runtime that
 * works in it. Tests put content there first; Load then starts a runtime if none is running and
 * reads the scene, and Frames moves the game on. A display is opened only when something has to be
 * drawn, and is dropped with the runtime it belongs to.
 */
#include "GameFixture.h"

#include <cstdlib>
#include <fstream>
#include <utility>

#include "engine/core/Log.h"
#include "engine/render/gl/RenderTarget.h"
#include "engine/services/SystemLanguage.h"

namespace game::test {

void GameFixture::SetUp() {
    root_ = std::filesystem::path(VORGATHA_TEST_OUTPUT_DIR) / "game" /
            ::testing::UnitTest::GetInstance()->current_test_info()->test_suite_name() /
            ::testing::UnitTest::GetInstance()->current_test_info()->name();
    // Leftovers of an earlier run would otherwise be read as this test's scenes or data.
    std::filesystem::remove_all(root_);
    std::filesystem::create_directories(root_ / "scenes/scenes");
    std::filesystem::create_directories(root_ / "scenes/prefabs");
    std::filesystem::create_directories(root_ / "data");
    engine::Logger::Get().SetStderrEnabled(false);
    sink_ = engine::Logger::Get().AddSink([this](const engine::LogLine& l) {
        if (l.source == engine::LogSource::Game) gameLines_.emplace_back(l.text);
    });
}

void GameFixture::TearDown() {
    render_ = nullptr;
    // The runtime goes before the sink, so game lines logged while it shuts down are still
    // collected. The sink holds this and must be removed before the fixture is destroyed.
    runtime_.reset();
    engine::Logger::Get().RemoveSink(sink_);
    engine::Logger::Get().SetStderrEnabled(true);
}

app::Runtime& GameFixture::Start(const std::string& systemLanguage) {
    // A display belongs to the runtime it was opened on.
    render_ = nullptr;
    // Without this, the old runtime would live until the new one is built, both on the same data
    // directory.
    runtime_.reset();
    app::RuntimeConfig config;
    config.contentRoot = VORGATHA_CONTENT_DIR;
    config.sceneRoot = root_ / "scenes";
    config.soundsDir = VORGATHA_SOUNDS_DIR;
    // Only SetUp empties this directory, so a second Start in the same test finds what the first
    // one left there.
    config.dataDir = root_ / "data";
    config.headless = true;
    config.seed = 1234;
    if (!systemLanguage.empty())
        config.systemLanguage = engine::services::ParseLanguageName(systemLanguage);
    runtime_ = std::make_unique<app::Runtime>(config);
    return *runtime_;
}

app::Runtime& GameFixture::Restart(const std::string& systemLanguage) {
    return Start(systemLanguage);
}

void GameFixture::WriteScene(const std::string& name, const std::string& json) {
    std::ofstream(root_ / "scenes/scenes" / (name + ".json")) << json;
}

void GameFixture::WritePrefab(const std::string& name, const std::string& json) {
    std::ofstream(root_ / "scenes/prefabs" / (name + ".json")) << json;
}

void GameFixture::UseContentPrefabs(std::initializer_list<const char*> names) {
    // With the shared definitions (materials, clips) the prefabs name.
    std::filesystem::copy_file(std::filesystem::path(VORGATHA_CONTENT_DIR) / "assets.json",
                               root_ / "scenes/assets.json",
                               std::filesystem::copy_options::overwrite_existing);
    for (const char* name : names) {
        const std::string file = std::string(name) + ".json";
        // Without overwrite_existing, copy_file would report an error for a prefab that is already
        // there.
        std::filesystem::copy_file(std::filesystem::path(VORGATHA_CONTENT_DIR) / "prefabs" / file,
                                   root_ / "scenes/prefabs" / file,
                                   std::filesystem::copy_options::overwrite_existing);
    }
}

void GameFixture::Load(const std::string& scene) {
    if (!runtime_) Start();
    std::vector<engine::ContentError> errors;
    if (!runtime_->scenes().LoadNow(scene, &errors)) {
        std::string all;
        for (const auto& e : errors) all += e.ToString() + "\n";
        // FAIL returns from Load alone; the test body goes on unless it checks HasFatalFailure.
        FAIL() << "scene " << scene << " did not load:\n" << all;
    }
}

engine::GameObject& GameFixture::Object(const std::string& path) {
    engine::GameObject* o = world().FindPath(path);
    if (!o) throw std::runtime_error("no object " + path);
    return *o;
}

void GameFixture::Frames(int count) {
    for (int i = 0; i < count; ++i) runtime_->Frame(kFrame);
}

bool GameFixture::OpenDisplay(int width, int height) {
    // An open display is kept whatever size is asked for; callers draw into targets of their own
    // size.
    if (render_) return true;
    engine::gl::DeviceSettings settings;
    settings.offscreen = true;
    settings.width = width;
    settings.height = height;
    render_ = runtime_->OpenDisplay(settings);
    EXPECT_NE(render_, nullptr) << "no off-screen display";
    return render_ != nullptr;
}

void GameFixture::DrawnFrames(int count) {
    // Without a display this returns before any frame has run.
    if (!OpenDisplay(1280, 720)) return;
    engine::gl::RenderTarget target(160, 90);
    for (int i = 0; i < count; ++i) {
        Frames(1);
        render_->Draw(target);
    }
}

engine::gl::Image GameFixture::Screenshot(const std::string& name, int width, int height) {
    if (!OpenDisplay(width, height)) return {};
    const auto dir = std::filesystem::path(VORGATHA_TEST_OUTPUT_DIR) / "screenshots";
    std::filesystem::create_directories(dir);
    engine::gl::RenderTarget target(width, height);
    render_->Draw(target);
    engine::gl::Image picture = target.Read();
    EXPECT_TRUE(engine::gl::WritePng(picture, (dir / (name + ".png")).string()));
    return picture;
}

int GameFixture::ExpectWallsHideOnlyWhatIsUnseen(const std::string& name) {
    constexpr int kWidth = 1280, kHeight = 720;
    if (!OpenDisplay(kWidth, kHeight)) return 0;
    engine::gl::RenderTarget target(kWidth, kHeight);
    const auto draw = [&](bool cull) {
        render_->renderer().SetRoomCulling(cull);
        render_->Draw(target);
        return std::pair(target.Read(), render_->stats().triangles);
    };
    // No frame runs between the two draws, so room culling is the only setting that differs.
    // Drawing with it second leaves it on for later frames.
    const auto [every, all] = draw(false);
    const auto [culled, drawn] = draw(true);
    int differ = 0;
    // Each pixel takes four values, the fourth not compared. A difference of up to 2 in a channel
    // is let through, and the break counts a pixel once however many channels differ.
    for (std::size_t i = 0; i < every.pixels.size(); i += 4)
        for (std::size_t c = i; c < i + 3; ++c)
            if (std::abs(every.pixels[c] - culled.pixels[c]) > 2) {
                ++differ;
                break;
            }
    // Where two walls meet, a crack of a pixel here and there shows what lies behind them, which
    // may have been left out: a few hundred pixels of a 720p picture, never an object.
    constexpr int kCrackPixels = kWidth * kHeight / 2000;
    // 1280 * 720 / 2000 gives 460 in whole numbers: 460 differing pixels pass, 461 fail.
    EXPECT_LE(differ, kCrackPixels) << name << ": the walls hid something seen";
    return static_cast<int>(all - drawn);
}

}  // namespace game::test
