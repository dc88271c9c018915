#pragma once
// Typed events between the player's components and the game's: a component subscribes to an
// event type with a handler, anyone holding the bus raises an event, and every handler of that
// type runs, in the order they subscribed. A subscription belongs to its owner component and ends
// with it, so a handler never runs on a component that is gone; each handler runs through the
// world's guard, so a missing reference in one ends only that one.
//
//     bus.Subscribe<EnableGameplayInput>(*this, [this](const EnableGameplayInput& e) { ... });
//     bus.Raise(EnableGameplayInput{false});
//
// Handlers may raise events, subscribe and unsubscribe; a subscription made while an event is
// being raised hears the next one.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <typeindex>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"

namespace engine {

class EventBus {
  public:
    using SubscriptionId = std::uint64_t;

    template <class E>
    SubscriptionId Subscribe(Component& owner, std::function<void(const E&)> handler) {
        return Add(typeid(E), owner, [handler = std::move(handler)](const void* e) {
            handler(*static_cast<const E*>(e));
        });
    }
    void Unsubscribe(SubscriptionId id);

    template <class E>
    void Raise(const E& event) {
        Dispatch(typeid(E), &event);
    }

  private:
    using Call = std::function<void(const void*)>;
    struct Entry {
        std::type_index type;
        Ref<Component> owner;
        // Shared, so that a handler keeps running while it subscribes others.
        std::shared_ptr<const Call> call;
        SubscriptionId id = 0;
    };

    SubscriptionId Add(std::type_index type, Component& owner, Call call);
    void Dispatch(std::type_index type, const void* event);

    std::vector<Entry> entries_;
    SubscriptionId next_ = 1;
    int depth_ = 0;
};

}  // namespace engine
