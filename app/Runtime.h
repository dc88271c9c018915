#pragma once
// Puts the game together: a world with every engine system, the game's component types, and the
// frame loop that the window, the headless runner and the tests share.

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "engine/core/World.h"
#include "engine/input/InputSystem.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/gl/GraphicsDevice.h"
#include "engine/scene/AssetLibrary.h"
#include "engine/scene/SceneManager.h"
#include "engine/services/PlatformServices.h"
#include "engine/ui/UiSystem.h"

namespace app {

struct RuntimeConfig {
    std::filesystem::path contentRoot;
    // Where scenes and prefabs come from, when not from contentRoot (tests load fixture scenes
    // while the services read the game's settings and translations).
    std::filesystem::path sceneRoot;
    std::filesystem::path soundsDir;
    // The navigation meshes the build baked for the scenes; none when empty.
    std::filesystem::path navmeshDir;
    // Resolved from --data-dir or the desktop's data folder, and created.
    std::filesystem::path dataDir;
    bool headless = true;
    // The screen a headless run lays its canvases out on; a window uses its own size.
    glm::ivec2 screenSize{1280, 720};
    std::optional<std::uint64_t> seed;
    std::optional<engine::services::SystemLanguage> systemLanguage;
};

class Runtime {
  public:
    // Throws engine::services::SettingsError when content/settings.json is broken.
    explicit Runtime(RuntimeConfig config);
    ~Runtime();
    Runtime(const Runtime&) = delete;
    Runtime& operator=(const Runtime&) = delete;

    engine::World& world() { return *world_; }
    engine::SceneManager& scenes() { return *scenes_; }
    engine::AssetLibrary& assets() { return *assets_; }
    engine::services::PlatformServices& services() { return *services_; }
    engine::UiSystem& ui() { return *ui_; }
    engine::InputSystem& input() { return *input_; }

    // Opens a window or an off-screen device and starts drawing the world on it; null with a
    // message on standard error when no device can be made.
    engine::RenderSystem* OpenDisplay(const engine::gl::DeviceSettings& settings);
    engine::gl::GraphicsDevice* device() { return device_.get(); }
    const RuntimeConfig& config() const { return config_; }

    // One frame of `seconds` of real time: logic, then `draw` (in a window or for a screenshot),
    // then the frame's end.
    void Frame(double seconds, const std::function<void()>& draw = {});

  private:
    RuntimeConfig config_;
    // Declared before the world so that it outlives the renderer the world holds.
    std::unique_ptr<engine::gl::GraphicsDevice> device_;
    std::unique_ptr<engine::World> world_;
    engine::AssetLibrary* assets_ = nullptr;
    engine::SceneManager* scenes_ = nullptr;
    engine::services::PlatformServices* services_ = nullptr;
    engine::UiSystem* ui_ = nullptr;
    engine::InputSystem* input_ = nullptr;
};

// Registers every component class of the engine and the game with the type registry (once).
void RegisterTypes();

// The content folder: `override` when given, else content/ beside the binary or one folder up
// (build/vorgatha finds the repository's content/). Empty with `error` set when there is none.
std::filesystem::path FindContentRoot(const std::filesystem::path& executable,
                                      const std::string& override, std::string& error);
// The sounds rendered at build time: sounds/ beside the binary.
std::filesystem::path FindSoundsDir(const std::filesystem::path& executable);
// The navigation meshes baked at build time: navmesh/ beside the binary.
std::filesystem::path FindNavmeshDir(const std::filesystem::path& executable);

}  // namespace app
