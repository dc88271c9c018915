/*
 * Keeps the subscriptions in one list, in the order they were made, and runs those whose type
 * matches the event. Ending one only sets its id to 0, which is never handed out; the entry is
 * erased when the outermost dispatch finishes, so indices hold while dispatches nest.
 */
#include "engine/player/EventBus.h"

#include <algorithm>

#include "engine/core/World.h"

namespace engine {

EventBus::SubscriptionId EventBus::Add(std::type_index type, Component& owner, Call call) {
    const SubscriptionId id = next_++;
    entries_.push_back(
        {type, Ref<Component>(&owner), std::make_shared<const Call>(std::move(call)), id});
    return id;
}

void EventBus::Unsubscribe(SubscriptionId id) {
    for (Entry& e : entries_)
        if (e.id == id) e.id = 0;
}

void EventBus::Dispatch(std::type_index type, const void* event) {
    ++depth_;
    const std::size_t count = entries_.size();
    for (std::size_t i = 0; i < count; ++i) {
        // Entries are reached by index each time, because a handler that subscribes may reallocate
        // the vector.
        if (entries_[i].id == 0 || entries_[i].type != type) continue;
        Component* owner = entries_[i].owner.get();
        if (!owner) {
            entries_[i].id = 0;
            continue;
        }
        const std::shared_ptr<const Call> call = entries_[i].call;
        owner->world().Guard(owner, "event handler", [&] { (*call)(event); });
    }
    // Ended subscriptions are let go once no handler is running.
    if (--depth_ == 0) std::erase_if(entries_, [](const Entry& e) { return e.id == 0; });
}

}  // namespace engine
