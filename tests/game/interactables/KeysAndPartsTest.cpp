/*
 * Plays out the item hunt and the random placing of items in scenes whose JSON is put together in
 * code. In the first half a test uses a part or a key, then steps world time past each stage of
 * what follows and checks the counter, the dialogs, the door and whether the used object is still
 * there. The part count and the kitchen flag are static and not tied to one scene, so tests reset
 * them or load a scene anew. The second half builds scenes with varying numbers of parts and spawn
 * points and reads back from the positions which part went where.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include <fmt/format.h>

#include "EpisodeParts.h"
#include "GameFixture.h"
#include "engine/audio/AudioSource.h"
#include "engine/render/Light.h"
#include "engine/render/Renderer.h"
#include "engine/ui/Text.h"
#include "game/ambience/rainAI.h"
#include "game/core/Platform.h"
#include "game/interactables/Doors.h"
#include "game/interactables/IntPart.h"
#include "game/interactables/KeyEnd.h"
#include "game/interactables/KeyPickup.h"
#include "game/interactables/PickupParts.h"
#include "game/interactables/gen.h"

namespace game::test {
namespace {

// The player with the parts counter, a locked door with its key and the crying behind it,
// fourteen parts in a row, the last key with the finale it switches on, and the counter's label.
std::string KeysScene() {
    std::string parts;
    // The parts stand in a row at z = 6, from x = -6 for part 1 to x = 7 for part 14. Each entry
    // starts with a comma because the list is appended after the last key.
    for (int i = 1; i <= 14; ++i)
        parts += fmt::format(R"(,{{"prefab": "part", "name": "Part {}", "position": [{}, 0, 6]}})",
                             i, i - 7);
    return std::string(R"({"objects": [)") + kFloorAndHud + R"(,
    {"prefab": "player", "name": "Player", "position": [0, 0.05, 0], "components": [
      {"type": "IntPart", "textPart": "/Counter/Text", "GO": ["/Reward 1", "/Reward 2"]}]},
    {"name": "Counter", "components": [{"type": "Canvas"}, {"type": "RectTransform"}], "children": [
      {"name": "Text", "components": [{"type": "RectTransform", "sizeDelta": [800, 60]}, {"type": "Text"}]}]},
    {"name": "Reward 1", "active": false},
    {"name": "Reward 2", "active": false},
    {"prefab": "door", "name": "Locked door", "position": [0, 0, 3], "set": {".": {"Doors": {"locked": true}}}},
    {"name": "Crying", "active": false, "components": [{"type": "AudioSource", "clip": "crying_loop"}]},
    {"prefab": "key", "name": "Key", "position": [0, 0.8, 1.2],
     "set": {"Key": {"KeyPickup": {"doorScript": "/Locked door", "cryGO": "/Crying"}}}},
    {"name": "Finale", "components": [{"type": "Light", "enabled": false}]},
    {"name": "Last key sound", "components": [{"type": "AudioSource", "playOnAwake": false}]},
    {"name": "Last key", "components": [
      {"type": "KeyEnd", "enabled": false, "itemName": "key", "end": "/Finale:Light",
       "keySound": "key_pickup", "aus": "/Last key sound"}]})" +
           parts + "]}";
}

class KeysAndParts : public GameFixture {
  protected:
    void SetUp() override {
        GameFixture::SetUp();
        UseContentPrefabs(kEpisodePrefabs);
        WriteScene("keys", KeysScene());
        // The language is chosen before the scene loads, since the counter writes its text on the
        // first frame and the tests compare it with English words.
        Start("English");
        Load("keys");
        Frames(2);
    }
    void TearDown() override {
        rainAI::inKitchen = false;
        GameFixture::TearDown();
    }
    engine::GameObject& player() { return Object("/Player"); }
    // The prefab's root and the child that holds the pickup are both named `Key`, hence the
    // doubled path.
    KeyPickup& key() { return *Object("/Key/Key").GetComponent<KeyPickup>(); }
    Doors& door() { return *Object("/Locked door").GetComponent<Doors>(); }
    PickupParts& Part(int n) {
        return *Object(fmt::format("/Part {}", n)).GetComponent<PickupParts>();
    }
    // A reference to the label's own text, so it has to be asked for again after a new `Load`.
    const std::string& counter() {
        return Object("/Counter/Text").GetComponent<engine::Text>()->text;
    }
    std::vector<nlohmann::ordered_json> Dialogs(std::size_t from = 0) {
        std::vector<nlohmann::ordered_json> shown;
        for (auto& line : world().events().Find("dialog", from))
            if (!line.contains("hidden")) shown.push_back(line);
        return shown;
    }
};

TEST_F(KeysAndParts, TheCounterCountsAgainstAFixedThirteenAndClosesTheHuntOnlyAtThirteen) {
    EXPECT_EQ(counter(), "Fragments found: 0 of 13") << "shown on the first frame";
    EXPECT_EQ(IntPart::partCol, 0);
    // There is one part more than the hunt needs, so the loop also covers a pickup after the goal
    // is reached.
    for (int n = 1; n <= 14; ++n) {
        SCOPED_TRACE(n);
        const std::size_t from = world().events().Size();
        Part(n).Interact(player());
        EXPECT_EQ(IntPart::partCol, n) << "counted at once";
        EXPECT_EQ(counter(), fmt::format("Fragments found: {} of 13", n));
        const auto shown = Dialogs(from);
        EXPECT_EQ(shown.size(), n == 13 ? 1u : 0u) << "the closing words come once, at 13";
        // Reward 1 is switched off by hand at 13, so the checks below no longer fit part 14. The
        // check after the loop covers that part: a reward found active there would have been
        // switched on a second time.
        if (n > 13) continue;
        EXPECT_EQ(Object("/Reward 1").activeSelf(), n == 13);
        EXPECT_EQ(Object("/Reward 2").activeSelf(), n == 13);
        if (n == 13) {
            EXPECT_EQ(shown[0]["seconds"], 10.0);
            Object("/Reward 1").SetActive(false);
        }
    }
    EXPECT_FALSE(Object("/Reward 1").activeSelf()) << "the 14th part switches nothing on again";
}

TEST_F(KeysAndParts, TheClosingWordsFollowTheLastRainRoomThePlayerStoodIn) {
    struct Case {
        bool inKitchen;
        const char* term;
    };
    for (const Case c : {Case{true, "endep11"}, Case{false, "endep12"}}) {
        SCOPED_TRACE(c.term);
        Load("keys");
        Frames(1);
        rainAI::inKitchen = c.inKitchen;
        // One short of the goal, so a single pickup makes 13 and brings the closing words without
        // collecting the rest. It is set after the load, because a newly started scene counts from
        // 0.
        IntPart::partCol = 12;
        const std::size_t from = world().events().Size();
        Part(1).Interact(player());
        const auto shown = Dialogs(from);
        ASSERT_EQ(shown.size(), 1u);
        EXPECT_EQ(shown[0]["text"], Tr(world(), c.term));
    }
}

TEST_F(KeysAndParts, TheKeyUnlocksItsDoorAtOnceSoItOpensBeforeTheCryingIsExplained) {
    const double jingle = key().keySound->Length();
    const std::size_t from = world().events().Size();
    auto& keyRenderer = *Object("/Key/Key").GetComponent<engine::Renderer>();
    key().Interact(player());
    EXPECT_FALSE(door().locked);
    // The renderer is switched off but the object stays, because its sound is still playing and
    // the steps that follow have yet to run.
    EXPECT_FALSE(keyRenderer.enabled()) << "no longer drawn";
    EXPECT_TRUE(Object("/Key/Key").GetComponent<engine::AudioSource>()->IsPlaying());
    EXPECT_FALSE(key().CanInteract(player()));
    door().Interact(player());
    EXPECT_TRUE(door().open) << "the door opens on the next use";

    // The two waits add up to 0.9 s and then 1.1 s after the key was taken, which puts the start
    // of the crying at one second, give or take 0.1 s.
    Seconds(0.9);
    EXPECT_FALSE(Object("/Crying").activeSelf());
    Seconds(0.2);
    EXPECT_TRUE(Object("/Crying").activeSelf()) << "a second after the key is taken";
    EXPECT_TRUE(Dialogs(from).empty());
    key().Interact(player());
    // Brings the total to `jingle` + 2.9 s, with no dialog yet. The next 0.3 s takes it to
    // `jingle` + 3.2 s, so the words must appear about three seconds plus the length of the key's
    // sound after the key is taken.
    Seconds(jingle + 1.8);
    EXPECT_TRUE(Dialogs(from).empty());
    Seconds(0.3);
    const auto shown = Dialogs(from);
    ASSERT_EQ(shown.size(), 1u) << "a second use of the key did nothing";
    EXPECT_EQ(shown[0]["text"], "Someone is crying... It is coming from behind the locked door.");
    EXPECT_EQ(shown[0]["seconds"], 10.0);
    EXPECT_EQ(world().FindPath("/Key"), nullptr) << "the key's parent leaves with the text";
}

TEST_F(KeysAndParts, APartHidesAtOnceAndLeavesWhenItsSoundHasPlayed) {
    auto& taken = Part(3);
    const double sound = taken.partSound->Length();
    taken.Interact(player());
    // Comes before any frame has passed, while the part is still in the scene and can be called.
    // The part itself has to remember that it was taken, or the count would be 2.
    taken.Interact(player());
    EXPECT_EQ(IntPart::partCol, 1) << "a second use before it is gone counts nothing";
    EXPECT_FALSE(taken.CanInteract(player()));
    EXPECT_FALSE(Object("/Part 3").GetComponent<engine::Renderer>()->enabled());
    // The part must still exist 0.1 s before its sound ends and be gone 0.1 s after.
    Seconds(sound - 0.1);
    EXPECT_NE(world().FindPath("/Part 3"), nullptr);
    Seconds(0.2);
    EXPECT_EQ(world().FindPath("/Part 3"), nullptr);
}

TEST_F(KeysAndParts, TheKeyAndPartSequencesStandStillWhileTheGameIsPaused) {
    key().Interact(player());
    Part(1).Interact(player());
    world().SetTimeScale(0.0);
    // Far longer than the one-second wait for the crying, so a sequence that ran on real time
    // instead of game time would have finished by now.
    Seconds(30);
    EXPECT_FALSE(Object("/Crying").activeSelf());
    EXPECT_NE(world().FindPath("/Part 1"), nullptr);
    world().SetTimeScale(1.0);
    // The crying needs its full second again, so none of the 30 s was counted. The part's sound
    // also has time to end here, which lets the part leave.
    Seconds(1.1);
    EXPECT_TRUE(Object("/Crying").activeSelf());
    EXPECT_EQ(world().FindPath("/Part 1"), nullptr);
}

TEST_F(KeysAndParts, TheLastKeyIsOfferedOnlyOnceSwitchedOnAndSwitchesTheFinaleOn) {
    auto& last = *Object("/Last key").GetComponent<KeyEnd>();
    auto& finale = *Object("/Finale").GetComponent<engine::Light>();
    EXPECT_FALSE(last.CanInteract(player()));
    last.SetEnabled(true);
    // Gives the newly enabled key a frame to start before it is asked for its message, which reads
    // `Key` where the scene wrote `key`.
    Frames(1);
    EXPECT_TRUE(last.CanInteract(player()));
    EXPECT_EQ(last.AbilityMessage(), "Key");
    last.Interact(player());
    EXPECT_TRUE(finale.enabled());
    // Switched off by hand so that a second use which still worked would show by turning the light
    // on again.
    finale.SetEnabled(false);
    last.Interact(player());
    EXPECT_FALSE(finale.enabled()) << "a second use before the key is gone does nothing";
    // The used key stays until the frame has run. Its sound comes from a separate object, as a
    // source on the key itself would go with it.
    Frames(1);
    EXPECT_EQ(world().FindPath("/Last key"), nullptr);
    EXPECT_TRUE(Object("/Last key sound").GetComponent<engine::AudioSource>()->IsPlaying())
        << "the sound plays on elsewhere";
}

// --- Scattering -----------------------------------------------------------------------------

class Scatter : public GameFixture {
  protected:
    // `parts` parts at y = 5 and `points` spawn points on the ground, 2 m apart.
    void Build(int parts, int points) {
        std::string json =
            R"({"objects": [{"name": "Parts", "components": [{"type": "gen", "parts": [)";
        for (int i = 0; i < parts; ++i) json += fmt::format(R"({}"Part {}")", i ? "," : "", i);
        json += R"(], "spawnPoint": [)";
        for (int i = 0; i < points; ++i) json += fmt::format(R"({}"Point {}")", i ? "," : "", i);
        json += "]}], \"children\": [";
        // Parts are joined with commas between them, but every point below begins with one, so the
        // JSON is valid only when there is at least one part.
        for (int i = 0; i < parts; ++i)
            json += fmt::format(R"({}{{"name": "Part {}", "position": [{}, 5, 0]}})", i ? "," : "",
                                i, 100 + i);
        for (int i = 0; i < points; ++i)
            json += fmt::format(
                R"(,{{"name": "Point {}", "position": [{}, 0, 0], "rotation": [0, 90, 0]}})", i,
                2 * i);
        WriteScene("scatter", json + "]}]}");
    }
    // The index of the point each part went to, -1 for a part left where it was.
    std::vector<int> Layout(int parts) {
        std::vector<int> layout;
        for (int i = 0; i < parts; ++i) {
            const glm::vec3 p = Object(fmt::format("/Parts/Part {}", i)).transform().position();
            // Height tells the two apart: spawn points lie at y = 0 and parts begin at y = 5.
            // Point i is at x = 2i, so a part found at x = 6 took point 3.
            layout.push_back(p.y == 0.0f ? static_cast<int>(p.x / 2) : -1);
        }
        return layout;
    }
};

TEST_F(Scatter, EachPartTakesAFreePointUntilThePointsRunOut) {
    struct Case {
        int parts, points;
    };
    // More parts than points, as many, and fewer. In the first case parts 0 and 1 are placed and
    // part 2 stays at x = 102.
    for (const Case c : {Case{3, 2}, Case{4, 4}, Case{3, 6}}) {
        SCOPED_TRACE(fmt::format("{} parts, {} points", c.parts, c.points));
        Build(c.parts, c.points);
        Load("scatter");
        Frames(1);
        const std::vector<int> layout = Layout(c.parts);
        const int placed = std::min(c.parts, c.points);
        std::set<int> used;
        for (int i = 0; i < c.parts; ++i) {
            if (i < placed) {
                EXPECT_GE(layout[i], 0) << "part " << i << " placed, in list order";
                used.insert(layout[i]);
            } else {
                EXPECT_EQ(layout[i], -1) << "part " << i << " keeps its place";
                EXPECT_EQ(Object(fmt::format("/Parts/Part {}", i)).transform().position().x,
                          100.0f + i);
            }
        }
        // A set holds each index once, so two parts on the same point would leave it smaller than
        // the number placed.
        EXPECT_EQ(used.size(), static_cast<std::size_t>(placed)) << "no point is used twice";
        EXPECT_EQ(Object("/Parts/Part 0").transform().localEulerAngles().y, 0.0f)
            << "the point's rotation is not taken";
        // Points are taken out of the component's own list as they are drawn. With 3 parts and 6
        // points, 3 must remain, none of them in use.
        const auto& left = Object("/Parts").GetComponent<gen>()->spawnPoint;
        ASSERT_EQ(left.size(), static_cast<std::size_t>(c.points - placed));
        for (const auto& point : left)
            EXPECT_FALSE(used.contains(static_cast<int>(point->transform().position().x / 2)))
                << "only the points not drawn are left over";
    }
}

TEST_F(Scatter, TheLayoutIsDrawnAnewEveryTimeTheSceneStarts) {
    // Eight parts on eight points can be laid out in 40,320 ways, so with an even draw two loads
    // would hardly ever match by chance.
    Build(8, 8);
    Load("scatter");
    Frames(1);
    const std::vector<int> first = Layout(8);
    Load("scatter");
    Frames(1);
    EXPECT_NE(Layout(8), first);
}

}  // namespace
}  // namespace game::test
