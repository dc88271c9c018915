// Episode 2's escape, well, easter egg and finale, on the episode as the game ships it: the
// escape's fade and where it puts the player, the sealed well and its chest, the line by the well
// that only the player sees, the car's easter egg ending on the game-over screen, and the finale
// from the last door to the end canvas's buttons. The smoke's path rule on a small scene.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <glm/gtc/quaternion.hpp>

#include "engine/anim/Animator.h"
#include "engine/anim/ClipPlayer.h"
#include "engine/audio/AudioSource.h"
#include "engine/player/CharacterController.h"
#include "engine/render/Camera.h"
#include "engine/render/ParticleSystem.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Text.h"
#include "game/flow/ElapsedTime.h"
#include "game/interactables/Door02.h"
#include "game/interactables/KeyEnd.h"
#include "game/interactables/OpenChest.h"
#include "game/story/SmokePos.h"
#include "game/story/TheEnd.h"
#include "game/story/TriggerKolodec.h"
#include "game/story/TriggerPobeg.h"
#include "pursuer/ShippedEpisode.h"

namespace game::test {
namespace {

// Plays the shipped second episode frame by frame and checks what the player meets on the way out.
// The fixture loads the episode with one extra crate, and tests with several cases load it again,
// since triggers use themselves up. A test notes the size of the event log and the time, acts
// through Place, Teleport or Interact, then lets frames run and reads what was logged since.
// References into the scene are fetched after Fresh, as a load brings new objects. A second
// fixture builds tiny scenes to try the smoke's path alone.
class EpisodeTwo : public ShippedEpisode {
  protected:
    // The language is picked before the load because dialog lines are later compared with their
    // English text, letter for letter.
    void SetUp() override {
        ShippedEpisode::SetUp();
        Start("English");
        Fresh();
    }
    // The episode loaded again as it starts, with a crate far below it that can be pushed about.
    void Fresh() {
        // The easter egg's first case ends with timeScale at 0 and then comes here for its second.
        // Without this reset the game clock would stand still and the waits of the next case would
        // prove nothing.
        world().SetTimeScale(1.0);  // As the game-over screen's buttons would set it back.
        // The crate stands for anything that is not the player. Being kinematic, it stays at -50
        // instead of falling and goes exactly where Place sets it.
        LoadShipped("Episode_2",
                    nlohmann::json::array({{{"name", "Crate"},
                                            {"position", {0, -50, 0}},
                                            {"components",
                                             {{{"type", "Rigidbody"}, {"isKinematic", true}},
                                              {{"type", "BoxCollider"},
                                               {"size", {0.5, 0.5, 0.5}},
                                               {"navigationStatic", false}}}}}}));
    }
    engine::GameObject& player() { return Object("/Player"); }
    engine::CharacterController& walker() {
        return *player().GetComponent<engine::CharacterController>();
    }
    // A character controller is moved through Teleport, which also turns it to the identity
    // rotation; anything else just gets its position set. The three frames let trigger volumes
    // notice the arrival, so what the move sets off may already have been running for a frame or
    // two on return. Tests that need the exact moment read it from the log or teleport by hand.
    void Place(engine::GameObject& o, glm::vec3 at) {
        if (auto* w = o.GetComponent<engine::CharacterController>())
            w->Teleport(at, glm::quat(1, 0, 0, 0));
        else
            o.transform().SetPosition(at);
        Frames(3);
    }
    engine::AudioSource& sound(const std::string& path) {
        return *Object(path).GetComponent<engine::AudioSource>();
    }
    // Pass as from the log size noted before the action, so that older lines do not count. An
    // entry is left out as soon as it has a hidden key, whatever the key's value. The entries are
    // copies and stay usable while the log grows.
    std::vector<nlohmann::ordered_json> Dialogs(std::size_t from) {
        std::vector<nlohmann::ordered_json> shown;
        for (auto& line : world().events().Find("dialog", from))
            if (!line.contains("hidden")) shown.push_back(line);
        return shown;
    }
    std::vector<nlohmann::ordered_json> Analytics(const char* name, std::size_t from) {
        std::vector<nlohmann::ordered_json> logged;
        for (auto& e : world().events().Find("analytics", from))
            if (e["name"] == name) logged.push_back(e);
        return logged;
    }
    double now() { return world().time().time; }
    // Compares two rotations by the dot product of their unit quaternions, 1 meaning equal. The
    // absolute value is needed because q and -q are the same rotation, so -180 and 180 degrees
    // about Y both match. The limit of 0.9999 used by the tests allows 2 * acos(0.9999), about 1.6
    // degrees.
    static float Turn(const glm::quat& a, const glm::vec3& euler) {
        return std::abs(glm::dot(glm::normalize(a), engine::QuatFromEuler(euler)));
    }
    static constexpr const char* kCryptDoor = "/GAMEOBJECTS/Crypt/Door/Hinge";
    static constexpr const char* kEscape = "/Story/Escape";
    static constexpr const char* kEnd = "/GAMEOBJECTS/Doors/Pantry door/Hinge";
};

TEST_F(EpisodeTwo, TheEscapeFadesInAHundredAndOneStepsAndPutsThePlayerOnTheHillFacingSouth) {
    // The open case runs first, on the episode SetUp loaded. The shut case needs a new load, as
    // the first has moved the player away and switched off /GAMEOBJECTS. The crypt door starts
    // shut and OpenClose swings it, so only the open case calls it.
    for (bool cryptOpen : {true, false}) {
        SCOPED_TRACE(cryptOpen ? "the crypt door open" : "the crypt door shut");
        if (!cryptOpen) Fresh();
        Door02& crypt = *Object(kCryptDoor).GetComponent<Door02>();
        if (cryptOpen) crypt.OpenClose();
        // A door still creaking cannot be swung again; the player has walked in only after that.
        while (crypt.audioSource->IsPlaying()) Frames(1);
        ASSERT_EQ(crypt.Open, cryptOpen);
        Object(kEscape).SetActive(true);
        auto& pobeg = *Object(kEscape).GetComponent<TriggerPobeg>();
        engine::Camera& cam = *Object("/Player/Main Camera").GetComponent<engine::Camera>();
        // Teleport and a single frame are used instead of Place, so that entered is at most a
        // frame off the moment the trigger fires. The look at the far clip plane, 1.6 s on, is
        // measured from it.
        walker().Teleport({-27.6f, 0.1f, -145}, glm::quat(1, 0, 0, 0));
        const double entered = now();
        Frames(1);
        ASSERT_TRUE(pobeg.trig);
        EXPECT_FALSE(crypt.Open) << "the crypt door shuts, or stays shut";
        EXPECT_FALSE(sound("/Background").IsPlaying());
        std::vector<float> set;
        // Gathers the different volumes, one look a frame, until the source changes from clip1 to
        // its second sound. Equal neighbours are merged, so a volume held for several frames
        // counts once. A hundred steps down from 1 make 101 values, the last a float remainder
        // just above 0. The cap of 600 frames keeps the test from hanging if the clip never
        // changes.
        for (int i = 0; i < 600 && sound(kEscape).clip.get() == pobeg.clip1.get(); ++i) {
            const float v = sound(kEscape).volume;
            if (set.empty() || v != set.back()) set.push_back(v);
            // The window is one frame wide, so a single look falls inside it, 0.1 s after the far
            // clip plane is due to have been pulled in.
            if (std::abs(now() - entered - 1.6) < kFrame / 2) {
                EXPECT_FLOAT_EQ(cam.farClipPlane, TriggerPobeg::kDarkFarClip) << "dark at 1.5 s";
            }
            Frames(1);
        }
        ASSERT_EQ(set.size(), 101u) << "the volume is set 101 times";
        EXPECT_EQ(set.front(), 1.0f);
        EXPECT_GT(set.back(), 0.0f);
        EXPECT_LT(set.back(), 1e-5f);
        EXPECT_EQ(sound(kEscape).volume, 1.0f) << "the second sound at full volume";
        EXPECT_TRUE(sound(kEscape).IsPlaying());
        EXPECT_FALSE(walker().gameplayInputEnabled());
        for (const char* hidden :
             {"/Touch controls", "/Player/Main Camera/WeaponCamera", "/HUD/Crosshair"})
            EXPECT_FALSE(Object(hidden).activeSelf()) << hidden;
        // The start of the second sound is the zero for the next wait: MAKEYOUR must come on 5 s
        // later. The loop after it gives up at 6 s, so a lost step shows as a wrong time. Two
        // frames of slack are allowed because both ends are seen only at whole frames.
        const double frozen = now();
        while (!Object("/MAKEYOUR").activeSelf() && now() - frozen < 6) Frames(1);
        EXPECT_NEAR(now() - frozen, 5.0, 2 * kFrame);
        const glm::vec3 at = player().transform().position();
        EXPECT_NEAR(at.x, -2.5f, 1e-3f);
        EXPECT_NEAR(at.z, -86.0f, 1e-3f);
        EXPECT_NEAR(at.y, 18.0f, 0.25f) << "set down at 18, then standing on the hill at 17.8";
        EXPECT_GT(Turn(player().transform().rotation(), {0, -180, 0}), 0.9999f);
        EXPECT_TRUE(walker().gameplayInputEnabled());
        // The crypt door lies under this object and can still be read below: switching an object
        // off keeps it and its components in place.
        EXPECT_FALSE(Object("/GAMEOBJECTS").activeSelf());
        for (const char* shown :
             {"/Touch controls", "/Player/Main Camera/WeaponCamera", "/HUD/Crosshair"})
            EXPECT_TRUE(Object(shown).activeSelf()) << shown;
        EXPECT_FLOAT_EQ(cam.farClipPlane, TriggerPobeg::kFarClipAfter);
        EXPECT_FALSE(crypt.Open);
    }
}

TEST_F(EpisodeTwo, TheWellIsOfNoUseUntilSwitchedOnThenOpensTheChestOnceAndSaysSoWhenItsSoundEnds) {
    auto& well = *Object("/GAMEOBJECTS/Well").GetComponent<TriggerKolodec>();
    auto& key = *Object("/GAMEOBJECTS/Well/Last key").GetComponent<KeyEnd>();
    // Both refuse use at first, for different reasons. The well has to be enabled from outside, as
    // the test does further down, while the key is enabled by using the well. These checks hold
    // that order: the well, then the key.
    EXPECT_FALSE(well.CanInteract(player()));
    EXPECT_FALSE(key.CanInteract(player())) << "the key lies out of reach";
    // Switched on first, so that the check after Interact really shows the well switching it off.
    Object(kEscape).SetActive(true);
    well.SetEnabled(true);
    Frames(2);
    ASSERT_TRUE(well.CanInteract(player()));
    EXPECT_EQ(well.AbilityMessage(), "Well");
    const std::size_t from = world().events().Size();
    const double used = now();
    well.Interact(player());
    EXPECT_FALSE(well.enabled()) << "the prompt goes away";
    EXPECT_FALSE(well.CanInteract(player()));
    EXPECT_FALSE(Object(kEscape).activeSelf());
    EXPECT_TRUE(key.enabled());
    EXPECT_TRUE(
        Object("/GAMEOBJECTS/Well/Chest").GetComponent<OpenChest>()->anim->IsPlaying("ChestAnim"));
    EXPECT_TRUE(sound("/GAMEOBJECTS/Well").IsPlaying());
    well.Interact(player());  // A second use, as a scene could still call it: nothing.
    // The line is due when the clip ends, so the wait comes from the clip's own length and still
    // fits if the sound is exchanged. The extra second leaves room for a second line, which the
    // two uses above must not produce.
    Seconds(well.clip->Length() + 1);
    const auto shown = Dialogs(from);
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0]["text"],
              "The lid has moved. Something clicked open in the chest by the well.");
    EXPECT_EQ(shown[0]["seconds"], 12.0);
    EXPECT_NEAR(shown[0]["t"].get<double>() - used, well.clip->Length(), 1.5 * kFrame);
}

