#pragma once
// The application services the game asks of its platform: open a web link, quit, the target
// frame rate, the system language, the advertising identifier and the store-review request.

#include "engine/core/EventLog.h"
#include "engine/services/AdvertisingId.h"
#include "engine/services/LinkOpener.h"
#include "engine/services/MainThreadQueue.h"
#include "engine/services/SystemLanguage.h"

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace engine::services {

struct ApplicationOptions {
    std::filesystem::path dataFolder;
    // A headless run opens nothing: links are written to the event log instead.
    bool headless = false;
    EventLog* events = nullptr;
    // Opened by the store-review request on desktop; empty for none.
    std::string storeReviewLink;
    // The app's --system-language; the locale environment when not given.
    std::optional<SystemLanguage> systemLanguage;
    // Frames per second the frame loop aims at; 0 or less leaves it to the platform.
    int targetFrameRate = -1;
    // Looked up through PATH.
    std::string linkOpener = "xdg-open";
};

class Application {
  public:
    using AdvertisingIdCallback =
        std::function<void(const std::string& id, bool trackingEnabled, const std::string& error)>;

    Application(ApplicationOptions options, MainThreadQueue& queue);

    // Opens an http or https link in the browser; a headless run writes {"kind":"link","url":…}
    // instead. False, with a log line, for a refused link or an opener that would not start.
    bool OpenLink(std::string_view url);

    // The frame loop reads the flag and ends the run after the frame.
    void Quit() { quitRequested_ = true; }
    bool QuitRequested() const { return quitRequested_; }

    void SetTargetFrameRate(int framesPerSecond) { targetFrameRate_ = framesPerSecond; }
    int TargetFrameRate() const { return targetFrameRate_; }

    SystemLanguage GetSystemLanguage() const;

    // Answers at the next pump of the queue with the kept id; tracking is never enabled on
    // desktop and the error is empty.
    void RequestAdvertisingId(AdvertisingIdCallback callback);

    // Writes {"kind":"review"}; on desktop, also opens the store-review link when one is set.
    void RequestStoreReview();

  private:
    ApplicationOptions options_;
    MainThreadQueue& queue_;
    LinkOpener opener_;
    AdvertisingId advertisingId_;
    bool quitRequested_ = false;
    int targetFrameRate_;
};

}  // namespace engine::services
