/*
 * Builds the run's services around one notification queue and the world's event log, and pumps
 * that queue at each frame start. The settings load first, so a broken file throws before a
 * service is created. The queue is declared ahead of the services that use it, so it is destroyed
 * after them.
 */
#include "engine/services/PlatformServices.h"

#include "engine/core/World.h"

namespace engine::services {

PlatformServices::PlatformServices(World& world, const PlatformConfig& config)
    : settings_(LoadServiceSettings(config.contentRoot / "settings.json")) {
    debugLog_ = std::make_unique<DebugLogFile>(config.dataFolder);
    gameLines_ = std::make_unique<GameLogEvents>(world.events());
    saved_ = std::make_unique<SavedValues>(config.dataFolder, &world.events());
    translations_ = std::make_unique<Translations>(config.contentRoot / "translations", "en");
    analytics_ = std::make_unique<Analytics>(config.dataFolder, &world.events());

    ApplicationOptions app;
    app.dataFolder = config.dataFolder;
    app.headless = config.headless;
    app.events = &world.events();
    app.storeReviewLink = settings_.Link(ServiceSettings::kStoreReviewLink);
    app.systemLanguage = config.systemLanguage;
    application_ = std::make_unique<Application>(std::move(app), queue_);

    World* w = &world;
    // The clock reads the world's time at each call, so advert due times and Pump share one time
    // scale.
    adverts_ = std::make_unique<AdvertNetwork>(
        settings_.adverts, queue_, [w] { return w->time().unscaledTime; }, config.seed,
        &world.events());
}

PlatformServices::~PlatformServices() = default;

PlatformServices* PlatformServices::Of(World& world) {
    return world.GetSystem<PlatformServices>();
}

void PlatformServices::OnFrameStart(World& world) {
    queue_.Pump(world.time().unscaledTime);
}

}  // namespace engine::services