TEST_F(EpisodeTwo, TheLineByTheWellIsTheFirstComersAndOnlyThePlayerHearsIt) {
    struct Case {
        const char* who;
        bool said;
    };
    // The first comer destroys the volume, so each case starts from a new load. The crate uses it
    // up without a word, and the player who comes to the same spot afterwards finds nothing. The
    // log size is taken before both moves, so the 0 expected for the crate covers them together.
    for (const Case& c : {Case{"/Player", true}, Case{"/Crate", false}}) {
        SCOPED_TRACE(c.who);
        Fresh();
        Object("/Story/Well exit").SetActive(true);
        Frames(2);
        const std::size_t from = world().events().Size();
        Place(Object(c.who), {-20.5f, 0.3f, -148});
        EXPECT_EQ(world().FindPath("/Story/Well exit"), nullptr) << "gone with the first comer";
        if (!c.said) Place(player(), {-20.5f, 0.1f, -148});
        const auto shown = Dialogs(from);
        ASSERT_EQ(shown.size(), c.said ? 1u : 0u);
        if (c.said) {
            EXPECT_EQ(shown[0]["text"], "The well is sealed. I will have to come back to it.");
            EXPECT_EQ(shown[0]["seconds"], 7.0);
        }
    }
}

TEST_F(EpisodeTwo, TheCarsEasterEggIsLoggedWithThePlayTimeAndEndsTheRunThoughSheNeverTouched) {
    struct Case {
        bool started;
        double played;
        const char* logged;
    };
    // With the stopwatch not started the logged time is zero. In the other case 65.2 s make one
    // minute and 5 s, with the fraction dropped; the extra 0.2 s keeps rounding and the few frames
    // of Place from tipping the reading to 64 or 66.
    for (const Case& c : {Case{false, 0, "00:00:00"}, Case{true, 65.2, "00:01:05"}}) {
        SCOPED_TRACE(c.logged);
        Fresh();
        if (c.started) Object("/Stopwatch").GetComponent<ElapsedTime>()->StartTime();
        Seconds(c.played);
        const std::size_t from = world().events().Size();
        Place(player(), {16.6f, 0.05f, -196});
        const auto egg = Analytics("easter_egg", from);
        ASSERT_EQ(egg.size(), 1u);
        EXPECT_EQ(egg[0]["param"], "Vorgatha");
        EXPECT_EQ(egg[0]["value"], c.logged);
        EXPECT_TRUE(Object("/GAMEOBJECTS/Car easter egg/Trap").activeSelf())
            << "the way back shuts";
        const auto shown = Dialogs(from);
        ASSERT_EQ(shown.size(), 1u);
        EXPECT_EQ(shown[0]["text"], "She was waiting by the car. Nobody leaves this place.");
        EXPECT_EQ(shown[0]["seconds"], 7.0);
        // The line's own log time is the zero for the 7 s and 10 s below, so the frames Place has
        // already run do not matter.
        const double entered = shown[0]["t"].get<double>();
        Place(player(), {16.6f, 0.05f, -194});
        Place(player(), {16.6f, 0.05f, -196});  // Back in: nothing more.
        engine::GameObject& her = Object("/GAMEOBJECTS/Car easter egg/Vorgatha");
        while (her.activeSelf() && now() - entered < 8) Frames(1);
        EXPECT_NEAR(now() - entered, 7.0, 2 * kFrame) << "she vanishes as her line ends";
        EXPECT_TRUE(sound("/GAMEOBJECTS/Car easter egg").IsPlaying());
        EXPECT_FALSE(sound("/Background").IsPlaying());
        // She vanishes at 7 s and the run is lost at 10 s. This check, made in between, keeps the
        // two from falling together.
        EXPECT_TRUE(Analytics("level_end", from).empty()) << "not lost yet";
        while (Analytics("level_end", from).empty() && now() - entered < 12) Frames(1);
        EXPECT_NEAR(now() - entered, 10.0, 2 * kFrame);
        const auto lost = Analytics("level_end", from);
        ASSERT_EQ(lost.size(), 1u) << "the same loss as her touch";
        EXPECT_EQ(Analytics("easter_egg", from).size(), 1u);
        Seconds(8);
        EXPECT_TRUE(Object("/Game over/Screen").activeSelf());
        EXPECT_EQ(world().time().timeScale, 0.0);
    }
}

