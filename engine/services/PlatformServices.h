#pragma once
// Every platform service of one run, held by the world so that components reach them through the
// world they live in: saved values, translations, analytics, the advert network, the application
// services, and the debug log's files. The queue of notifications is pumped at the start of each
// frame, so adverts and the advertising id answer between frames, on the main thread.

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "engine/core/System.h"
#include "engine/services/AdvertNetwork.h"
#include "engine/services/Analytics.h"
#include "engine/services/Application.h"
#include "engine/services/DebugLogFile.h"
#include "engine/services/GameLogEvents.h"
#include "engine/services/MainThreadQueue.h"
#include "engine/services/SavedValues.h"
#include "engine/services/ServiceSettings.h"
#include "engine/services/SystemLanguage.h"
#include "engine/services/Translations.h"

namespace engine {
class World;
}

namespace engine::services {

struct PlatformConfig {
    std::filesystem::path dataFolder;  // Resolved and created by the caller.
    std::filesystem::path contentRoot;
    bool headless = true;
    std::uint64_t seed = 0;
    std::optional<SystemLanguage> systemLanguage;
};

class PlatformServices : public System {
  public:
    // Reads content/settings.json; throws SettingsError listing every problem when it is broken.
    PlatformServices(World& world, const PlatformConfig& config);
    ~PlatformServices() override;

    // The services of the world, or null in a world built without them (some tests).
    static PlatformServices* Of(World& world);

    SavedValues& saved() { return *saved_; }
    Translations& translations() { return *translations_; }
    Analytics& analytics() { return *analytics_; }
    Application& application() { return *application_; }
    AdvertNetwork& adverts() { return *adverts_; }
    MainThreadQueue& queue() { return queue_; }
    const ServiceSettings& settings() const { return settings_; }

    void OnFrameStart(World& world) override;

  private:
    ServiceSettings settings_;
    MainThreadQueue queue_;
    std::unique_ptr<DebugLogFile> debugLog_;
    std::unique_ptr<GameLogEvents> gameLines_;
    std::unique_ptr<SavedValues> saved_;
    std::unique_ptr<Translations> translations_;
    std::unique_ptr<Analytics> analytics_;
    std::unique_ptr<Application> application_;
    std::unique_ptr<AdvertNetwork> adverts_;
};

}  // namespace engine::services
