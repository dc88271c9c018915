#pragma once
// A full-screen advert shown between scenes, made for one ad unit of an AdvertNetwork. Load it
// with a request, wait for the loaded notification, show it; the UI layer draws it while
// IsShowing() and calls Close() from its close control. An interstitial is spent once shown:
// load again for the next one.
//
// Every notification arrives on the thread that pumps the network's MainThreadQueue, never
// inside the call that caused it. Destroying the advert drops its pending notifications; one on
// the screen stays there until its close control closes it, as a network's full-screen advert
// outlives the scene that showed it.

#include "engine/services/AdRequest.h"
#include "engine/services/AdvertNetwork.h"

#include <functional>
#include <memory>
#include <string>

namespace engine::services {

struct AdListener {
    std::function<void()> loaded;
    std::function<void(const std::string& error)> failedToLoad;
    std::function<void()> opening;
    std::function<void()> closed;
};

class InterstitialAd {
  public:
    InterstitialAd(AdvertNetwork& network, std::string unitId);
    ~InterstitialAd();
    InterstitialAd(const InterstitialAd&) = delete;
    InterstitialAd& operator=(const InterstitialAd&) = delete;

    void SetListener(AdListener listener);

    // Requests an advert; writes {"kind":"ad","action":"request","unit":…,"extras":{…}}. A
    // request while one is under way is ignored, as networks do; a new request drops an advert
    // that was loaded but not shown.
    void LoadAd(const AdRequest& request);

    bool IsLoaded() const;
    bool IsShowing() const;

    // Shows a loaded advert: it is showing at once and the opening notification follows. False,
    // with a log line, when nothing is loaded or it is already showing.
    bool Show();
    // Ends the showing; the closed notification follows. False when it was not showing.
    bool Close();

    const std::string& UnitId() const;

  private:
    using State = InterstitialAdState;

    AdvertNetwork& network_;
    std::shared_ptr<State> state_;
};

}  // namespace engine::services
