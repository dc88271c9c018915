// The event bus: handlers of a type in the order they subscribed, subscriptions that end with
// their owners or on request, and raising, subscribing and failing from inside a handler.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/player/EventBus.h"

namespace engine::test {
namespace {

struct Knock {
    int times = 1;
};
struct Scream {};

class Listener : public Component {
  public:
    Ref<GameObject> lamp{"lamp"};
};

class EventBusTest : public ::testing::Test {
  protected:
    Listener& Add(const char* name) { return *world_.CreateObject(name).AddComponent<Listener>(); }
    void Hear(Listener& l, const char* name) {
        bus_.Subscribe<Knock>(l, [this, name](const Knock& k) {
            heard_.push_back(std::string(name) + " " + std::to_string(k.times));
        });
    }

    World world_{1};
    EventBus bus_;
    std::vector<std::string> heard_;
};

TEST_F(EventBusTest, HandlersOfTheRaisedTypeRunInTheOrderTheySubscribed) {
    Listener& a = Add("A");
    Listener& b = Add("B");
    Hear(b, "b");
    Hear(a, "a");
    bus_.Subscribe<Scream>(a, [this](const Scream&) { heard_.push_back("scream"); });
    bus_.Raise(Knock{2});
    EXPECT_EQ(heard_, (std::vector<std::string>{"b 2", "a 2"}));
}

TEST_F(EventBusTest, ASubscriptionEndsWithItsOwnerOrWhenItIsEnded) {
    Listener& a = Add("A");
    Listener& b = Add("B");
    Hear(a, "a");
    const EventBus::SubscriptionId id =
        bus_.Subscribe<Knock>(b, [this](const Knock&) { heard_.push_back("b"); });
    bus_.Unsubscribe(id);
    world_.Destroy(a.gameObject());
    world_.Step(1.0 / 60);
    bus_.Raise(Knock{});
    EXPECT_TRUE(heard_.empty());
}

TEST_F(EventBusTest, HandlersMayRaiseSubscribeEndAndFailWithoutHarmToTheOthers) {
    Listener& a = Add("A");
    Listener& b = Add("B");
    Listener& c = Add("C");
    EventBus::SubscriptionId last = 0;
    bus_.Subscribe<Knock>(a, [&](const Knock& k) {
        heard_.push_back("a " + std::to_string(k.times));
        if (k.times > 1) return;
        // A new listener hears the next knock, not this one; the last one is ended for good.
        Hear(b, "new");
        bus_.Unsubscribe(last);
        bus_.Raise(Knock{2});
    });
    bus_.Subscribe<Knock>(c, [&](const Knock&) { (void)c.lamp->name(); });
    last = bus_.Subscribe<Knock>(b, [this](const Knock&) { heard_.push_back("last"); });
    {
        QuietLog quiet;
        bus_.Raise(Knock{1});
    }
    EXPECT_EQ(heard_, (std::vector<std::string>{"a 1", "a 2", "new 2"}));
}

}  // namespace
}  // namespace engine::test