TEST_F(EpisodeTwo, TheFinaleFromTheLastDoorToTheEndCanvasButtons) {
    TheEnd& end = *Object(kEnd).GetComponent<TheEnd>();
    EXPECT_FALSE(end.CanInteract(player())) << "no prompt before the last key";
    Object("/Stopwatch").GetComponent<ElapsedTime>()->StartTime();
    // The 0.1 s keeps the reading clear of the second's edge, and the few frames that follow
    // cannot reach 4, so the log shows 00:00:03.
    Seconds(3.1);
    end.SetEnabled(true);  // As the last key does.
    Frames(2);
    ASSERT_TRUE(end.CanInteract(player()));
    const std::size_t from = world().events().Size();
    end.Interact(player());
    end.Interact(player());  // A second press: nothing.
    // No frame runs between the two presses, so the first must take effect at once, without
    // waiting for an update. If both counted there would be two entries here.
    const auto done = Analytics("level_end", from);
    ASSERT_EQ(done.size(), 1u);
    EXPECT_EQ(done[0]["param"], "Episode_2");
    EXPECT_EQ(done[0]["value"], "Episode_Complete_(00:00:03)");
    EXPECT_FALSE(end.CanInteract(player()));
    EXPECT_FALSE(
        Object("/GAMEOBJECTS/Doors/Back room door/Hinge").GetComponent<Door02>()->enabled())
        << "the way back is shut for good";
    EXPECT_TRUE(Object(kEnd).GetComponent<engine::Animator>()->GetBool("Open"));
    for (const char* hidden : {"/Pause menu/Pause button", "/HUD/Crosshair",
                               "/GAMEOBJECTS/Doors/Pantry door/Hinge/Lock"})
        EXPECT_FALSE(Object(hidden).activeSelf()) << hidden;
    Seconds(4);
    EXPECT_TRUE(end.da);
    EXPECT_TRUE(Object("/GAMEOBJECTS/Finale/Smoke").activeSelf());
    EXPECT_FALSE(walker().gameplayInputEnabled());
    EXPECT_FALSE(Object("/Touch controls").activeSelf());

    // The smoke drifts to its last point, with the camera on it, and she shows where it stopped.
    auto& smoke = *Object("/GAMEOBJECTS/Finale/Smoke").GetComponent<SmokePos>();
    engine::GameObject& her = Object("/GAMEOBJECTS/Finale/Vorgatha");
    engine::Transform& camera = Object("/Player/Main Camera").transform();
    // The smoke slows as it nears a point, so its arrival has no simple time and the loop gets
    // 3600 frames. A dot product above 0.999 means the smoke is within about 2.6 degrees of
    // straight ahead. The loop ends on the frame she appears, and the 2.5 s further down are
    // counted from there.
    for (int i = 0; i < 60 * 60 && !her.activeSelf(); ++i) {
        Frames(1);
        const glm::vec3 to = glm::normalize(
            Object("/GAMEOBJECTS/Finale/Smoke").transform().position() - camera.position());
        ASSERT_GT(glm::dot(camera.forward(), to), 0.999f) << "the camera follows the smoke";
    }
    ASSERT_TRUE(her.activeSelf());
    EXPECT_EQ(smoke.a, 4);
    EXPECT_FALSE(
        Object("/GAMEOBJECTS/Finale/Smoke").GetComponent<engine::ParticleSystem>()->IsPlaying());
    EXPECT_TRUE(her.GetComponent<engine::Animator>()->GetBool("Golova"));

    // Two and a half seconds later she is fastened to the camera and lunges.
    Seconds(2.5);
    // Her path changes once she hangs under the camera, which is why the dress is looked up there.
    // The reference taken earlier still holds, since the same object has been moved to a new
    // parent.
    EXPECT_EQ(her.parent(), &Object("/Player/Main Camera"));
    EXPECT_GT(Turn(her.transform().localRotation(), {0, 180, 0}), 0.9999f);
    EXPECT_EQ(Object("/Player/Main Camera/Vorgatha/Body/Dress").layer(), 9);
    EXPECT_FALSE(Object("/Player/Main Camera/WeaponCamera").activeSelf());
    Seconds(0.4);
    // Local, as she now moves with the camera. After 0.4 s she must be at the end point itself,
    // within 0.0001, and no longer on the way to it.
    const glm::vec3 lunged = her.transform().localPosition();
    EXPECT_NEAR(glm::distance(lunged, glm::vec3(0, -1.26f, 0.7f)), 0.0f, 1e-4f);

    // The end canvas: fifty alpha steps, then the three lines at 3, 1.5 and 1.5 s, then buttons.
    const double lunge = now() - 0.4;
    std::vector<float> alphas;
    auto& group = *Object("/End canvas").GetComponent<engine::CanvasGroup>();
    while (!Object("/End canvas").activeSelf() && now() - lunge < 5) Frames(1);
    EXPECT_NEAR(now() - lunge, 1.5 + 1.7, 2 * kFrame);
    engine::Text& text = *Object("/End canvas/Text").GetComponent<engine::Text>();
    // The text is still empty while the canvas fades in, so its first words end the recording.
    // Alpha rises by 0.02 at a time, and fifty such additions in float come to 0.9999996 and not
    // to 1, which is the last value expected below.
    while (text.text.empty() && alphas.size() < 100) {
        if (alphas.empty() || group.alpha != alphas.back()) alphas.push_back(group.alpha);
        Frames(1);
    }
    ASSERT_EQ(alphas.size(), 51u) << "0, then fifty steps";
    EXPECT_EQ(alphas.front(), 0.0f);
    EXPECT_FLOAT_EQ(alphas[1], 0.02f);
    EXPECT_FLOAT_EQ(alphas.back(), 0.9999996f);
    EXPECT_LT(alphas.back(), 1.0f) << "the loop ends before setting 1.02";
    struct Line {
        std::string text;
        double lasts;
    };
    // The lines follow one another without a gap: the frame that ends one starts the next, so a
    // delay shows in a line's own duration. The first two end when the text changes, the last when
    // the text object is switched off, and the loop watches for both.
    for (const Line& line : {Line{"To be continued...", 3.0}, Line{"Thank you for playing", 1.5},
                             Line{TheEnd::kStudio, 1.5}}) {
        SCOPED_TRACE(line.text);
        EXPECT_EQ(text.text, line.text);
        EXPECT_FALSE(Object("/End canvas/Main menu").activeSelf());
        const double shown = now();
        while (text.text == line.text && Object("/End canvas/Text").activeSelf() &&
               now() - shown < 5)
            Frames(1);
        EXPECT_NEAR(now() - shown, line.lasts, 2 * kFrame);
    }
    EXPECT_FALSE(Object("/End canvas/Text").activeSelf());
    EXPECT_TRUE(Object("/End canvas/Main menu").activeSelf());
    EXPECT_TRUE(Object("/End canvas/Restart").activeSelf());
    EXPECT_FALSE(walker().gameplayInputEnabled()) << "never given back";
}

