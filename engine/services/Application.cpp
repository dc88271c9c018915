/*
 * Answers the game's platform requests from the options given at construction, with headless runs
 * recording links instead of opening them.
 */
#include "engine/services/Application.h"

#include "engine/core/Log.h"

namespace engine::services {

// options_ is moved into first, and the later members read from it, so it must stay declared ahead
// of them.
Application::Application(ApplicationOptions options, MainThreadQueue& queue)
    : options_(std::move(options)),
      queue_(queue),
      opener_(options_.linkOpener),
      advertisingId_(options_.dataFolder),
      targetFrameRate_(options_.targetFrameRate) {}

bool Application::OpenLink(std::string_view url) {
    if (!options_.headless) return opener_.Open(url).has_value();
    // A headless run refuses what a real one would, so a script sees the same outcome.
    if (auto reason = RefuseLink(url)) {
        LogWarning("Refused to open a link: {}.", *reason);
        return false;
    }
    if (options_.events) options_.events->Write("link", {{"url", std::string(url)}});
    return true;
}

SystemLanguage Application::GetSystemLanguage() const {
    return options_.systemLanguage ? *options_.systemLanguage : LanguageFromEnvironment();
}

void Application::RequestAdvertisingId(AdvertisingIdCallback callback) {
    // Get runs now, on the caller's thread, and may touch the disk; only the callback waits for
    // the queue. The task holds its own copy of the id.
    queue_.Post([id = advertisingId_.Get(), callback = std::move(callback)] {
        if (callback) callback(id, false, "");
    });
}

void Application::RequestStoreReview() {
    if (options_.events) options_.events->Write("review");
    if (!options_.storeReviewLink.empty()) OpenLink(options_.storeReviewLink);
}

}  // namespace engine::services
