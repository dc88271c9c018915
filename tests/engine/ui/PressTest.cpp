/*
 * Presses controls the ways a game does and checks who takes the press and which operations run.
 * Pointer tests send PointerDown, PointerMove and PointerUp under a pointer id, and the UI
 * remembers what that pointer pressed until it is released or cancelled. Scripted presses go
 * through Click and SetSliderValue, which answer with an empty string on success or with the
 * reason a person could not do the same. Controls pass their events to bindings on a Receiver,
 * whose list of calls shows what ran and in what order. The rest covers the list of pressable
 * controls and moving the selection by direction.
 */
#include <functional>

#include "UiTestSupport.h"

namespace engine::testing {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;

// Screen centre of the 1920 x 1080 test screen, where canvas point (0, 0) of a centred box lands.
constexpr glm::vec2 kCentre{960.0f, 540.0f};

// HitTest tells which control a point would reach without pressing it, so it can be asked between
// presses without adding to the calls.
TEST_F(UiTest, TheTopmostControlTakesThePress) {
    Receiver& menu = MakeReceiver();
    GameObject& canvas = MakeCanvas("Menu");
    Button& under = MakeButton("Under", canvas, {0.0f, 0.0f});
    Button& over = MakeButton("Over", canvas, {200.0f, 0.0f});
    under.onClick.Add(menu, "SetLanguage", std::string("under"));
    over.onClick.Add(menu, "SetLanguage", std::string("over"));

    // Where they overlap the later sibling wins; where only the earlier one is, it does.
    EXPECT_TRUE(ui->PointerDown(UiSystem::kMousePointer, kCentre + glm::vec2(100.0f, 0.0f)));
    // Down and up at the same point make a full click, which gives the first entry in the calls
    // checked at the end.
    EXPECT_TRUE(ui->PointerUp(UiSystem::kMousePointer, kCentre + glm::vec2(100.0f, 0.0f)));
    EXPECT_EQ(ui->HitTest(kCentre - glm::vec2(150.0f, 0.0f)).control, &under);

    // Canvases stack by sort order, whatever order they were made in.
    GameObject& popup = MakeCanvas("Popup", 5);
    // Ok and Hidden sit on the very spot just tested on Under, so three canvases compete for one
    // point. Back is made last yet lies lowest, because its sort order is -1.
    Button& ok = MakeButton("Ok", popup, {-150.0f, 0.0f}, {100.0f, 100.0f});
    ok.onClick.Add(menu, "Play");
    GameObject& back = MakeCanvas("Back", -1);
    Button& hidden = MakeButton("Hidden", back, {-150.0f, 0.0f}, {100.0f, 100.0f});
    EXPECT_EQ(ui->HitTest(kCentre - glm::vec2(150.0f, 0.0f)).control, &ok);
    // Click aims at the control's centre and refuses when something else is on top there, naming
    // that object by its path and, for a control, its type.
    EXPECT_THAT(ui->Click(hidden.gameObject()), HasSubstr("covered by /Popup/Ok (Button)"));
    EXPECT_EQ(ui->Click(ok.gameObject()), "");
    EXPECT_THAT(menu.calls, ElementsAre("SetLanguage over", "Play"));
}

// The result of PointerDown tells the caller whether the UI took the press. False leaves it free
// for the game, even when a visible panel lies under the pointer.
TEST_F(UiTest, PressesOffControlsFallThroughToGameplay) {
    GameObject& canvas = MakeCanvas("HUD");
    MakePanel("Dialog", canvas, {0.0f, -300.0f}, {1400.0f, 200.0f});
    Button& interact = MakeButton("Interact", canvas, {700.0f, 300.0f}, {200.0f, 200.0f});
    interact.interactable = false;

    EXPECT_FALSE(ui->PointerDown(3, {100.0f, 100.0f}));             // Nothing there.
    EXPECT_FALSE(ui->PointerDown(3, kCentre + glm::vec2(0, 300)));  // A panel, no control.
    // Neither press of pointer 3 was taken, so the UI has nothing to release for it.
    EXPECT_FALSE(ui->PointerUp(3, kCentre));
    // A greyed-out control still takes the press: the player aimed at the UI.
    EXPECT_TRUE(ui->PointerDown(4, ui->ScreenRectOf(interact.gameObject()).center()));
    // Taking a press and holding a control are separate: the greyed-out button swallows the press
    // but does not count as held.
    EXPECT_FALSE(ui->IsHeld(interact));
}

// A taken press ties the pointer to its control until release. Moves and the release are still
// reported as the UI's own when they happen elsewhere, but a release away from the control does
// not click.
TEST_F(UiTest, AClickNeedsTheReleaseOverTheSameControl) {
    Receiver& menu = MakeReceiver();
    GameObject& canvas = MakeCanvas("Menu");
    Button& play = MakeButton("Play", canvas, {0.0f, 0.0f});
    play.onClick.Add(menu, "Play");

    ASSERT_TRUE(ui->PointerDown(7, kCentre));
    EXPECT_TRUE(ui->IsHeld(play));
    // 500 units to the right is well off the button, yet the pointer still belongs to the UI.
    EXPECT_TRUE(ui->PointerMove(7, kCentre + glm::vec2(500.0f, 0.0f)));
    EXPECT_TRUE(ui->PointerUp(7, kCentre + glm::vec2(500.0f, 0.0f)));
    EXPECT_THAT(menu.calls, IsEmpty());

    // Two fingers: the one that lifts over the button clicks it.
    ASSERT_TRUE(ui->PointerDown(7, kCentre));
    ASSERT_TRUE(ui->PointerDown(8, kCentre));
    // Cancel drops the presses under way, so the release of pointer 7 right over the button is no
    // longer the UI's and clicks nothing. Pointer 8 then goes down afresh and makes the one click
    // expected.
    EXPECT_TRUE(ui->Cancel());
    EXPECT_FALSE(ui->PointerUp(7, kCentre));
    ASSERT_TRUE(ui->PointerDown(8, kCentre));
    EXPECT_TRUE(ui->PointerUp(8, kCentre));
    EXPECT_THAT(menu.calls, ElementsAre("Play"));
}

// One way to make a button unreachable, with the reason Click has to give for it.
struct Blocked {
    const char* name;
    // Puts the "Play" button (on /Menu/Panel of canvas /Menu) out of a person's reach.
    std::function<void(UiTest&, Button& play)> apply;
    // A part of the answer that must appear in it, not the whole text.
    const char* message;
};

// Without this GoogleTest would print the raw bytes of the struct, which include pointers.
void PrintTo(const Blocked& b, std::ostream* out) {
    *out << b.name;
}

// The using lines make these members public, because the functions in the table below are not
// members of the fixture and could not reach them otherwise.
class BlockedPressTest : public UiTest, public ::testing::WithParamInterface<Blocked> {
  public:
    using UiTest::MakeButton;
    using UiTest::MakePanel;
    using UiTest::ui;
    using UiTest::world;
};

// Each case changes one thing in the layout that the test below builds: the button, its parent
// panel, its canvas, or something placed over it. The messages name the object at fault, which is
// often not the button itself. To add a case, start from a button that can be pressed and break a
// single condition.
const Blocked kBlocked[] = {
    {"ObjectOff", [](UiTest&, Button& b) { b.gameObject().SetActive(false); },
     "/Menu/Panel/Play is switched off"},
    {"ParentOff", [](UiTest&, Button& b) { b.gameObject().parent()->SetActive(false); },
     "/Menu/Panel/Play is switched off (/Menu/Panel is inactive)"},
    {"ButtonDisabled", [](UiTest&, Button& b) { b.SetEnabled(false); },
     "is switched off (its Button is disabled)"},
    {"CanvasDisabled",
     [](UiTest&, Button& b) {
         // Two steps up from the button: the panel, then the canvas.
         b.gameObject().parent()->parent()->GetComponent<Canvas>()->SetEnabled(false);
     },
     "is not shown: its canvas /Menu is disabled"},
    {"NotInteractable", [](UiTest&, Button& b) { b.interactable = false; },
     "/Menu/Panel/Play is not interactable"},
    {"GroupInvisible",
     [](UiTest&, Button& b) { b.gameObject().parent()->AddComponent<CanvasGroup>()->alpha = 0.0f; },
     "under an invisible opacity group (alpha 0) on /Menu/Panel"},
    {"GroupNotInteractable",
     [](UiTest&, Button& b) {
         // This flag and blocksRaycasts in the next case each stop the button, but for different
         // reasons, so each has its own message.
         b.gameObject().parent()->AddComponent<CanvasGroup>()->interactable = false;
     },
     "under an opacity group that is not interactable on /Menu/Panel"},
    {"GroupLetsPressesThrough",
     [](UiTest&, Button& b) {
         b.gameObject().parent()->AddComponent<CanvasGroup>()->blocksRaycasts = false;
     },
     "lets presses through (blocksRaycasts is off) on /Menu/Panel"},
    {"CoveredByControl",
     [](UiTest& t, Button& b) {
         // The cast down holds because apply is called with a BlockedPressTest. Cover is added
         // after Play under the same parent, so it lies on top.
         static_cast<BlockedPressTest&>(t).MakeButton("Cover", *b.gameObject().parent(), {0, 0});
     },
     "/Menu/Panel/Play is covered by /Menu/Panel/Cover (Button)"},
    {"CoveredByPanel",
     [](UiTest& t, Button& b) {
         // A plain panel catches no press as a control would, but it still hides what lies under
         // it. The message therefore gives its path without a control type.
         static_cast<BlockedPressTest&>(t).MakePanel("Note", *b.gameObject().parent(), {0, 0},
                                                     {1920, 1080});
     },
     "/Menu/Panel/Play is covered by /Menu/Panel/Note"},
    {"ImageOff", [](UiTest&, Button& b) { b.GetComponent<Image>()->SetEnabled(false); },
     "nothing of it can be seen at its centre (960, 540)"},
    {"NoSize",
     [](UiTest&, Button& b) {
         // A vertical scale of 0 leaves the button its width but no height, so there is no area to
         // press.
         b.gameObject().transform().SetLocalScale({1.0f, 0.0f, 1.0f});
     },
     "is not shown: it has no size on screen"},
    {"OffScreen",
     [](UiTest&, Button& b) {
         // The centre moves to 960 + 1500 = 2460, past the right edge at 1920.
         b.GetComponent<RectTransform>()->anchoredPosition = {1500, 0};
     },
     "its centre (2460, 540) is off the 1920 x 1080 screen"},
    {"NoCanvas", [](UiTest&, Button& b) { b.gameObject().parent()->SetParent(nullptr, false); },
     "/Panel/Play is not shown: it is on no canvas"},
};

INSTANTIATE_TEST_SUITE_P(Reasons, BlockedPressTest, ::testing::ValuesIn(kBlocked),
                         [](const auto& info) { return std::string(info.param.name); });

// Runs once per case and asks the same question three ways, through the script's click, the list
// of pressable controls and a real pointer. All three have to agree.
TEST_P(BlockedPressTest, APersonCannotPressItAndTheScriptSaysWhy) {
    Receiver& menu = MakeReceiver();
    GameObject& canvas = MakeCanvas("Menu");
    GameObject& panel = world.CreateObject("Panel", &canvas);
    Button& play = MakeButton("Play", panel, {0.0f, 0.0f});
    play.onClick.Add(menu, "Play");
    // The button must be reachable before the change, or the refusals below would prove nothing
    // about the case.
    ASSERT_EQ(ui->HitTest(kCentre).control, &play);
    ASSERT_THAT(ui->PressableControls(), ElementsAre(&play));

    GetParam().apply(*this, play);
    EXPECT_THAT(ui->Click(play.gameObject()), HasSubstr(GetParam().message));
    // Not an empty list: in CoveredByControl the covering button can itself be pressed and stays
    // in the list.
    EXPECT_THAT(ui->PressableControls(), ::testing::Not(::testing::Contains(&play)));
    // A person pressing the same spot does not reach it either.
    ui->PointerDown(UiSystem::kMousePointer, kCentre);
    ui->PointerUp(UiSystem::kMousePointer, kCentre);
    EXPECT_THAT(menu.calls, IsEmpty());
}

// The list the pointer follows each frame, over canvases stacked by sort order: a canvas drawn
// over a control may hide it, one drawn under it never does.
TEST_F(UiTest, TheControlsAPersonCanPressAreThoseNothingHigherCovers) {
    EXPECT_THAT(ui->PressableControls(), IsEmpty());
    GameObject& hud = MakeCanvas("HUD", 1);
    // Fills the screen but belongs to canvas 1, so it hides nothing of the menu on canvas 2.
    MakePanel("Shade", hud, {0.0f, 0.0f}, {1920.0f, 1080.0f});
    EXPECT_THAT(ui->PressableControls(), IsEmpty()) << "a panel is no control";

    GameObject& menu = MakeCanvas("Menu", 2);
    Button& play = MakeButton("Play", menu, {0.0f, 0.0f});
    Button& quit = MakeButton("Quit", menu, {0.0f, -300.0f});
    EXPECT_THAT(ui->PressableControls(), ElementsAre(&play, &quit));

    GameObject& popup = MakeCanvas("Popup", 3);
    MakePanel("Dialog", popup, {0.0f, 0.0f}, {400.0f, 200.0f});
    // The dialog reaches 100 units above and below the centre, so it hides the middle of Play but
    // not Quit, whose centre is 300 down.
    EXPECT_THAT(ui->PressableControls(), ElementsAre(&quit));
    popup.SetActive(false);
    quit.SetEnabled(false);
    // With the popup off Play is back, while Quit has dropped out because its own component is
    // disabled.
    EXPECT_THAT(ui->PressableControls(), ElementsAre(&play));
    play.gameObject().SetActive(false);
    EXPECT_THAT(ui->PressableControls(), IsEmpty());
}

// Fade is the later sibling and covers the whole screen, so whether Interact can be clicked
// depends on Fade's settings alone.
TEST_F(UiTest, ClearImagesNeitherCatchNorHidePresses) {
    GameObject& canvas = MakeCanvas("HUD");
    Button& interact = MakeButton("Interact", canvas, {0.0f, 0.0f});
    GameObject& fade = MakePanel("Fade", canvas, {0.0f, 0.0f}, {1920.0f, 1080.0f});
    fade.GetComponent<Image>()->color.a = 0.0f;
    EXPECT_EQ(ui->Click(interact.gameObject()), "");
    fade.GetComponent<Image>()->color.a = 1.0f;
    EXPECT_THAT(ui->Click(interact.gameObject()), HasSubstr("covered by /HUD/Fade"));
    // The image is fully opaque here and still lets the click through, so visibility is not the
    // sole condition for blocking.
    fade.GetComponent<Image>()->raycastTarget = false;
    EXPECT_EQ(ui->Click(interact.gameObject()), "");
}

// A binding with a fixed argument passes that argument. Without one, a slider passes its value and
// a toggle its new state, and an operation that takes nothing, such as Play, is called with
// nothing.
TEST_F(UiTest, BindingsGetTheFixedArgumentTheSliderValueAndTheToggleState) {
    Receiver& menu = MakeReceiver();
    GameObject& canvas = MakeCanvas("Pause");
    Button& french = MakeButton("French", canvas, {0.0f, 300.0f});
    french.onClick.Add(menu, "SetLanguage", std::string("fr"));
    french.onClick.Add(menu, "Play");
    Slider& volume = MakeSlider("Volume", canvas, {0.0f, 100.0f});
    volume.onValueChanged.Add(menu, "SetVolume");
    Slider& sensitivity = MakeSlider("Sensitivity", canvas, {0.0f, 0.0f});
    sensitivity.minValue = 1.0f;
    sensitivity.maxValue = 12.0f;
    sensitivity.wholeNumbers = true;
    // The fixed 3 wins over the slider's value: setting 7 below still calls SetSensitivity with 3.
    sensitivity.onValueChanged.Add(menu, "SetSensitivity", 3);
    Toggle& fps = MakeToggle("Fps", canvas, {0.0f, -100.0f});
    fps.onValueChanged.Add(menu, "ShowFps");
    fps.onValueChanged.Add(menu, "Play");

    EXPECT_EQ(ui->Click(french.gameObject()), "");
    EXPECT_EQ(ui->SetSliderValue(volume.gameObject(), 0.25f), "");
    EXPECT_EQ(ui->SetSliderValue(sensitivity.gameObject(), 7.0f), "");
    EXPECT_EQ(ui->Click(fps.gameObject()), "");
    EXPECT_THAT(menu.calls, ElementsAre("SetLanguage fr", "Play", "SetVolume 0.25",
                                        "SetSensitivity 3", "ShowFps true", "Play"));
    // Aiming at the wrong kind of object gives a message, not an exception.
    EXPECT_THAT(ui->SetSliderValue(french.gameObject(), 1.0f), HasSubstr("has no slider"));
    EXPECT_THAT(ui->Click(menu.gameObject()), HasSubstr("has no button, toggle or slider"));
}

TEST_F(UiTest, ABindingToADestroyedObjectLogsOneLineAndTheRestRun) {
    Receiver& gone = MakeReceiver();
    // Lives on an object of its own, so destroying the first receiver's object leaves it in place.
    Receiver& menu = *world.CreateObject("Other").AddComponent<Receiver>();
    GameObject& canvas = MakeCanvas("Menu");
    Button& play = MakeButton("Play", canvas, {0.0f, 0.0f});
    play.onClick.Add(gone, "Play");
    play.onClick.Add(menu, "Play");
    // The click comes a whole frame after this. The variable gone must not be used from here on.
    world.Destroy(gone.gameObject());
    world.Step(0.1);
    world.EndFrame();

    GameLines log;
    // The answer is empty because the press itself worked; the lost target shows up in the log
    // alone.
    EXPECT_EQ(ui->Click(play.gameObject()), "");
    EXPECT_THAT(log.lines, ElementsAre("missing reference: Button on /Menu/Play, field onClick is "
                                       "empty; onClick ended"));
    EXPECT_THAT(menu.calls, ElementsAre("Play"));
}

// The control did its part; the operation's own empty field is the operation's fault, and the
// line says where to look.
TEST_F(UiTest, AMissingReferenceInsideAnOperationIsBlamedOnItsComponent) {
    // The lamp field of this receiver is left empty, and Light needs it.
    Receiver& menu = *world.CreateObject("Intro").AddComponent<Receiver>();
    GameObject& canvas = MakeCanvas("Menu");
    Button& close = MakeButton("Close", canvas, {0.0f, 0.0f});
    close.onClick.Add(menu, "Light");
    close.onClick.Add(menu, "Play");
    world.Step(0.1);
    world.EndFrame();

    GameLines log;
    EXPECT_EQ(ui->Click(close.gameObject()), "");
    // The second click meets the same empty field but adds no second line, while Play runs both
    // times.
    EXPECT_EQ(ui->Click(close.gameObject()), "");
    EXPECT_THAT(
        log.lines,
        ElementsAre("missing reference: Receiver on /Intro, field lamp is empty; Light ended"));
    EXPECT_THAT(menu.calls, ElementsAre("Play", "Play"));
}

// Add checks the operation and its argument at once, so a mistake surfaces where the binding is
// made and not at the first click.
TEST_F(UiTest, CodeBindingsAreCheckedWhenMade) {
    Receiver& menu = MakeReceiver();
    GameObject& canvas = MakeCanvas("Menu");
    Button& play = MakeButton("Play", canvas, {0.0f, 0.0f});
    // The three refusals are an unknown operation, a missing argument that a button's click cannot
    // supply, and a number where text is needed.
    EXPECT_THROW(play.onClick.Add(menu, "Jump"), std::invalid_argument);
    EXPECT_THROW(play.onClick.Add(menu, "SetLanguage"), std::invalid_argument);
    EXPECT_THROW(play.onClick.Add(menu, "SetLanguage", 4), std::invalid_argument);
    // A refused binding leaves nothing behind in the list.
    EXPECT_THAT(play.onClick.bindings, IsEmpty());
}

TEST_F(UiTest, SelectionMovesToTheNearestPressableControlThatWay) {
    Receiver& menu = MakeReceiver();
    GameObject& canvas = MakeCanvas("Pause");
    Button& resume = MakeButton("Resume", canvas, {0.0f, 300.0f});
    Button& greyed = MakeButton("Episode2", canvas, {0.0f, 150.0f});
    greyed.interactable = false;
    Slider& volume = MakeSlider("Volume", canvas, {0.0f, 0.0f});
    volume.onValueChanged.Add(menu, "SetVolume");
    Button& quit = MakeButton("Quit", canvas, {0.0f, -150.0f});
    Button& side = MakeButton("Side", canvas, {500.0f, -100.0f});
    quit.onClick.Add(menu, "Play");

    EXPECT_EQ(ui->selected(), nullptr);
    // With nothing selected, the first move picks the first pressable control instead of stepping
    // from anywhere.
    EXPECT_TRUE(ui->Navigate(NavDirection::Down));
    EXPECT_EQ(ui->selected(), &resume);
    // Nothing lies above Resume, so the move reports false.
    EXPECT_FALSE(ui->Navigate(NavDirection::Up));
    EXPECT_TRUE(ui->Navigate(NavDirection::Down));  // Past the greyed-out button.
    EXPECT_EQ(ui->selected(), &volume);
    EXPECT_TRUE(ui->Navigate(NavDirection::Right));  // A slider takes left and right itself.
    EXPECT_NEAR(volume.value(), 0.1f, 1e-6f);
    EXPECT_TRUE(ui->Navigate(NavDirection::Down));  // Straight below beats nearer aside.
    // Quit is 150 below Volume in a straight line. Side is just 100 lower but 500 to the right,
    // and loses.
    EXPECT_EQ(ui->selected(), &quit);
    EXPECT_TRUE(ui->Navigate(NavDirection::Right));
    EXPECT_EQ(ui->selected(), &side);
    EXPECT_TRUE(ui->Navigate(NavDirection::Left));
    // Left from Side has to land on Quit again, since the submit runs the Play bound to it.
    EXPECT_TRUE(ui->Submit());
    EXPECT_THAT(menu.calls, ElementsAre("SetVolume 0.1", "Play"));

    // When the selected control can no longer be pressed, nothing is submitted and the next
    // move starts again from the first pressable control.
    quit.gameObject().SetActive(false);
    // The selected button has been switched off, so Submit refuses.
    EXPECT_FALSE(ui->Submit());
    EXPECT_TRUE(ui->Navigate(NavDirection::Down));
    EXPECT_EQ(ui->selected(), &resume);
}

TEST_F(UiTest, DraggingASliderFollowsThePointerAcrossItsTrack) {
    Receiver& menu = MakeReceiver();
    GameObject& canvas = MakeCanvas("Pause");
    Slider& volume = MakeSlider("Volume", canvas, {0.0f, 0.0f});
    volume.onValueChanged.Add(menu, "SetVolume");
    // The track spans x 660 to 1260 on screen.
    ASSERT_TRUE(ui->PointerDown(1, {810.0f, 540.0f}));
    // The press alone sets the value: (810 - 660) / 600 = 0.25.
    EXPECT_FLOAT_EQ(volume.value(), 0.25f);
    // Past the right end the value stops at the maximum, and the pointer's height no longer
    // matters once the slider is held.
    EXPECT_TRUE(ui->PointerMove(1, {1500.0f, 700.0f}));
    EXPECT_FLOAT_EQ(volume.value(), 1.0f);
    EXPECT_TRUE(ui->PointerUp(1, {1500.0f, 700.0f}));
    // The pointer let go just before, so moving it back to the left end changes nothing.
    EXPECT_FALSE(ui->PointerMove(1, {660.0f, 540.0f}));
    // Two calls for press, move and release: letting go does not report the value again.
    EXPECT_THAT(menu.calls, ElementsAre("SetVolume 0.25", "SetVolume 1"));
}

}  // namespace
}  // namespace engine::testing
