// Pointers go to the interface first: a press on a UI control is the UI's, with everything it
// drags, and gameplay sees only presses that land elsewhere. While a control a person could press
// is shown, the mouse is a pointer and turns nothing; a button's shortcut clicks it.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/core/TypeRegistry.h"
#include "engine/core/World.h"
#include "engine/input/ButtonShortcut.h"
#include "engine/input/InputModule.h"
#include "engine/input/InputSystem.h"
#include "engine/input/TouchLookArea.h"
#include "engine/text/TextSystem.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiModule.h"
#include "engine/ui/UiSystem.h"

namespace engine::test {
namespace {

// Counts the clicks of the button it is bound to.
class Clicks : public Component {
  public:
    void Clicked() { ++count; }
    int count = 0;
};

class PointerRoutingTest : public ::testing::Test {
  protected:
    // Fonts take a while to open: one text system for the suite.
    static void SetUpTestSuite() { text_ = std::make_unique<text::TextSystem>(); }
    static void TearDownTestSuite() { text_.reset(); }

    PointerRoutingTest() {
        RegisterUiTypes();
        RegisterInputTypes();
        GameObject& canvas = world_.CreateObject("Canvas");
        canvas.AddComponent<Canvas>()->referenceResolution = {1280, 720};
        // The whole screen turns the view; the pause button sits over its top-right corner.
        world_.CreateObject("Look", &canvas).AddComponent<TouchLookArea>();
        GameObject& pause = world_.CreateObject("Pause", &canvas);
        auto* rect = pause.AddComponent<RectTransform>();
        rect->anchorMin = rect->anchorMax = rect->pivot = {1, 1};
        rect->sizeDelta = {200, 120};
        pause.AddComponent<Image>();
        button_ = pause.AddComponent<Button>();
        look_ = world_.FindPath("/Canvas/Look")->GetComponent<TouchLookArea>();
        static const bool registered =
            (TypeRegistry::Get().Class<Clicks>("Clicks").Op("Clicked", &Clicks::Clicked), true);
        (void)registered;
        clicks_ = world_.CreateObject("Menu").AddComponent<Clicks>();
        button_->onClick.Add(*clicks_, "Clicked");
    }
    void Key(engine::Key key) {
        input_.Feed(KeyEvent{key, true});
        Frame();
        input_.Feed(KeyEvent{key, false});
    }
    void Pad(GamepadButton button, bool down) {
        input_.Feed(GamepadButtonEvent{button, down});
        Frame();
    }

    void Frame() {
        world_.Step(1.0 / 60);
        world_.EndFrame();
    }

