// SDL's events as the engine's: keys by place, touch-made mouse events and repeats dropped,
// controller axes scaled with the sticks' y pointing up.

#include <gtest/gtest.h>

#include <SDL.h>

#include <variant>

#include "engine/input/SdlInput.h"

namespace engine::test {
namespace {

// Everything not set stays zero, including the layout-dependent key symbol, so a test passes only
// if the key is read from the scancode.
SDL_Event KeyDown(SDL_Scancode code, Uint8 repeat = 0) {
    SDL_Event e{};
    e.type = SDL_KEYDOWN;
    e.key.keysym.scancode = code;
    e.key.repeat = repeat;
    return e;
}

TEST(SdlInputTest, KeysAreReadByTheirPlaceAndRepeatsAreDropped) {
    struct Case {
        SDL_Scancode code;
        Key key;
    };
    // Digit 0 gets its own case because SDL numbers its scancode after 9, not before 1. AC_BACK,
    // the back button on Android, arrives as Escape.
    for (const Case& c :
         {Case{SDL_SCANCODE_W, Key::W}, Case{SDL_SCANCODE_Z, Key::Z},
          Case{SDL_SCANCODE_1, Key::Digit1}, Case{SDL_SCANCODE_9, Key::Digit9},
          Case{SDL_SCANCODE_0, Key::Digit0}, Case{SDL_SCANCODE_F12, Key::F12},
          Case{SDL_SCANCODE_AC_BACK, Key::Escape}, Case{SDL_SCANCODE_LSHIFT, Key::LeftShift}}) {
        const auto in = FromSdlEvent(KeyDown(c.code));
        // Has to be an ASSERT: the lines below dereference the result, which must not happen when
        // it is empty.
        ASSERT_TRUE(in) << c.code;
        EXPECT_EQ(std::get<KeyEvent>(*in).key, c.key) << c.code;
        EXPECT_TRUE(std::get<KeyEvent>(*in).down);
    }
    // A non-zero repeat marks a key event the system generates while the key is held.
    EXPECT_FALSE(FromSdlEvent(KeyDown(SDL_SCANCODE_W, 1)));
    // A key the engine has no name for gives an empty result rather than a placeholder.
    EXPECT_FALSE(FromSdlEvent(KeyDown(SDL_SCANCODE_APPLICATION)));
    SDL_Event up = KeyDown(SDL_SCANCODE_E);
    up.type = SDL_KEYUP;
    EXPECT_FALSE(std::get<KeyEvent>(*FromSdlEvent(up)).down);
}

TEST(SdlInputTest, MouseAndTouchArriveOnceEachAndControllersPointUp) {
    SDL_Event motion{};
    motion.type = SDL_MOUSEMOTION;
    motion.motion.x = 640;
    motion.motion.y = 360;
    motion.motion.xrel = 4;
    motion.motion.yrel = -3;
    const auto moved = std::get<MouseMotionEvent>(*FromSdlEvent(motion));
    EXPECT_EQ(moved.position, glm::vec2(640, 360));
    EXPECT_EQ(moved.delta, glm::vec2(4, -3));
    // The same motion, now marked as made by SDL from a touch; passing it on would count one
    // finger twice.
    motion.motion.which = SDL_TOUCH_MOUSEID;
    EXPECT_FALSE(FromSdlEvent(motion)) << "the touch itself arrives as a finger event";

    SDL_Event wheel{};
    wheel.type = SDL_MOUSEWHEEL;
    // Only the precise amount is filled in and the whole-step field stays 0, so the notches have
    // to come from here.
    wheel.wheel.preciseY = 2.0f;
    EXPECT_FLOAT_EQ(std::get<MouseWheelEvent>(*FromSdlEvent(wheel)).notches, 2.0f);
    wheel.wheel.direction = SDL_MOUSEWHEEL_FLIPPED;
    EXPECT_FLOAT_EQ(std::get<MouseWheelEvent>(*FromSdlEvent(wheel)).notches, -2.0f)
        << "natural scrolling reports the other way round";

    SDL_Event finger{};
    finger.type = SDL_FINGERMOTION;
    finger.tfinger.fingerId = 3;
    // SDL already reports fingers as fractions of the window, so the position passes through
    // unscaled.
    finger.tfinger.x = 0.25f;
    finger.tfinger.y = 0.75f;
    const auto touch = std::get<TouchEvent>(*FromSdlEvent(finger));
    EXPECT_EQ(touch.finger, 3);
    EXPECT_EQ(touch.phase, TouchPhase::Move);
    EXPECT_EQ(touch.position, glm::vec2(0.25f, 0.75f));

    SDL_Event button{};
    button.type = SDL_CONTROLLERBUTTONDOWN;
    button.cbutton.button = SDL_CONTROLLER_BUTTON_B;
    EXPECT_EQ(std::get<GamepadButtonEvent>(*FromSdlEvent(button)).button, GamepadButton::East);

    struct Case {
        SDL_GameControllerAxis axis;
        Sint16 value;
        GamepadAxis expected;
        float reads;
    };
    // SDL's stick y points down and is negated: 16384 / 32767 is about 0.5 and reads -0.5. The
    // 16-bit range reaches one step further below zero, hence -32768 for fully up. The x axis and
    // the trigger keep their sign.
    for (const Case& c :
         {Case{SDL_CONTROLLER_AXIS_LEFTY, -32768, GamepadAxis::LeftY, 1.0f},
          Case{SDL_CONTROLLER_AXIS_RIGHTY, 16384, GamepadAxis::RightY, -0.5f},
          Case{SDL_CONTROLLER_AXIS_LEFTX, 32767, GamepadAxis::LeftX, 1.0f},
          Case{SDL_CONTROLLER_AXIS_TRIGGERLEFT, 32767, GamepadAxis::LeftTrigger, 1.0f}}) {
        SDL_Event axis{};
        axis.type = SDL_CONTROLLERAXISMOTION;
        axis.caxis.axis = static_cast<Uint8>(c.axis);
        axis.caxis.value = c.value;
        const auto read = std::get<GamepadAxisEvent>(*FromSdlEvent(axis));
        EXPECT_EQ(read.axis, c.expected);
        EXPECT_NEAR(read.value, c.reads, 1e-3f);
    }

    // An event that is not input gives an empty result.
    SDL_Event window{};
    window.type = SDL_WINDOWEVENT;
    EXPECT_FALSE(FromSdlEvent(window));
}

}  // namespace
}  // namespace engine::test