// The smoke's path rule: a point counts only when the smoke moves onto it from further than 0.5
// away, so an empty path or a point too near the last one stops the finale for good.
class SmokePath : public GameFixture {
  protected:
    // Loads a small scene with the given points as children of Path, named 0, 1 and so on, and
    // refers to them in that order. The smoke is given no position and starts at the origin.
    // TheEnd gets /Her both as its canvas and as vorgatha, so her being active is the sign that
    // the path was finished. One frame has already run on return.
    void Run(const std::vector<glm::vec3>& points) {
        // Both must start as arrays. A default json value is null, and with no points it would
        // stay null in the scene instead of becoming an empty list.
        nlohmann::json path = nlohmann::json::array(), refs = nlohmann::json::array();
        for (std::size_t i = 0; i < points.size(); ++i) {
            path.push_back({{"name", std::to_string(i)},
                            {"position", {points[i].x, points[i].y, points[i].z}}});
            refs.push_back("/Path/" + std::to_string(i));
        }
        // Brace depth matters: nlohmann::json turns a list made up only of string-and-value pairs
        // into an object, and other lists into arrays. The extra braces around a lone component
        // are what make it a list of one.
        const nlohmann::json scene = {
            {"objects",
             {{{"name", "Path"}, {"children", path}},
              {{"name", "Her"}, {"active", false}},
              {{"name", "Player"}, {"tag", "Player"}},
              {{"name", "Smoke"},
               {"components",
                {{{"type", "ParticleSystem"}},
                 {{"type", "SmokePos"}, {"pos", refs}, {"theEnd", "/End"}}}}},
              {{"name", "End"},
               {"components",
                {{{"type", "TheEnd"},
                  {"canvasTheEnd", "/Her"},
                  {"smoke", "/Smoke"},
                  {"vorgatha", "/Her"}}}}}}}};
        // A new name for each load, so that the cases of one test do not share a scene file.
        const std::string name = "smoke" + std::to_string(++loaded_);
        WriteScene(name, scene.dump());
        Load(name);
        Frames(1);
    }
    SmokePos& smoke() { return *Object("/Smoke").GetComponent<SmokePos>(); }
    glm::vec3 at() { return Object("/Smoke").transform().position(); }
    int loaded_ = 0;
};

