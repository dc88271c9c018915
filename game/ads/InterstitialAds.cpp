/*
 * Requests an interstitial advert at start, shows it on demand and requests the next once it has
 * been closed. The saved consent answer is read afresh for each request, so a changed answer takes
 * effect with the next one.
 */
#include "game/ads/InterstitialAds.h"

#include "engine/core/TypeRegistry.h"
#include "engine/services/AdRequest.h"
#include "game/core/Platform.h"

namespace game {

void InterstitialAds::Register(engine::TypeRegistry& r) {
    r.Class<InterstitialAds>("InterstitialAds")
        .Op("ShowADS", &InterstitialAds::ShowADS)
        .Op("RequestInterstitial", &InterstitialAds::RequestInterstitial);
}

void InterstitialAds::OnStart() {
    RequestInterstitial();
}

void InterstitialAds::RequestInterstitial() {
    auto& services = Services(world());
    // Each request builds a new advert object, and the assignment destroys the one held before.
    interstitial = std::make_unique<engine::services::InterstitialAd>(
        services.adverts(), services.settings().adverts.interstitialUnitId);
    // The notification arrives between frames; this component may be gone by then.
    engine::Ref<InterstitialAds> self = this;
    // A failed load is not retried here; the next attempt comes with another call to
    // RequestInterstitial.
    interstitial->SetListener({.loaded = [] {},
                               .failedToLoad = [](const std::string&) {},
                               .opening = [] {},
                               .closed =
                                   [self] {
                                       if (InterstitialAds* ads = self.get())
                                           ads->RequestInterstitial();
                                   }});
    const auto& saved = services.saved();
    if (!saved.HasKey("PersonalizedAds") || saved.LoadText("PersonalizedAds") == "Agree") {
        interstitial->LoadAd(engine::services::AdRequest::Builder().Build());
    } else if (saved.LoadText("PersonalizedAds") == "Decline") {
        // The extra "npa" set to "1" asks the advert network for non-personalised adverts.
        interstitial->LoadAd(engine::services::AdRequest::Builder().AddExtra("npa", "1").Build());
    }
}

void InterstitialAds::ShowADS() {
    // With no advert ready the request to show is dropped, not queued.
    if (interstitial && interstitial->IsLoaded()) interstitial->Show();
}

}  // namespace game
