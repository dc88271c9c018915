#include "game/ads/PersonalizedAds.h"

#include "engine/core/Log.h"
#include "engine/core/TypeRegistry.h"
#include "engine/services/AdvertisingId.h"
#include "game/core/Platform.h"

namespace game {

void PersonalizedAds::Register(engine::TypeRegistry& r) {
    r.Class<PersonalizedAds>("PersonalizedAds")
        .Op("Agree", &PersonalizedAds::Agree)
        .Op("Decline", &PersonalizedAds::Decline);
}

void PersonalizedAds::Agree() {
    auto& services = Services(world());
    services.saved().SaveText("PersonalizedAds", "Agree");
    // The identifier tracks a person across apps, so a log shows only enough of it to tell two
    // apart.
    services.application().RequestAdvertisingId(
        [](const std::string& id, bool tracking, const std::string& error) {
            engine::LogGame("advertisingId {} {} {}", engine::services::ShortenedId(id),
                            tracking ? "True" : "False", error);
        });
}

void PersonalizedAds::Decline() {
    Services(world()).saved().SaveText("PersonalizedAds", "Decline");
}

}  // namespace game
