#pragma once
// A local stand-in for an advert network, with a real network's shape: requests load on a worker
// after a delay, a configurable fraction of them fill, and every notification reaches the game
// through the main-thread queue. The house advert it serves is drawn by the UI layer.
//
// A load is delivered at the first pump whose unscaled time has reached the request's time plus
// the load delay. The worker sleeps out the delay in real time, as a network would take it, but
// when game time gets there first (a headless run goes faster than real time) the pump tells it
// to finish now and waits for it. The fill draws come from the caller's seed, in request order,
// so a run's log depends on the seed and game time alone.

#include "engine/core/EventLog.h"
#include "engine/services/AdvertSettings.h"
#include "engine/services/MainThreadQueue.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <thread>

namespace engine::services {

class InterstitialAd;
struct InterstitialAdState;

class AdvertNetwork {
  public:
    using Clock = std::function<double()>;  // The current unscaled time, in seconds.

    AdvertNetwork(AdvertSettings settings, MainThreadQueue& queue, Clock unscaledNow,
                  std::uint64_t seed, EventLog* events = nullptr);
    // Loads still under way end without a notification. An advert made from this network may
    // outlive it but must not be used after it.
    ~AdvertNetwork();
    AdvertNetwork(const AdvertNetwork&) = delete;
    AdvertNetwork& operator=(const AdvertNetwork&) = delete;

    const AdvertSettings& Settings() const { return settings_; }

    // Whether an advert is on the screen now, and closing it as its close control does: the
    // platform's full-screen advert is drawn from these.
    bool Showing() const;
    bool CloseShowing();

  private:
    friend class InterstitialAd;
    struct Job;
    struct Worker;

    // Waits for one load and tells whether it filled, or nothing when the network closed first.
    using Outcome = std::function<std::optional<bool>()>;
    Outcome StartLoad();
    bool Close(const std::shared_ptr<InterstitialAdState>& state);

    AdvertSettings settings_;
    MainThreadQueue& queue_;
    Clock now_;
    EventLog* events_;
    std::shared_ptr<Worker> worker_;
    std::thread thread_;
    // Held until it is closed, whether or not the advert object that showed it is still there.
    std::shared_ptr<InterstitialAdState> showing_;
};

}  // namespace engine::services
