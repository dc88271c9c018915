#pragma once

#include <string>

namespace engine::services {

struct AdvertSettings {
    std::string interstitialUnitId;
    // The fraction of requests that load, from 0 (none: every load fails) to 1 (all).
    double fillRate = 1;
    // Seconds of unscaled time from a request to its loaded or failed notification.
    double loadDelay = 1;
};

}  // namespace engine::services
