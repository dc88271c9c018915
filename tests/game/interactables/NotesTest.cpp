/*
 * Builds a scene with five kinds of note and checks what opening and closing them does to the rest
 * of the game. The fixture writes the scene and starts the runtime; a test then calls Open, which
 * sets the language and loads the scene afresh, so loops over several notes call it at each turn.
 * Tests act by calling PageON, PageOFF or Interact themselves and then read shared state: the time
 * scale, the pause flag, the weapon camera's blur, the player's input and the event log. Time
 * moves when a test steps it with Frames or Seconds, so delays are checked by stepping to just
 * before and just after them.
 */
#include <gtest/gtest.h>

#include <string>

#include <fmt/format.h>

#include "EpisodeParts.h"
#include "GameFixture.h"
#include "engine/audio/AudioSource.h"
#include "engine/player/CharacterController.h"
#include "engine/render/Light.h"
#include "engine/render/ScreenEffect.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Text.h"
#include "game/core/Platform.h"
#include "game/flow/ElapsedTime.h"
#include "game/flow/Pause.h"
#include "game/hud/GlobalHUD.h"
#include "game/hud/HUDManager.h"
#include "game/interactables/Docs.h"
#include "game/interactables/Docs2.h"
#include "game/interactables/Docs3.h"
#include "game/interactables/Docs4.h"
#include "game/interactables/Docs5.h"
#include "game/interactables/TakeBook.h"

namespace game::test {
namespace {

// A note of each of the five kinds in a row before the player, each with its page, and the
// objects they hand over to: the door-closing scare, the attack cycle (a switched-off light
// stands in for it), the close-eyes canvas and button, what comes after the second note, the end
// screen and the book.
std::string NotesScene() {
    std::string notes;
    // Holds the JSON in which the kinds differ, spliced into the common component text below as
    // argument 2. The order carries meaning: index 0 goes to note 1, and the paths written in an
    // entry, such as "/Page 2/Close" in the second, must match the number the loop gives it.
    const char* extra[] = {
        R"("type": "Docs", "doorClosef": "/Scare", "ButtonClosed": "/Page 1/Close")",
        R"("type": "Docs2", "ButtonClosed2": "/Page 2/Close", "CanvasEyes": "/Eyes canvas",
           "scr2": "/Attack:Light", "goPosleDC2": ["/After note 2"], "buttonInteract": "/HUD/Interact button")",
        R"("type": "Docs3", "ButtonClosed3": "/Page 3/Close", "canvasEnd": "/End", "aud": "episode_end_sting",
           "buttonCloseEyes": "/Eyes button", "elapsedTime": "/Stopwatch", "scr2": "/Attack:Light")",
        R"("type": "Docs4", "ButtonClosed": "/Page 4/Close", "buttonInteract": "/HUD/Interact button",
           "takeBook": "/Book")",
        R"("type": "Docs5", "ButtonClosed": "/Page 5/Close", "buttonInteract": "/HUD/Interact button")"};
    // The number n sets everything else about a note. Its x is 2 * n - 6, so notes 1 to 5 stand at
    // -4, -2, 0, 2 and 4. The Close button of notes 2 and 3 starts unpressable, which lets the
    // tests see that opening those notes makes it pressable. The component name takes the number
    // as a suffix except for note 1, whose type is plain "Docs".
    for (int n = 1; n <= 5; ++n) {
        // Doubled braces are how fmt writes a literal brace, so "{{{2}" is one JSON brace followed
        // by argument 2. The piece begins with a comma because it is appended after the last fixed
        // object of the scene.
        notes += fmt::format(R"(,
    {{"prefab": "note", "name": "Note {0}", "position": [{1}, 0.9, 1.2], "components": [{{{2},
       "itemName": "note", "textDoc": "/Page {0}/Sheet/Text", "canvasDocs": "/Page {0}",
       "pageSound": "page_turn", "crosshair": "/HUD/Crosshair"}}]}},
    {{"prefab": "note_page", "name": "Page {0}", "set": {{"Close": {{"Button": {{"interactable": {3},
       "onClick": [{{"target": "/Note {0}", "component": "Docs{4}", "operation": "PageOFF"}}]}}}}}}}})",
                             n, 2 * n - 6, extra[n - 1], n == 2 || n == 3 ? "false" : "true",
                             n == 1 ? std::string() : std::to_string(n));
    }
    // The fixed objects come first and the notes last. The names here are the targets of the paths
    // in the notes, so renaming one means changing both places. Objects that a test expects to see
    // switched on begin inactive or disabled, otherwise the check would pass without the note
    // doing anything.
    return std::string(R"({"objects": [)") + kFloorAndHud + "," + kPlayerWithPause + "," +
           kPauseMenu + R"(,
    {"name": "Stopwatch", "components": [{"type": "ElapsedTime"}]},
    {"name": "Scare", "active": false},
    {"name": "Attack", "components": [{"type": "Light", "enabled": false}]},
    {"name": "Eyes canvas", "active": false},
    {"name": "Eyes button"},
    {"name": "After note 2", "active": false},
    {"name": "End", "active": false},
    {"name": "Radio", "components": [{"type": "AudioSource", "clip": "rain_indoor_loop", "loop": true}]},
    {"name": "Book sound", "components": [{"type": "AudioSource", "playOnAwake": false}]},
    {"name": "Book", "components": [{"type": "TakeBook", "enabled": false, "itemName": "book",
      "bookSound": "book_take", "aus": "/Book sound", "PageDoc5": "/Note 5",
      "triggerPobeg": "/Escape", "triggerOutKolodec": "/Well exit"}]},
    {"name": "Escape", "active": false},
    {"name": "Well exit", "active": false})" +
           notes + "]}";
}

