/*
 * Carries an advert from request to close as flags in a shared state: loading, then loaded, then
 * showing, with the steps recorded when there is an event log. The advert owns the state, and Show
 * gives the network a second reference to it. Queued tasks hold only weak references, so they do
 * nothing once the state is gone. Flags change before a notification runs, so a listener sees the
 * new state.
 */
#include "engine/services/InterstitialAd.h"

#include "engine/core/Log.h"

#include <nlohmann/json.hpp>

#include <optional>

namespace engine::services {

struct InterstitialAdState {
    std::string unit;
    EventLog* events = nullptr;
    AdListener listener;
    bool loading = false;
    bool loaded = false;
    bool showing = false;

    void Record(std::string_view action, nlohmann::ordered_json more = {}) {
        if (!events) return;
        nlohmann::ordered_json fields{{"action", std::string(action)}, {"unit", unit}};
        // The default `more` is a null JSON value, not an empty object, and update() throws on
        // null.
        if (more.is_object()) fields.update(more);
        events->Write("ad", fields);
    }
};

namespace {

// Notifications go through a copy: a callback may well replace the listener it was called from.
template <class Callback, class... Args>
void Notify(const Callback& callback, const Args&... args) {
    Callback copy = callback;
    if (copy) copy(args...);
}

}  // namespace

// Keeps a reference to the network and uses it in LoadAd, Show and Close, so the network must
// outlive the advert.
InterstitialAd::InterstitialAd(AdvertNetwork& network, std::string unitId)
    : network_(network), state_(std::make_shared<State>()) {
    state_->unit = std::move(unitId);
    state_->events = network.events_;
}

InterstitialAd::~InterstitialAd() {
    // The network may hold the state on past this advert, while it is on the screen.
    state_->listener = {};
}

void InterstitialAd::SetListener(AdListener listener) {
    state_->listener = std::move(listener);
}

void InterstitialAd::LoadAd(const AdRequest& request) {
    if (state_->loading) {
        LogDebug("Advert {}: a request is already under way; this one is ignored.", state_->unit);
        return;
    }
    state_->loading = true;
    state_->loaded = false;
    nlohmann::ordered_json extras = nlohmann::ordered_json::object();
    for (const auto& [key, value] : request.GetExtras()) extras[key] = value;
    state_->Record("request", {{"extras", extras}});

    const double due = network_.now_() + network_.settings_.loadDelay;
    // StartLoad() is called now, at request time; the callable it returns runs only when due.
    // Requested at 10.0 with a delay of 1.5, the answer comes at the first pump whose time is 11.5
    // or more.
    network_.queue_.PostAt(due, [weak = std::weak_ptr(state_), outcome = network_.StartLoad()] {
        auto state = weak.lock();
        if (!state) return;
        std::optional<bool> filled = outcome();
        if (!filled) return;
        // Cleared before either notification, so that a listener can call LoadAd again from inside
        // its callback.
        state->loading = false;
        if (*filled) {
            state->loaded = true;
            state->Record("loaded");
            Notify(state->listener.loaded);
        } else {
            const std::string error = "no fill";
            state->Record("failed", {{"error", error}});
            Notify(state->listener.failedToLoad, error);
        }
    });
}

bool InterstitialAd::IsLoaded() const {
    return state_->loaded;
}

bool InterstitialAd::IsShowing() const {
    return state_->showing;
}

bool InterstitialAd::Show() {
    if (state_->showing || !state_->loaded) {
        LogWarning("Advert {}: show asked while {}; nothing is shown.", state_->unit,
                   state_->showing ? "it is already showing" : "none is loaded");
        return false;
    }
    state_->loaded = false;
    state_->showing = true;
    // This strong reference lets CloseShowing end the showing even after the advert itself has
    // been destroyed.
    network_.showing_ = state_;
    state_->Record("shown");
    network_.queue_.Post([weak = std::weak_ptr(state_)] {
        if (auto state = weak.lock()) Notify(state->listener.opening);
    });
    return true;
}

bool InterstitialAd::Close() {
    return network_.Close(state_);
}

bool AdvertNetwork::Close(const std::shared_ptr<InterstitialAdState>& state) {
    // A second close stops here, so one showing gives one "closed" record and one notification.
    if (!state || !state->showing) return false;
    state->showing = false;
    showing_.reset();
    state->Record("closed");
    // If the advert is already destroyed, the caller's copy was the last owner and this task finds
    // no state to notify.
    queue_.Post([weak = std::weak_ptr(state)] {
        if (auto s = weak.lock()) Notify(s->listener.closed);
    });
    return true;
}

bool AdvertNetwork::Showing() const {
    return showing_ && showing_->showing;
}

bool AdvertNetwork::CloseShowing() {
    // A copy: closing lets go of the network's own hold on the state.
    std::shared_ptr<InterstitialAdState> state = showing_;
    return Close(state);
}

const std::string& InterstitialAd::UnitId() const {
    return state_->unit;
}

}  // namespace engine::services
