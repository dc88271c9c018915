#include "app/Runtime.h"

#include <cstdio>
#include <system_error>

#include "app/DebugOverlay.h"
#include "app/HouseAdvert.h"
#include "engine/anim/AnimModule.h"
#include "engine/audio/AudioModule.h"
#include "engine/core/Log.h"
#include "engine/core/QuotedText.h"
#include "engine/input/InputModule.h"
#include "engine/nav/NavModule.h"
#include "engine/physics/PhysicsModule.h"
#include "engine/player/PlayerModule.h"
#include "engine/render/RenderModule.h"
#include "engine/ui/UiModule.h"
#include "game/GameTypes.h"

namespace app {

namespace {

// Draws between flushes on a software renderer. On two rendering threads (bench_render_scene
// --flush-every=N), anything from 8 to 32 does about as well, and 4 no better.
constexpr int kSoftwareFlushEvery = 16;

// Labels are shaped and broken for the interface language; it follows the translations' choice.
class InterfaceLanguage : public engine::System {
  public:
    InterfaceLanguage(engine::UiSystem& ui, engine::services::PlatformServices& services)
        : ui_(ui), services_(services) {}
    void OnLateFrame(engine::World&) override {
        ui_.SetLanguage(services_.translations().Language());
    }

  private:
    engine::UiSystem& ui_;
    engine::services::PlatformServices& services_;
};

}  // namespace

void RegisterTypes() {
    static bool registered = false;
    if (registered) return;
    registered = true;
    engine::RegisterRenderTypes();
    engine::RegisterAudioTypes();
    engine::RegisterAnimTypes();
    engine::RegisterPhysicsTypes();
    engine::RegisterNavTypes();
    engine::RegisterInputTypes();
    engine::RegisterPlayerTypes();
    engine::RegisterUiTypes();
    game::RegisterGameTypes();
    HouseAdvert::Register();
}

Runtime::Runtime(RuntimeConfig config) : config_(std::move(config)) {
    RegisterTypes();
    const std::uint64_t seed = config_.seed ? *config_.seed : engine::Random::SeedFromClock();
    world_ = std::make_unique<engine::World>(seed);
    // The services come first: their queue is pumped before anything else at each frame's start.
    engine::services::PlatformConfig platform;
    platform.dataFolder = config_.dataDir;
    platform.contentRoot = config_.contentRoot;
    platform.headless = config_.headless;
    platform.seed = seed;
    platform.systemLanguage = config_.systemLanguage;
    services_ = &world_->AddSystem<engine::services::PlatformServices>(*world_, platform);
    assets_ = &world_->AddSystem<engine::AssetLibrary>();
    // Sound comes before any scene loads, so sources that play when enabled find it.
    engine::InstallAudio(*world_, *assets_, config_.soundsDir,
                         config_.headless            ? engine::AudioOutput::Null
                         : config_.frameClockedSound ? engine::AudioOutput::OpenAlOnFrameClock
                                                     : engine::AudioOutput::OpenAl);
    scenes_ = &world_->AddSystem<engine::SceneManager>(
        *world_, *assets_, config_.sceneRoot.empty() ? config_.contentRoot : config_.sceneRoot);
    engine::InstallRenderScene(*world_, *assets_);
    engine::InstallAnim(*world_, *assets_);
    // Input is latched at the start of a frame, after a scene that was asked for has loaded.
    input_ = &engine::InstallInput(*world_);
    engine::InstallPhysics(*world_);
    // The build's meshes serve the scenes as shipped; a scene changed since is baked once and
    // kept beside the saves, so that later starts load its mesh at once.
    engine::InstallNavigation(*world_, config_.dataDir / "navigation-cache", {},
                              config_.navmeshDir);
    ui_ = &engine::InstallUi(*world_, config_.screenSize);
    world_->AddSystem<InterfaceLanguage>(*ui_, *services_);
    world_->AddSystem<HouseAdvertScreen>(*services_);
    if (config_.debugOverlay) world_->AddSystem<DebugOverlay>();
}

Runtime::~Runtime() = default;

engine::RenderSystem* Runtime::OpenDisplay(const engine::gl::DeviceSettings& settings) {
    std::string error;
    device_ = engine::gl::GraphicsDevice::Create(settings, error);
    if (!device_) {
        std::fprintf(stderr, "vorgatha: %s\n", error.c_str());
        return nullptr;
    }
    auto& render = world_->AddSystem<engine::RenderSystem>(*world_, *device_);
    // A software renderer keeps its frame rate by drawing the world at half size (the UI stays
    // sharp) and by handing its threads the world a few draws at a time.
    if (device_->software()) {
        render.renderer().SetResolutionScale(0.5f);
        render.renderer().SetFlushEvery(kSoftwareFlushEvery);
    }
    // Rounded panels, discs and glows are small textures the UI draws once on this renderer.
    ui_->SetTextureMaker([&render](int width, int height, std::span<const std::uint8_t> rgba) {
        return render.renderer().CreateTexture(width, height, rgba);
    });
    render.SetOverlayPainter([this](engine::gl::Overlay& overlay, int width, int height) {
        ui_->SetScreenSize({width, height});
        ui_->BuildOverlay(overlay, {width, height});
    });
    return &render;
}

void Runtime::Frame(double seconds, const std::function<void()>& draw) {
    world_->Step(seconds);
    if (draw) draw();
    world_->EndFrame();
}

std::filesystem::path FindContentRoot(const std::filesystem::path& executable,
                                      const std::string& override, std::string& error) {
    namespace fs = std::filesystem;
    // Without the error code a name the system refuses (too long, a loop of links) throws.
    auto isContent = [](const fs::path& p) {
        std::error_code ignored;
        return fs::is_directory(p / "scenes", ignored);
    };
    if (!override.empty()) {
        if (isContent(override)) return fs::path(override);
        error = "--content " + engine::Shortened(override) +
                " is not a content folder (it has no scenes/ folder)";
        return {};
    }
    fs::path dir = executable.parent_path();
    for (fs::path candidate : {dir / "content", dir.parent_path() / "content"})
        if (isContent(candidate)) return candidate;
    error = "no content folder beside " + executable.string() +
            "; run from the build, or give --content DIR";
    return {};
}

std::filesystem::path FindSoundsDir(const std::filesystem::path& executable) {
    return executable.parent_path() / "sounds";
}

std::filesystem::path FindNavmeshDir(const std::filesystem::path& executable) {
    return executable.parent_path() / "navmesh";
}

}  // namespace app