// Works on one world at a time. The helpers look objects up again at each call, so they stay right
// after a reload, whereas a reference kept by a test from before Open would point into the
// previous scene.
class Notes : public GameFixture {
  protected:
    // Only writes the scene to its file; Open loads it. This leaves a test free to choose the
    // language and to load more than once.
    void SetUp() override {
        GameFixture::SetUp();
        UseContentPrefabs(kEpisodePrefabs);
        WriteScene("notes", NotesScene());
        Start("English");
    }
    // The language is set before the load, so text looked up while the scene comes up is already
    // in it. The two frames let the new objects get going before a test touches them.
    void Open(const std::string& language = "en") {
        Services(world()).translations().SetLanguage(language);
        Load("notes");
        Frames(2);
    }
    engine::GameObject& player() { return Object("/Player"); }
    // Finds the note through the type the kinds share, so one helper serves them all. It
    // dereferences the result, so it must not be called once a closed note has been removed from
    // the world.
    NotePage& note(int n) { return *Object(fmt::format("/Note {}", n)).GetComponent<NotePage>(); }
    Pause& pause() { return *player().GetComponent<Pause>(); }
    // Looks at the player's input alone. A stopped clock is a separate matter, read by TimeScale,
    // and a note has to set both and give both back.
    bool Frozen() {
        return !player().GetComponent<engine::CharacterController>()->gameplayInputEnabled();
    }
    bool Blurred() {
        return Object("/Player/Main Camera/WeaponCamera")
            .GetComponent<engine::BlurEffect>()
            ->enabled();
    }
    double TimeScale() { return world().time().timeScale; }
    HUDManager& hud() { return *GlobalHUD::HUDManager(world()); }
};

// Note 3 is left out because closing it leads on to the end screen, which stops the game again; it
// has tests of its own below.
TEST_F(Notes, EachNoteFreezesTheGameUnderItsPageAndGivesItBackWhenClosed) {
    for (int n : {1, 2, 4, 5}) {
        SCOPED_TRACE(n);
        Open();
        note(n).PageON();
        EXPECT_EQ(TimeScale(), 0.0);
        EXPECT_TRUE(pause().pause) << "the pause menu is told a note holds the game";
        EXPECT_TRUE(Blurred());
        EXPECT_TRUE(Frozen());
        EXPECT_TRUE(Object(fmt::format("/Page {}", n)).activeSelf());
        EXPECT_FALSE(Object("/HUD/Crosshair").activeSelf());
        EXPECT_EQ(Object(fmt::format("/Page {}/Sheet/Text", n)).GetComponent<engine::Text>()->text,
                  Tr(world(), fmt::format("doctext{}", n)));
        EXPECT_TRUE(
            Object(fmt::format("/Note {}", n)).GetComponent<engine::AudioSource>()->IsPlaying());
        // Seconds goes on stepping frames at time scale 0, so this gives anything that might set
        // the clock running again a second in which to do it.
        Seconds(1);
        EXPECT_EQ(TimeScale(), 0.0) << "the game stays frozen while the note is open";

        note(n).PageOFF();
        EXPECT_EQ(TimeScale(), 1.0);
        EXPECT_FALSE(pause().pause);
        EXPECT_FALSE(Blurred());
        EXPECT_FALSE(Frozen());
        EXPECT_FALSE(Object(fmt::format("/Page {}", n)).activeSelf());
        EXPECT_TRUE(Object("/HUD/Crosshair").activeSelf());
        // The removal shows once a frame has run, so the state of the page is checked before this
        // line and the absence of the note and its button after it.
        Frames(1);
        EXPECT_EQ(world().FindPath(fmt::format("/Note {}", n)), nullptr) << "read once, gone";
        EXPECT_EQ(world().FindPath(fmt::format("/Page {}/Close", n)), nullptr);
    }
}

