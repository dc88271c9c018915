/*
 * Plays the HUD against a real scene: crosshair and prompt, timed dialogs, the panel's height, the
 * lookup of the HUD's manager and the keys that show test texts. A test acts by turning the
 * player, raising an ability message, feeding input or calling TextDialog, then lets frames or
 * seconds pass and reads the manager's widgets. The amount of time matters, because prompts are
 * written a frame after the offer and texts fade, so many checks sit just before or just after a
 * known moment. Loading a scene or restarting replaces the manager, so it has to be looked up
 * again afterwards.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <optional>

#include <glm/gtc/quaternion.hpp>

#include "GameFixture.h"
#include "engine/input/InputSystem.h"
#include "engine/player/AbilityMessageCanStart.h"
#include "engine/player/CharacterController.h"
#include "engine/player/InteractionAbility.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/hud/GlobalHUD.h"
#include "game/hud/HUDManager.h"

namespace game::test {
namespace {

// The player on a floor, the game's HUD, and a door 1.2 m in front of the player's eyes.
constexpr const char* kScene = R"({"objects": [
    {"name": "Floor", "position": [0, -0.5, 0], "scale": [20, 1, 20], "components": [{"type": "BoxCollider"}]},
    {"prefab": "player", "name": "Player", "position": [0, 0.05, 0]},
    {"prefab": "hud", "name": "HUD"},
    {"prefab": "door", "name": "Door", "position": [0, 0, 1.2]}
]})";

// Another ability of the character: the HUD answers only the interaction ability.
class CrouchAbility : public engine::Ability {
  public:
    std::string_view stateName() const override { return "Crouch"; }
};

// Each test starts two frames into the scene with the player facing the door, so an offer to open
// it is already up. A test that needs the HUD at rest turns the player away first.
class Hud : public GameFixture {
  protected:
    void SetUp() override {
        GameFixture::SetUp();
        UseContentPrefabs({"player", "hud", "door"});
        WriteScene("hud", kScene);
        Load("hud");
        Frames(2);
    }
    // Looked up on every call, so it stays right after Load or Restart. The scene must contain a
    // manager; tests of scenes without one call GlobalHUD themselves and compare with null.
    HUDManager& hud() { return *GlobalHUD::HUDManager(world()); }
    float DialogAlpha() { return hud().canvasGroupTextDialog->alpha; }
    const std::string& DialogText() { return hud().textDialog->text; }
    float CenterAlpha() { return hud().canvasGroupTextCenter->alpha; }
    const std::string& CenterText() { return hud().textCenter->text; }
    glm::vec2 CrosshairSize() {
        return hud().imageCrosshair->GetComponent<engine::RectTransform>()->sizeDelta;
    }
    // Turns the player on the spot about the vertical axis: 0 faces the door at +z, 180 puts it
    // behind the player.
    void TurnPlayer(float yawDegrees) {
        auto* player = Object("/Player").GetComponent<engine::CharacterController>();
        player->Teleport(Object("/Player").transform().position(),
                         glm::angleAxis(glm::radians(yawDegrees), glm::vec3(0, 1, 0)));
    }
    // Sends the message that an ability can start, or no longer can, straight to the character's
    // events. A test can thus repeat a message or send one for an ability that has nothing in
    // reach; the pointer inside is what tells the abilities apart.
    void Raise(engine::Ability& ability, bool canStart) {
        Object("/Player").GetComponent<engine::CharacterController>()->events().Raise(
            engine::AbilityMessageCanStart{&ability, canStart});
    }
};

TEST_F(Hud, ADoorInReachTurnsTheCrosshairGreenAndNamesItUntilThePlayerLooksAway) {
    // The crosshair is already enlarged when the test begins, so its normal size has to be
    // measured with the door out of reach.
    TurnPlayer(180);
    Frames(2);
    const glm::vec2 sceneSize = CrosshairSize();
    TurnPlayer(0);
    Frames(1);
    EXPECT_EQ(hud().imageCrosshair->color, hud().colorInteract);
    EXPECT_TRUE(hud().buttonInteract->activeSelf());
    EXPECT_FLOAT_EQ(CrosshairSize().x, sceneSize.x * 1.1f);
    Frames(1);
    EXPECT_EQ(CenterText(), "Open [E]") << "written on the frame after the offer";
    Seconds(0.35);
    EXPECT_FLOAT_EQ(CenterAlpha(), 1.0f);

    TurnPlayer(180);
    Frames(1);
    EXPECT_EQ(hud().imageCrosshair->color, hud().defaultCrosshairColor);
    EXPECT_FALSE(hud().buttonInteract->activeSelf());
    EXPECT_FLOAT_EQ(CrosshairSize().x, sceneSize.x);
    // The text is cleared only when the fade has ended: at about 0.15 s it is still there and half
    // visible, by 0.35 s both text and alpha are gone. Clearing it sooner would blank the prompt
    // while it is still on screen.
    Seconds(0.15);
    EXPECT_EQ(CenterText(), "Open [E]") << "the old text stays while it fades";
    EXPECT_GT(CenterAlpha(), 0.0f);
    EXPECT_LT(CenterAlpha(), 1.0f);
    Seconds(0.2);
    EXPECT_EQ(CenterText(), "");
    EXPECT_FLOAT_EQ(CenterAlpha(), 0.0f);
}

TEST_F(Hud, ThePromptNamesTheKeyOfTheDeviceUsedLastAndTheTouchRingWaitsForATouch) {
    auto& input = *world().GetSystem<engine::InputSystem>();
    auto ring = [&] { return hud().buttonInteract->GetComponent<engine::CanvasGroup>()->alpha; };
    Frames(2);
    EXPECT_EQ(CenterText(), "Open [E]");
    EXPECT_FLOAT_EQ(ring(), 0.0f) << "no touch yet: a desktop never sees the ring";
    Screenshot("prompt_keyboard");

    // A pad lying still is no pad in use; one pushed is.
    input.Feed(engine::GamepadAxisEvent{engine::GamepadAxis::RightX, 0.1f});
    Frames(1);
    EXPECT_EQ(CenterText(), "Open [E]");
    input.Feed(engine::GamepadAxisEvent{engine::GamepadAxis::RightX, 0.6f});
    // The stick is back at 0 before the frame runs, and the pad still counts as the device used
    // last: the push decides, not the position at the time of the frame.
    input.Feed(engine::GamepadAxisEvent{engine::GamepadAxis::RightX, 0.0f});
    Frames(1);
    EXPECT_EQ(CenterText(), "Open [A]");
    Screenshot("prompt_gamepad");

    // A finger presses the ring itself; the ring shows from the first touch on.
    input.Feed(engine::TouchEvent{1, engine::TouchPhase::Down, {0.5f, 0.5f}});
    input.Feed(engine::TouchEvent{1, engine::TouchPhase::Up, {0.5f, 0.5f}});
    Frames(1);
    EXPECT_EQ(CenterText(), "Open");
    EXPECT_FLOAT_EQ(ring(), 1.0f);

    // Any key brings the keyboard prompt back, not just the one the prompt names.
    input.Feed(engine::KeyEvent{engine::Key::W, true});
    input.Feed(engine::KeyEvent{engine::Key::W, false});
    Frames(1);
    EXPECT_EQ(CenterText(), "Open [E]");
    EXPECT_FLOAT_EQ(ring(), 1.0f) << "once seen, touch controls stay";
    // The log keeps what the door says, whatever device named its key.
    for (const std::string& line : world().events().Lines()) {
        // A bracket in such a line would mean that the key hint, as in "Open [E]", had been logged
        // along with the door's own text.
        if (line.find(R"("kind":"center")") != std::string::npos) {
            EXPECT_EQ(line.find("["), std::string::npos) << line;
        }
    }
}

TEST_F(Hud, TheCrosshairScalesRelativeToItselfAndOnlyForTheInteractionAbility) {
    auto& interact = *Object("/Player").GetComponent<engine::InteractionAbility>();
    auto& crouch = *Object("/Player").AddComponent<CrouchAbility>();
    // Facing away keeps the door from making offers of its own, which would change the size
    // between the messages raised here.
    TurnPlayer(180);
    Frames(2);
    const glm::vec2 sceneSize = CrosshairSize();
    Raise(crouch, true);
    EXPECT_EQ(CrosshairSize(), sceneSize);
    EXPECT_FALSE(hud().buttonInteract->activeSelf());

    // Each offer enlarges the current size by 1.1, so two give 1.21, and each withdrawal has to
    // undo exactly one of them. Shrinking by a tenth instead would end at 1.21 x 0.81 = 0.98. The
    // comparison allows for float rounding.
    Raise(interact, true);
    Raise(interact, true);
    EXPECT_NEAR(CrosshairSize().x / sceneSize.x, 1.21f, 1e-5f);
    Raise(interact, false);
    Raise(interact, false);
    EXPECT_NEAR(CrosshairSize().x / sceneSize.x, 1.0f, 1e-5f);
}

TEST_F(Hud, TwoDialogsASecondApartStayUpUntilSixSecondsAfterTheFirstAndThenFade) {
    hud().TextDialog("first", 5);
    Seconds(1);
    hud().TextDialog("second", 5);
    EXPECT_EQ(DialogAlpha(), 0.0f) << "the showing dialog vanishes at once";
    // Just past the half second that a fade takes, so the second dialog is fully up.
    Seconds(0.55);
    EXPECT_EQ(DialogText(), "second");
    EXPECT_FLOAT_EQ(DialogAlpha(), 1.0f);
    Seconds(4.35);  // 5.9 s after the first: the first one's end hid nothing.
    EXPECT_FLOAT_EQ(DialogAlpha(), 1.0f);
    // The second dialog came at 1 s and lasts 5 s, so its fade starts at 6 s: this is 6.25 s,
    // halfway through, and the next check at 6.6 s is past the end.
    Seconds(0.35);
    EXPECT_GT(DialogAlpha(), 0.0f);
    EXPECT_LT(DialogAlpha(), 1.0f);
    Seconds(0.35);
    EXPECT_FLOAT_EQ(DialogAlpha(), 0.0f);
    EXPECT_EQ(DialogText(), "second") << "hiding keeps the text";
    EXPECT_FALSE(hud().boolTextDialog);
}

TEST_F(Hud, CallsWithoutATextOrATimeLeaveAShowingDialogAlone) {
    struct Case {
        const char* name;
        std::optional<std::string> text;
        float time;
    };
    // NaN needs a case of its own: it is neither below nor equal to zero, so a plain test for a
    // time of zero or less would accept it.
    const Case cases[] = {{"no text", std::nullopt, 5},
                          {"zero time", "other", 0},
                          {"negative time", "other", -1},
                          {"time not a number", "other", std::numeric_limits<float>::quiet_NaN()}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Load("hud");
        Frames(1);
        hud().TextDialog("shown", 5);
        Seconds(1);
        hud().TextDialog(c.text, c.time);
        // Now 4.8 s after the dialog appeared, and after the next step 5.6 s: its own 5 s plus the
        // half second of fading. A call that was not ignored would have changed the text or moved
        // the end.
        Seconds(3.8);
        EXPECT_EQ(DialogText(), "shown");
        EXPECT_FLOAT_EQ(DialogAlpha(), 1.0f);
        Seconds(0.8);
        EXPECT_FLOAT_EQ(DialogAlpha(), 0.0f) << "and it ends at its own time";
    }
}

TEST_F(Hud, AnEmptyTimedTextShowsAnEmptyPanelWhileTheUntimedFormHidesAtOnce) {
    hud().TextDialog("before", 5);
    Seconds(1);
    hud().TextDialog("", 5);
    Seconds(4.9);
    EXPECT_EQ(DialogText(), "");
    EXPECT_FLOAT_EQ(DialogAlpha(), 1.0f) << "an empty panel for the full 5 s";
    Seconds(0.7);
    EXPECT_FLOAT_EQ(DialogAlpha(), 0.0f);

    // Without a time, no text and an empty text mean the same: hide. With a time the two differ,
    // since no text is ignored and an empty one is shown.
    for (std::optional<std::string> hide :
         {std::optional<std::string>(), std::optional<std::string>("")}) {
        hud().TextDialog("shown", 5);
        Seconds(1);
        hud().TextDialog(hide);
        Seconds(0.25);
        EXPECT_GT(DialogAlpha(), 0.0f) << "fading out over half a second";
        EXPECT_LT(DialogAlpha(), 1.0f);
        Seconds(0.3);
        EXPECT_FLOAT_EQ(DialogAlpha(), 0.0f);
        EXPECT_EQ(DialogText(), "shown") << "the label keeps its text";
        EXPECT_FALSE(hud().boolTextDialog);
    }

    // A text without a time stays for the default, 7 s here: still full at 6.9 s, and gone at 7.6
    // s once the fade is over.
    hud().TextDialog(std::string("seven seconds"));
    Seconds(6.9);
    EXPECT_FLOAT_EQ(DialogAlpha(), 1.0f);
    Seconds(0.7);
    EXPECT_FLOAT_EQ(DialogAlpha(), 0.0f);
}

TEST_F(Hud, APausedGameShowsANewDialogFullyAndKeepsItUntilItsTimePassesInPlay) {
    world().SetTimeScale(0);
    hud().TextDialog("paused", 2);
    Seconds(0.6);
    EXPECT_FLOAT_EQ(DialogAlpha(), 1.0f) << "the fade runs in unscaled time";
    // The dialog was given 2 s, yet more than 10 s go by without using any of them up, because its
    // time counts only while the game runs. After the restart it is full at 1.9 s and gone at 2.6
    // s.
    Seconds(10);
    EXPECT_FLOAT_EQ(DialogAlpha(), 1.0f);
    world().SetTimeScale(1);
    Seconds(1.9);
    EXPECT_FLOAT_EQ(DialogAlpha(), 1.0f);
    Seconds(0.7);
    EXPECT_FLOAT_EQ(DialogAlpha(), 0.0f);
}

TEST_F(Hud, ThePanelGrowsALineAtATimeAndKeepsItsHeightForAnyOtherText) {
    struct Case {
        int preferred;
        float panel;
    };
    // Heights match exactly or not at all, and 0 means no match. The first four steps are
    // multiples of 49, but the fifth is 246, so 245, which is 5 x 49, matches nothing.
    for (Case c : {Case{49, 100}, Case{98, 150}, Case{147, 200}, Case{196, 250}, Case{246, 300},
                   Case{245, 0}, Case{50, 0}, Case{0, 0}, Case{294, 0}}) {
        EXPECT_EQ(HUDManager::PanelHeightFor(c.preferred), c.panel) << c.preferred;
    }

    // The game's own panel and font: one to five lines give 100 to 300.
    auto panelHeight = [&] {
        return hud().canvasGroupTextDialog->GetComponent<engine::RectTransform>()->sizeDelta.y;
    };
    std::string text = "Line";
    for (int lines = 1; lines <= 5; ++lines) {
        hud().TextDialog(text, 5);
        Frames(1);
        EXPECT_EQ(panelHeight(), 50.0f + 50.0f * lines) << lines << " lines";
        text += "\nLine";
    }
    hud().TextDialog("Two\nlines", 5);
    Frames(1);
    // Six lines match no step, so the panel keeps the 150 it got from the two lines before.
    hud().TextDialog("Six\nlines\nare\nmore\nthan\nfive", 5);
    Frames(1);
    EXPECT_EQ(panelHeight(), 150.0f) << "the height of the last text that matched";
}

TEST_F(Hud, GlobalHudFindsTheNewScenesManagerAfterAChangeAndNoneWhereThereIsNone) {
    HUDManager* first = GlobalHUD::HUDManager(world());
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(GlobalHUD::HUDManager(world()), first);
    // The player listed last: the HUD still finds it when it is created.
    WriteScene("other", R"({"objects": [
        {"prefab": "hud", "name": "HUD", "set": {".": {"HUDManager": {"defaultTextDialogTime": 3}}}},
        {"prefab": "player", "name": "Player"}]})");
    Load("other");
    HUDManager* second = GlobalHUD::HUDManager(world());
    ASSERT_NE(second, nullptr);
    // The time of 3 marks the new manager. Its address would prove little, since a new object may
    // be placed where the destroyed one was.
    EXPECT_EQ(second->defaultTextDialogTime, 3.0f)
        << "the new scene's manager, not the destroyed one";
    EXPECT_EQ(second->fpc.get(), Object("/Player").GetComponent<engine::CharacterController>());
    WriteScene("menu", R"({"objects": [{"name": "Nothing"}]})");
    Load("menu");
    EXPECT_EQ(GlobalHUD::HUDManager(world()), nullptr);
}

// The manager found is remembered by its own world: another world, or one that has ended, never
// hands out a manager that is not its own.
TEST_F(Hud, GlobalHudRemembersAManagerPerWorld) {
    HUDManager* mine = GlobalHUD::HUDManager(world());
    ASSERT_NE(mine, nullptr);
    {
        // The inner block ends this world while the test goes on. The one made after it may land
        // at the same address, so a manager remembered by address alone could come back from the
        // dead there.
        engine::World other(1);
        EXPECT_EQ(GlobalHUD::HUDManager(other), nullptr) << "a world without one has none";
        auto* theirs = other.CreateObject("HUD").AddComponent<HUDManager>();
        EXPECT_EQ(GlobalHUD::HUDManager(other), theirs);
        EXPECT_EQ(GlobalHUD::HUDManager(world()), mine);
    }
    EXPECT_EQ(GlobalHUD::HUDManager(world()), mine) << "the other world's end changes nothing here";
    engine::World later(2);
    EXPECT_EQ(GlobalHUD::HUDManager(later), nullptr);
}

TEST_F(Hud, GlobalHudForgetsTheManagerOfAWorldThatIsGone) {
    // The lookup also makes sure that a manager has been remembered before the restart; without it
    // the test would prove nothing.
    ASSERT_NE(GlobalHUD::HUDManager(world()), nullptr);
    // A second runtime in the same process, as the play benchmark makes one run after another:
    // the manager remembered from the first must not be reached through its destroyed world.
    Restart();
    Load("hud");
    Frames(1);
    EXPECT_EQ(GlobalHUD::HUDManager(world()), world().FindFirst<HUDManager>());
}

TEST_F(Hud, HoldingJTheNumberKeysShowTestTexts) {
    auto& input = runtime_->input();
    auto press = [&](engine::Key key) {
        input.Feed(engine::KeyEvent{key, true});
        Frames(1);
        input.Feed(engine::KeyEvent{key, false});
        Frames(1);
    };
    press(engine::Key::Digit1);
    EXPECT_EQ(DialogText(), "") << "not without J";

    // J is never released, so it is held through all the cases below.
    input.Feed(engine::KeyEvent{engine::Key::J, true});
    struct Case {
        engine::Key key;
        std::size_t characters;
        float seconds;
    };
    for (Case c : {Case{engine::Key::Digit1, 14, 5}, Case{engine::Key::Digit2, 160, 7},
                   Case{engine::Key::Digit3, 197, 9}, Case{engine::Key::Digit4, 267, 12},
                   Case{engine::Key::Digit5, 345, 15}}) {
        // The log is searched from its present end, so just the dialog shown by this key press is
        // counted.
        const std::size_t from = world().events().Size();
        press(c.key);
        const auto shown = world().events().Find("dialog", from);
        ASSERT_EQ(shown.size(), 1u);
        const std::string text = shown[0]["text"];
        std::size_t characters = 0;
        // Counts characters and not bytes: in UTF-8 the bytes after the first of a character have
        // the form 10xxxxxx and are skipped. A Cyrillic letter such as D0 94 takes two bytes and
        // adds one.
        for (unsigned char ch : text) characters += (ch & 0xC0) != 0x80;
        EXPECT_EQ(characters, c.characters);
        EXPECT_EQ(shown[0]["seconds"], c.seconds);
    }
    // Searching backwards from position 0 can match only at the start, so this asks whether the
    // text begins with these words.
    EXPECT_EQ(DialogText().rfind("Движок игры", 0), 0u) << "a Russian paragraph";
}

}  // namespace
}  // namespace game::test
