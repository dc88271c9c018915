#include "app/Runtime.h"

#include "engine/core/Log.h"

namespace app {

void RegisterTypes() {
    static bool registered = false;
    if (registered) return;
    registered = true;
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
    scenes_ = &world_->AddSystem<engine::SceneManager>(*world_, *assets_, config_.contentRoot);
}

Runtime::~Runtime() = default;

void Runtime::Frame(double seconds) {
    world_->Step(seconds);
    world_->EndFrame();
}

std::filesystem::path FindContentRoot(const std::filesystem::path& executable, const std::string& override,
                                      std::string& error) {
    namespace fs = std::filesystem;
    auto isContent = [](const fs::path& p) { return fs::is_directory(p / "scenes"); };
    if (!override.empty()) {
        if (isContent(override)) return fs::path(override);
        error = "--content " + override + " is not a content folder (it has no scenes/ folder)";
        return {};
    }
    fs::path dir = executable.parent_path();
    for (fs::path candidate : {dir / "content", dir.parent_path() / "content"})
        if (isContent(candidate)) return candidate;
    error = "no content folder beside " + executable.string() + "; run from the build, or give --content DIR";
    return {};
}

std::filesystem::path FindSoundsDir(const std::filesystem::path& executable) {
    return executable.parent_path() / "sounds";
}

}  // namespace app