// Goes through Interact, the way a player uses the note, because the guard against a second use is
// what is being checked.
TEST_F(Notes, TheFirstNoteArmsTheScareForGoodAndOpensOnlyOnce) {
    Open();
    note(1).Interact(player());
    EXPECT_TRUE(Object("/Scare").activeSelf());
    // Counts the time scale changes logged so far. If the second Interact opened the note again it
    // would log another one, even though the scale would still read 0.
    const std::size_t frozen = world().events().Find("timescale").size();
    note(1).Interact(player());
    EXPECT_EQ(world().events().Find("timescale").size(), frozen) << "a second use does nothing";
    note(1).PageOFF();
    Frames(2);
    EXPECT_TRUE(Object("/Scare").activeSelf()) << "closed at once, the scare stays armed";
}

// The note refuses interaction, so the test opens it with PageON as another script would. The
// light in place of the attacks starts disabled, which makes its being enabled proof of the
// hand-over.
TEST_F(Notes, TheSecondNoteIsNeverOfferedAndClosingItLetsTheAttacksBegin) {
    Open();
    auto& second = *Object("/Note 2").GetComponent<Docs2>();
    auto& close = *Object("/Page 2/Close").GetComponent<engine::Button>();
    EXPECT_FALSE(second.CanInteract(player()));
    EXPECT_FALSE(close.interactable);
    second.PageON();
    EXPECT_TRUE(close.interactable) << "made pressable on opening";
    second.PageOFF();
    EXPECT_TRUE(Object("/Attack").GetComponent<engine::Light>()->enabled());
    EXPECT_TRUE(Object("/Eyes canvas").activeSelf());
    EXPECT_TRUE(Object("/After note 2").activeSelf());
}

// Both starting states are needed: a note that simply showed the button on closing would pass with
// it showing and fail with it hidden. Notes 1 and 3 are not given this button in the scene.
TEST_F(Notes, TheInteractButtonComesBackAfterTheLaterNotesOnlyIfItWasShowing) {
    for (int n : {2, 4, 5}) {
        for (bool showing : {true, false}) {
            SCOPED_TRACE(fmt::format("note {}, button {}", n, showing ? "showing" : "hidden"));
            Open();
            // Fetched after Open, since the load has replaced the objects of the turn before.
            engine::GameObject& button = Object("/HUD/Interact button");
            button.SetActive(showing);
            note(n).PageON();
            EXPECT_FALSE(button.activeSelf()) << "hidden while the note is open";
            note(n).PageOFF();
            EXPECT_EQ(button.activeSelf(), showing);
        }
    }
}

TEST_F(Notes, TheFirstThreeNotesHideAShowingDialogAndTheLastTwoLeaveIt) {
    for (int n = 1; n <= 5; ++n) {
        SCOPED_TRACE(n);
        Open();
        // Ten seconds outlast the two stepped below, so a dialog that is gone at the check was
        // hidden by the note and did not run out by itself.
        hud().TextDialog("It is too quiet.", 10.0f);
        Seconds(1);
        note(n).PageON();
        // The HUD's fades run on real time, so they finish under the frozen note.
        Seconds(1);
        EXPECT_FLOAT_EQ(hud().canvasGroupTextDialog->alpha, n <= 3 ? 0.0f : 1.0f);
    }
}

// The book's component starts disabled in the scene, so the first check fails if it could be used
// without the note.
TEST_F(Notes, TheFourthNoteMakesTheBookUsable) {
    Open();
    auto& book = *Object("/Book").GetComponent<TakeBook>();
    EXPECT_FALSE(book.CanInteract(player()));
    note(4).PageON();
    note(4).PageOFF();
    EXPECT_TRUE(book.CanInteract(player()));
}

