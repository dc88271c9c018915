// The calls an action makes as it goes down and is let go: from any device, a tap between two
// frames, and what switching the component off forgets.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/TypeRegistry.h"
#include "engine/core/World.h"
#include "engine/input/ActionEvents.h"
#include "engine/input/InputModule.h"
#include "engine/input/InputSystem.h"

namespace engine::test {
namespace {

// Writes down what it is called with.
class Listener : public Component {
  public:
    void Down() { heard.emplace_back("down"); }
    void Up() { heard.emplace_back("up"); }
    std::vector<std::string> heard;
};

using Heard = std::vector<std::string>;

// Puts a listener and the action events on one object, wired through registered operations. The
// action stays at its default, which Space, the right mouse button, the left shoulder and the left
// trigger all drive.
class ActionEventsTest : public ::testing::Test {
  protected:
    ActionEventsTest() {
        RegisterInputTypes();
        // gtest builds a new fixture for each test, but the type registry is shared, so the static
        // makes the registration run once.
        static const bool registered = [] {
            TypeRegistry::Get()
                .Class<Listener>("Listener")
                .Op("Down", &Listener::Down)
                .Op("Up", &Listener::Up);
            return true;
        }();
        (void)registered;
        GameObject& o = world_.CreateObject("Eyes");
        listener_ = o.AddComponent<Listener>();
        events_ = o.AddComponent<ActionEvents>();
        // The operation is named by a string that has to match a name given to Op above.
        events_->onPressed.Add(*listener_, "Down");
        events_->onReleased.Add(*listener_, "Up");
        Frame();
    }
    void Frame() {
        world_.Step(1.0 / 60);
        world_.EndFrame();
    }
    // Hands over the calls heard since the last Take and clears them, so each check covers only
    // the frames in between.
    Heard Take() {
        Heard h = listener_->heard;
        listener_->heard.clear();
        return h;
    }

    // Members are built in this order: the world has to exist before InstallInput gets it, and
    // both before the constructor body creates objects.
    World world_{1};
    InputSystem& input_ = InstallInput(world_);
    Ref<Listener> listener_;
    Ref<ActionEvents> events_;
};

TEST_F(ActionEventsTest, EveryDeviceBoundToTheActionCallsOnceDownAndOnceOnRelease) {
    struct Case {
        const char* what;
        InputEvent press, release;
    };
    const Case cases[] = {
        {"a key", KeyEvent{Key::Space, true}, KeyEvent{Key::Space, false}},
        {"a mouse button", MouseButtonEvent{MouseButton::Right, true},
         MouseButtonEvent{MouseButton::Right, false}},
        {"a pad button", GamepadButtonEvent{GamepadButton::LeftShoulder, true},
         GamepadButtonEvent{GamepadButton::LeftShoulder, false}},
        {"a pad trigger", GamepadAxisEvent{GamepadAxis::LeftTrigger, 0.9f},
         GamepadAxisEvent{GamepadAxis::LeftTrigger, 0.0f}},
    };
    // Each case lets go before the next begins; otherwise an earlier device would still hold the
    // action and the next press would not be a fresh one.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        input_.Feed(c.press);
        Frame();
        EXPECT_EQ(Take(), Heard{"down"});
        Frame();
        Frame();
        EXPECT_EQ(Take(), Heard{}) << "nothing while it is held";
        input_.Feed(c.release);
        Frame();
        EXPECT_EQ(Take(), Heard{"up"});
    }
    // Another action's key is not heard.
    input_.Feed(KeyEvent{Key::E, true});
    Frame();
    EXPECT_EQ(Take(), Heard{});
}

TEST_F(ActionEventsTest, ATapBetweenTwoFramesCallsBothInTheNextFrame) {
    input_.Feed(KeyEvent{Key::Space, true});
    input_.Feed(KeyEvent{Key::Space, false});
    Frame();
    EXPECT_EQ(Take(), (Heard{"down", "up"}));
}

TEST_F(ActionEventsTest, SwitchedOffItForgetsTheActionWasDown) {
    input_.Feed(KeyEvent{Key::Space, true});
    Frame();
    // Drops the "down" of the press, so the next check sees only what switching off causes.
    Take();
    events_->SetEnabled(false);
    Frame();
    EXPECT_EQ(Take(), Heard{}) << "no release when switched off";
    events_->SetEnabled(true);
    Frame();
    // No new key event was fed: the second "down" comes from the key still being held while the
    // component has forgotten it.
    EXPECT_EQ(Take(), Heard{"down"}) << "still held when switched on again";
    input_.Feed(KeyEvent{Key::Space, false});
    Frame();
    EXPECT_EQ(Take(), Heard{"up"});
}

}  // namespace
}  // namespace engine::test