    static inline std::unique_ptr<text::TextSystem> text_;
    World world_{1};
    UiSystem& ui_ = InstallUi(world_, *text_, {1280, 720});
    InputSystem& input_ = InstallInput(world_);
    Ref<Button> button_;
    Ref<TouchLookArea> look_;
    Ref<Clicks> clicks_;
};

TEST_F(PointerRoutingTest, ATouchOnAControlIsTheInterfacesAndOneElsewhereTurnsTheView) {
    input_.Feed(TouchEvent{1, TouchPhase::Down, {0.95f, 0.05f}});
    input_.Feed(TouchEvent{1, TouchPhase::Move, {0.5f, 0.05f}});
    Frame();
    EXPECT_TRUE(ui_.IsHeld(*button_));
    EXPECT_FALSE(look_->held());
    EXPECT_EQ(input_.look(), glm::vec2(0.0f));
    EXPECT_TRUE(input_.touches().empty());
    input_.Feed(TouchEvent{1, TouchPhase::Up, {0.5f, 0.05f}});
    Frame();
    EXPECT_FALSE(ui_.IsHeld(*button_));

    input_.Feed(TouchEvent{2, TouchPhase::Down, {0.5f, 0.5f}});
    input_.Feed(TouchEvent{2, TouchPhase::Move, {0.51f, 0.5f}});
    Frame();
    EXPECT_TRUE(look_->held());
    EXPECT_GT(input_.look().x, 0.0f);
}

TEST_F(PointerRoutingTest, AMousePressOnAControlAndItsDragNeverReachGameplay) {
    input_.Feed(MouseMotionEvent{{1200, 40}, {0, 0}});
    input_.Feed(MouseButtonEvent{MouseButton::Left, true});
    input_.Feed(MouseMotionEvent{{1100, 40}, {-100, 0}});
    Frame();
    EXPECT_TRUE(ui_.IsHeld(*button_));
    EXPECT_FALSE(input_.IsMouseButtonHeld(MouseButton::Left));
    EXPECT_FALSE(input_.WasMouseButtonPressed(MouseButton::Left));
    EXPECT_EQ(input_.look(), glm::vec2(0.0f));
    input_.Feed(MouseButtonEvent{MouseButton::Left, false});
    Frame();
    EXPECT_FALSE(ui_.IsHeld(*button_));
    EXPECT_FALSE(input_.WasMouseButtonReleased(MouseButton::Left)) << "the release is the UI's too";

    input_.Feed(MouseMotionEvent{{600, 400}, {0, 0}});
    input_.Feed(MouseButtonEvent{MouseButton::Left, true});
    input_.Feed(MouseMotionEvent{{610, 400}, {10, 0}});
    Frame();
    EXPECT_TRUE(input_.WasMouseButtonPressed(MouseButton::Left));
    // The button on screen makes the mouse a pointer: its motion turns nothing.
    EXPECT_EQ(input_.look(), glm::vec2(0.0f));
    input_.Feed(MouseButtonEvent{MouseButton::Left, false});
    Frame();
    EXPECT_TRUE(input_.WasMouseButtonReleased(MouseButton::Left));
}

TEST_F(PointerRoutingTest, ArrowsAndConfirmBelongToTheInterfaceOnlyWhileAControlIsSelected) {
    // Nothing selected: the arrow walks and Enter does nothing.
    input_.Feed(KeyEvent{Key::Up, true});
    Frame();
    EXPECT_GT(input_.move().y, 0.0f);
    input_.Feed(KeyEvent{Key::Up, false});
    Key(Key::Enter);
    EXPECT_EQ(clicks_->count, 0);

    // Tab selects the button; the arrows now move the selection and Enter clicks it.
    Key(Key::Tab);
    EXPECT_EQ(ui_.selected(), button_.get());
    input_.Feed(KeyEvent{Key::Up, true});
    Frame();
    EXPECT_EQ(input_.move(), glm::vec2(0.0f)) << "the arrow is the interface's";
    input_.Feed(KeyEvent{Key::Up, false});
    Key(Key::Enter);
    EXPECT_EQ(clicks_->count, 1);

    // Once the selected control is gone the arrows walk again.
    button_->gameObject().SetActive(false);
    input_.Feed(KeyEvent{Key::Up, true});
    Frame();
    EXPECT_GT(input_.move().y, 0.0f);
}

TEST_F(PointerRoutingTest, ThePadsConfirmClicksASelectedControlAndIsInteractOtherwise) {
    Pad(GamepadButton::South, true);
    EXPECT_TRUE(input_.WasPressed(InputAction::Interact));
    Pad(GamepadButton::South, false);

    Pad(GamepadButton::DPadDown, true);
    Pad(GamepadButton::DPadDown, false);
    ASSERT_EQ(ui_.selected(), button_.get());
    Pad(GamepadButton::South, true);
    EXPECT_EQ(clicks_->count, 1);
    EXPECT_FALSE(input_.IsHeld(InputAction::Interact)) << "the click is not also an interact";
    Pad(GamepadButton::South, false);
    EXPECT_FALSE(input_.WasPressed(InputAction::Interact));
}

TEST_F(PointerRoutingTest, WhileAControlCanBePressedTheMouseIsAPointerAndTheLogSaysWhereItIs) {
    auto pointerLines = [&] {
        std::vector<std::string> lines;
        for (const std::string& line : world_.events().Lines())
            if (line.find(R"("kind":"pointer")") != std::string::npos) lines.push_back(line);
        return lines;
    };
    auto moveMouse = [&](float dx) {
        input_.Feed(MouseMotionEvent{{600, 400}, {dx, 0}});
        Frame();
    };
    Frame();
    moveMouse(10);
    EXPECT_TRUE(input_.pointerFree());
    EXPECT_EQ(input_.look(), glm::vec2(0.0f));
    EXPECT_EQ(input_.mouseDelta(), glm::vec2(10, 0)) << "a drag on a viewer still sees it move";
    ASSERT_EQ(pointerLines().size(), 1u);
    EXPECT_NE(pointerLines()[0].find(
                  R"("free":true,"controls":[{"path":"/Canvas/Pause","at":[1180,60]}])"),
              std::string::npos)
        << pointerLines()[0];

    // A button greyed out, or switched off, is no screen to click on: the mouse looks again.
    for (bool greyed : {true, false}) {
        button_->interactable = !greyed;
        button_->gameObject().SetActive(greyed);
        Frame();
        moveMouse(10);
        EXPECT_FALSE(input_.pointerFree());
        EXPECT_NEAR(input_.look().x, 1.0f, 1e-4f);
        button_->interactable = true;
        button_->gameObject().SetActive(true);
        Frame();
        EXPECT_TRUE(input_.pointerFree());
    }
    EXPECT_EQ(pointerLines().size(), 5u) << "one line each time the answer changes";
    EXPECT_NE(pointerLines()[1].find(R"("free":false,"controls":[])"), std::string::npos);
}

TEST_F(PointerRoutingTest, AShortcutClicksItsButtonWhileAPersonCouldAndGameplayNeverSeesIt) {
    button_->gameObject().AddComponent<ButtonShortcut>()->action = InputAction::Pause;
    Key(Key::Escape);
    EXPECT_EQ(clicks_->count, 1);
    EXPECT_FALSE(input_.WasPressed(InputAction::Pause));
    Pad(GamepadButton::Start, true);
    Pad(GamepadButton::Start, false);
    EXPECT_EQ(clicks_->count, 2);
    // The interact key is no shortcut of this button.
    Key(Key::E);
    EXPECT_EQ(clicks_->count, 2);
    EXPECT_TRUE(input_.WasPressed(InputAction::Interact));

    // Greyed out, the button cannot be clicked, so the key is the game's as usual.
    button_->interactable = false;
    Key(Key::Escape);
    EXPECT_EQ(clicks_->count, 2);
    EXPECT_TRUE(input_.WasPressed(InputAction::Pause));
}

}  // namespace
}  // namespace engine::test
