#pragma once
// Keeps one interstitial advert loaded and shows it when a control asks. Whether the request may
// be personalised follows the consent answer saved by PersonalizedAds.

#include <memory>

#include "engine/core/Component.h"
#include "engine/services/InterstitialAd.h"

namespace engine {
class TypeRegistry;
}

namespace game {

class InterstitialAds : public engine::Component {
  public:
    std::unique_ptr<engine::services::InterstitialAd> interstitial;

    void ShowADS();
    void RequestInterstitial();

    static void Register(engine::TypeRegistry& registry);

  protected:
    void OnStart() override;
};

}  // namespace game
