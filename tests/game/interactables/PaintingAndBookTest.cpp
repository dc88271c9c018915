/*
 * Checks the portrait with its hint and its scare, and the book that switches on other objects and
 * speaks after it has gone. The fixture loads the scene before each test, and tests move objects
 * in and out of the hint volume with Place or call Interact directly. Dialogs and analytics are
 * read from the world's event log, usually from an index noted beforehand so that earlier entries
 * don't count. Delays are bracketed by stepping time to either side of them.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <glm/gtc/quaternion.hpp>

#include "EpisodeParts.h"
#include "GameFixture.h"
#include "engine/audio/AudioSource.h"
#include "engine/player/CharacterController.h"
#include "game/core/Platform.h"
#include "game/flow/ElapsedTime.h"
#include "game/hud/GlobalHUD.h"
#include "game/hud/HUDManager.h"
#include "game/interactables/Kartina.h"
#include "game/interactables/TakeBook.h"
#include "game/interactables/kartinaScrim.h"

namespace game::test {
namespace {

// The portrait 3 m before the player, its hint volume between them, a box on another layer that
// can be pushed into the volume, and the book with the objects it switches on.
std::string PaintingScene() {
    // The crate starts at x = 6, well to the side of the painting, and is kinematic, so it stays
    // where a test puts it and does not fall. The book's component starts disabled, and the
    // objects it is to switch on start inactive.
    return std::string(R"({"objects": [)") + kFloorAndHud + R"(,
    {"prefab": "player", "name": "Player", "position": [0, 0.05, -2]},
    {"name": "Stopwatch", "components": [{"type": "ElapsedTime"}]},
    {"prefab": "painting", "name": "Painting", "position": [0, 1.6, 3],
     "set": {"Inspect": {"Kartina": {"elapsedTime": "/Stopwatch"}}}},
    {"name": "Crate", "position": [6, 0.5, 0], "components": [
      {"type": "Rigidbody", "isKinematic": true}, {"type": "BoxCollider", "navigationStatic": false}]},
    {"name": "Book sound", "components": [{"type": "AudioSource", "playOnAwake": false}]},
    {"name": "Book", "position": [3, 1, 0], "components": [
      {"type": "TakeBook", "enabled": false, "itemName": "book", "bookSound": "book_take",
       "aus": "/Book sound", "PageDoc5": "/Fifth note", "triggerPobeg": "/Escape",
       "triggerOutKolodec": "/Well exit"},
      {"type": "BoxCollider", "navigationStatic": false}]},
    {"name": "Fifth note", "active": false},
    {"name": "Escape", "active": false},
    {"name": "Well exit", "active": false}
]})";
}

// Loads the scene in SetUp, so a test begins with the hint unspoken and the book still switched
// off.
class PaintingAndBook : public GameFixture {
  protected:
    void SetUp() override {
        GameFixture::SetUp();
        UseContentPrefabs(kEpisodePrefabs);
        WriteScene("painting", PaintingScene());
        Start("English");
        Load("painting");
        Frames(2);
    }
    engine::GameObject& player() { return Object("/Player"); }
    Kartina& painting() { return *Object("/Painting/Inspect").GetComponent<Kartina>(); }
    TakeBook& book() { return *Object("/Book").GetComponent<TakeBook>(); }
    // A walking player is moved through its controller and anything else through its transform.
    // The quaternion (1, 0, 0, 0) is w first in glm, so it means no rotation. The 0.1 s afterwards
    // lets the trigger volume notice who has come in or gone out.
    void Place(engine::GameObject& o, glm::vec3 at) {
        if (auto* walker = o.GetComponent<engine::CharacterController>())
            walker->Teleport(at, glm::quat(1, 0, 0, 0));
        else
            o.transform().SetPosition(at);
        Seconds(0.1);
    }
    // Pass the log's Size() taken earlier as the start to leave out whatever was logged before it.
    std::vector<nlohmann::ordered_json> Dialogs(std::size_t from = 0) {
        return world().events().Find("dialog", from);
    }
};

// The crate goes first on purpose: the hint comes once, so after the player had set it off a
// silent crate would prove nothing.
TEST_F(PaintingAndBook, TheHintBeforeThePaintingComesOnceAndOnlyForThePlayer) {
    Place(Object("/Crate"), {0, 0.5, 1.3});
    EXPECT_TRUE(Dialogs().empty()) << "another layer is not the player";
    EXPECT_FALSE(Object("/Painting/Hint").GetComponent<kartinaScrim>()->InTrigger);
    Place(player(), {0, 0.05, 1.3});
    auto shown = Dialogs();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0]["text"], Tr(world(), "textkartina"));
    EXPECT_EQ(shown[0]["seconds"], 10.0);
    // Steps out and in again, because a player who stayed inside would not enter the volume a
    // second time.
    Place(player(), {0, 0.05, -2});
    Place(player(), {0, 0.05, 1.3});
    EXPECT_EQ(Dialogs().size(), 1u) << "walking through again says nothing";
}

TEST_F(PaintingAndBook, ThePaintingFlashesItsScareOnceAndLogsThePlayTimeWithoutStoppingTheClock) {
    auto& clock = *Object("/Stopwatch").GetComponent<ElapsedTime>();
    clock.StartTime();
    Seconds(12);
    GlobalHUD::HUDManager(world())->TextDialog("A hint still showing.", 10.0f);
    // Taken after the dialog is put up, so the entries read below come from the painting and not
    // from this set-up.
    const std::size_t from = world().events().Size();
    painting().Interact(player());
    const auto logged = world().events().Find("analytics", from);
    ASSERT_EQ(logged.size(), 1u);
    EXPECT_EQ(logged[0]["name"], "easter_egg");
    EXPECT_EQ(logged[0]["param"], "Kartina");
    EXPECT_EQ(logged[0]["value"], "00:00:12");
    EXPECT_FALSE(painting().CanInteract(player()));
    EXPECT_TRUE(Object("/Painting/Scare").activeSelf());
    EXPECT_FALSE(Object("/Painting/Picture").activeSelf());
    EXPECT_TRUE(Object("/Painting/Inspect").GetComponent<engine::AudioSource>()->IsPlaying());

    // The scare is still up at 0.55 s and gone at 0.65 s, so the flash ends between the two.
    Seconds(0.55);
    EXPECT_TRUE(Object("/Painting/Scare").activeSelf());
    Seconds(0.1);
    EXPECT_FALSE(Object("/Painting/Scare").activeSelf());
    EXPECT_TRUE(Object("/Painting/Picture").activeSelf());
    const auto dialogs = Dialogs(from);
    ASSERT_FALSE(dialogs.empty());
    // An entry without a "hidden" field reads as false here, so a dialog that was merely shown
    // fails the check.
    EXPECT_TRUE(dialogs.back().value("hidden", false)) << "the hint still showing is hidden";
    EXPECT_EQ(world().FindPath("/Painting/Hint"), nullptr) << "the hint goes at once";
    EXPECT_NE(world().FindPath("/Painting/Inspect"), nullptr) << "the scream plays to its end";
    // About 0.65 s have passed already, so waiting for the clip's full length goes safely past its
    // end.
    Seconds(painting().scrimSound->Length());
    EXPECT_EQ(world().FindPath("/Painting/Inspect"), nullptr);
    EXPECT_NE(world().FindPath("/Painting/Picture"), nullptr) << "the portrait stays on the wall";
    Seconds(5);
    // The clock has run 12 + 0.65 + 5 s plus the length of the scream. Whole seconds are shown, so
    // 18 holds for a clip of roughly 0.35 to 1.35 s; changing the sound can change this number.
    EXPECT_EQ(clock.GetElapsedTime(), "00:00:18") << "the clock ran on";
}

TEST_F(PaintingAndBook, TheBookIsOfferedOnceSwitchedOnAndSpeaksTwoSecondsAfterItIsGone) {
    EXPECT_FALSE(book().CanInteract(player()));
    book().SetEnabled(true);
    EXPECT_TRUE(book().CanInteract(player()));
    const std::size_t from = world().events().Size();
    book().Interact(player());
    for (const char* on : {"/Fifth note", "/Escape", "/Well exit"})
        EXPECT_TRUE(Object(on).activeSelf()) << on;
    EXPECT_TRUE(Object("/Book sound").GetComponent<engine::AudioSource>()->IsPlaying());
    // The book goes within a frame, yet its sound and its words must outlast it. The sound can,
    // because its source sits on another object.
    Frames(1);
    EXPECT_EQ(world().FindPath("/Book"), nullptr);
    Seconds(1.9);
    EXPECT_TRUE(Dialogs(from).empty());
    Seconds(0.2);
    const auto shown = Dialogs(from);
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0]["text"],
              "I don't like this book. Its pages are warm, as if someone had been "
              "reading it a moment ago.");
    EXPECT_EQ(shown[0]["seconds"], 12.0);
}

// Both delays are started before the clock stops. Ten real seconds would finish either one, so
// seeing neither happen shows that they count game time.
TEST_F(PaintingAndBook, TheFlashAndTheBooksDelayStandStillWhileTheGameIsPaused) {
    painting().Interact(player());
    book().SetEnabled(true);
    const std::size_t from = world().events().Size();
    book().Interact(player());
    world().SetTimeScale(0.0);
    Seconds(10);
    EXPECT_TRUE(Object("/Painting/Scare").activeSelf());
    EXPECT_TRUE(Dialogs(from).empty());
    world().SetTimeScale(1.0);
    // 0.7 s is past the end of the flash, and with the 1.4 s below it makes 2.1 s, just past the
    // book's two seconds.
    Seconds(0.7);
    EXPECT_FALSE(Object("/Painting/Scare").activeSelf());
    Seconds(1.4);
    EXPECT_EQ(Dialogs(from).back()["text"], Tr(world(), "dialognenrav"));
}

}  // namespace
}  // namespace game::test