// The step is a share of what is left, 0.5 times the frame time, so the smoke slows down and comes
// near without arriving. The way left shrinks about as e^(-t/2): from 2 m to 0.5 m takes 2 * ln 4,
// about 2.8 s. That is why a point has to count by distance.
TEST_F(SmokePath, EachFrameTheSmokeCoversHalfAFrameTimeOfTheRemainingWay) {
    Run({{10, 0, 0}});
    // Measured and not taken as 10, because Run has already let the smoke move for a frame.
    const float before = glm::distance(at(), glm::vec3(10, 0, 0));
    Frames(1);
    EXPECT_NEAR(glm::distance(at(), glm::vec3(10, 0, 0)), before * (1.0f - 0.5f * kFrame), 1e-4f);
    EXPECT_EQ(at().y, 0.0f);
}

TEST_F(SmokePath, ThePointsCountOnlyFromFurtherThanHalfAMetre) {
    struct Case {
        const char* name;
        std::vector<glm::vec3> points;
        int reached;
        bool sheShows;
    };
    // In the fourth case the smoke passes (2, 0, 0) on coming within 0.5 of it, near (1.5, 0, 0).
    // The next point is then only 0.2 away, so it cannot be reached from further off and the path
    // stops at 1. A first point exactly 0.5 from the start is too near as well, while 0.51 is
    // enough.
    const Case cases[] = {
        {"a path of three", {{2, 0, 0}, {2, 0, 2}, {0, 0, 2}}, 3, true},
        {"no points", {}, 0, false},
        {"the first within reach of the start", {{0.5f, 0, 0}, {3, 0, 0}}, 0, false},
        {"the second within reach where the first is passed",
         {{2, 0, 0}, {1.5f, 0, 0.2f}, {5, 0, 0}},
         1,
         false},
        {"just beyond reach", {{0.51f, 0, 0}}, 1, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Run(c.points);
        // Ample for the path of three: its legs are about 2 m long and take under 3 s each. The
        // paths that stop get the same time, to show that they do not go on later.
        Seconds(40);
        EXPECT_EQ(smoke().a, c.reached);
        EXPECT_EQ(Object("/Her").activeSelf(), c.sheShows);
        if (c.reached < static_cast<int>(c.points.size())) {
            // The resting place is judged from the last point passed, or from the origin if there
            // was none: 0 gives (0, 0, 0), 1 gives points[0].
            const glm::vec3 stop = c.reached == 0 ? glm::vec3(0) : c.points[c.reached - 1];
            EXPECT_LE(glm::distance(at(), stop), 0.5f) << "it stays where it stopped";
        }
    }
}

}  // namespace
}  // namespace game::test
