#pragma once
// The full-screen advert a shown interstitial puts up: on a phone the advert network draws it; on
// desktop the game shows its own house advert. It appears over whatever scene is running for as
// long as an advert is showing, and its close control closes the advert.

#include "engine/core/Component.h"
#include "engine/core/System.h"

namespace engine {
class World;
namespace services {
class PlatformServices;
}
}  // namespace engine

namespace app {

// The advert's close control calls this.
class HouseAdvert : public engine::Component {
  public:
    void Close();
    static void Register();
};

// Puts the house advert up and takes it down as the advert network shows and closes adverts.
class HouseAdvertScreen : public engine::System {
  public:
    explicit HouseAdvertScreen(engine::services::PlatformServices& services)
        : services_(services) {}
    void OnLateFrame(engine::World& world) override;

  private:
    void Build(engine::World& world);

    engine::services::PlatformServices& services_;
    engine::Ref<engine::GameObject> screen_;
};

}  // namespace app