TEST_F(Notes, TheLastNoteLogsThePlayTimeOfItsReadingThenEndsTheEpisodeTwoSecondsAfterClosing) {
    Open();
    auto& clock = *Object("/Stopwatch").GetComponent<ElapsedTime>();
    auto& last = *Object("/Note 3").GetComponent<Docs3>();
    clock.StartTime();
    // These 75 seconds are what the log entry must show: 75 s is 1 min 15 s, written 00:01:15.
    Seconds(75);
    last.Interact(player());
    const auto logged = world().events().Find("analytics");
    ASSERT_FALSE(logged.empty());
    EXPECT_EQ(logged.back()["name"], "level_end");
    EXPECT_EQ(logged.back()["param"], "notes");
    EXPECT_EQ(logged.back()["value"], "Episode_Complete_(00:01:15)");
    EXPECT_FALSE(last.CanInteract(player()));
    EXPECT_FALSE(Object("/Eyes button").activeSelf());
    EXPECT_TRUE(Object("/Page 3/Close").GetComponent<engine::Button>()->interactable);
    // Leaves time for the page's sound to end, so that a playing source at the end of the test can
    // be put down to the end sound.
    Seconds(20);

    last.PageOFF();
    EXPECT_EQ(TimeScale(), 1.0);
    EXPECT_FALSE(Frozen());
    EXPECT_FALSE(Blurred());
    EXPECT_FALSE(pause().pause);
    EXPECT_FALSE(Object("/Attack").GetComponent<engine::Light>()->enabled());
    EXPECT_EQ(clock.GetElapsedTime(), "00:01:15") << "stopped when the note was opened";
    // 1.9 s falls just short of the two-second delay and the next 0.2 s carries it to 2.1 s, so
    // the end screen has to appear between the two checks.
    Seconds(1.9);
    EXPECT_FALSE(Object("/End").activeSelf());
    EXPECT_FALSE(Services(world()).saved().HasKey("Ep2"));
    Seconds(0.2);
    EXPECT_EQ(TimeScale(), 0.0);
    EXPECT_TRUE(Object("/End").activeSelf());
    EXPECT_EQ(Services(world()).saved().LoadInt("Ep2"), 1);
    EXPECT_TRUE(Object("/Note 3").GetComponent<engine::AudioSource>()->IsPlaying())
        << "the end sound, the page's having played out";
    EXPECT_FALSE(Object("/Eyes button").activeSelf()) << "the close-eyes control stays hidden";
    // A new runtime has to load the value again, so this passes only if it was stored and not
    // merely held in memory.
    Restart("English");
    EXPECT_EQ(Services(world()).saved().LoadInt("Ep2"), 1) << "on the disk at once";
}

// Game time after closing is 1 s, then nothing during the pause, then 0.9 s, which makes 1.9 s and
// no end screen; 0.2 s more makes 2.1 s. A delay counted in real time would have ended during the
// five seconds of pause.
TEST_F(Notes, PausingDuringTheTwoSecondsAfterTheLastNoteDelaysTheEndScreen) {
    Open();
    auto& last = *Object("/Note 3").GetComponent<Docs3>();
    last.PageON();
    last.PageOFF();
    Seconds(1);
    pause().PauseOn();
    Seconds(5);
    pause().PauseOff();
    Seconds(0.9);
    EXPECT_FALSE(Object("/End").activeSelf());
    Seconds(0.2);
    EXPECT_TRUE(Object("/End").activeSelf());
}

// The note and the pause menu both want the clock stopped. Leaving the menu must bring back its
// own changes, here the radio, without setting the time scale to 1 under a note that is still
// open.
TEST_F(Notes, ThePauseMenuOverANoteStopsOnlyTheSoundsAndTheNoteKeepsHoldingTheGame) {
    Open();
    auto& radio = *Object("/Radio").GetComponent<engine::AudioSource>();
    ASSERT_TRUE(radio.IsPlaying());
    note(1).PageON();
    pause().PauseOn();
    EXPECT_TRUE(Object("/Pause menu/Menu").activeSelf());
    EXPECT_FALSE(radio.IsPlaying());
    EXPECT_EQ(TimeScale(), 0.0);
    pause().PauseOff();
    EXPECT_FALSE(Object("/Pause menu/Menu").activeSelf());
    EXPECT_TRUE(radio.IsPlaying());
    EXPECT_EQ(TimeScale(), 0.0) << "the note still holds the game";
    EXPECT_TRUE(Frozen());
    EXPECT_TRUE(Object("/Page 1").activeSelf());
    note(1).PageOFF();
    EXPECT_EQ(TimeScale(), 1.0);
    EXPECT_FALSE(Frozen());
}

TEST_F(Notes, AHandOverTheSceneLeftEmptyEndsOnlyItsOwnStep) {
    Open();
    auto& second = *Object("/Note 2").GetComponent<Docs2>();
    // Empties one reference that PageOFF uses. The later checks show that the step needing it
    // stops while the others, among them giving the game back and showing the eyes canvas, still
    // happen.
    second.scr2.Reset();
    second.PageON();
    second.PageOFF();
    EXPECT_EQ(TimeScale(), 1.0) << "the game is given back all the same";
    EXPECT_FALSE(Frozen());
    EXPECT_TRUE(Object("/Eyes canvas").activeSelf());
    // Guards the next line, since back() on an empty list is undefined.
    ASSERT_FALSE(gameLines().empty());
    EXPECT_EQ(gameLines().back(),
              "missing reference: Docs2 on /Note 2, field scr2 is empty; a step of PageOFF ended");
}

// A note held up in three scripts: Latin, Arabic (right to left, joined) and Chinese.
TEST_F(Notes, ScreenshotsOfANoteInEnglishArabicAndChinese) {
    for (const char* language : {"en", "ar", "zh-CN"}) {
        SCOPED_TRACE(language);
        Open(language);
        note(1).PageON();
        Frames(2);
        Screenshot(std::string("note_") + language);
    }
}

}  // namespace
}  // namespace game::test
