// Clip and controller definitions as a scene writes them, and how tracks sample.

#include <gtest/gtest.h>

#include "engine/anim/AnimationClip.h"
#include "engine/anim/AnimatorController.h"

namespace engine::test {
namespace {

// Definitions are given as JSON text, parsed here and handed straight to the FromJson readers,
// with no world, scene file or asset library involved. Good definitions are checked field by
// field, and bad ones by the message left in the error string. Tracks are also built in code and
// sampled at chosen times. Text that is not valid JSON makes the parser throw, so it fails the
// test before a reader sees it.
nlohmann::json Parse(const char* text) {
    return nlohmann::json::parse(text);
}

// The events are out of time order on purpose, and their arguments cover the three forms: none, a
// text and a number. The second track leaves out its path and interpolation, and its first key
// gives one number for the whole scale.
constexpr const char* kDoorOpen = R"({
  "length": 1.2, "wrap": "clamp",
  "tracks": [
    {"path": "Leaf", "property": "rotation", "interpolation": "smooth", "keys": [[0, [0, 0, 0]], [1.2, [0, 90, 0]]]},
    {"property": "scale", "keys": [[0, 1], [0.6, [1, 2, 1]]]}
  ],
  "events": [{"time": 1.2, "operation": "Latch"}, {"time": 0, "operation": "PlaySound", "argument": "door_creak"},
             {"time": 0.5, "operation": "SetLevel", "argument": 0.25}]
})";

TEST(AnimationClipDefinition, ReadsTracksAndSortsEventsByTime) {
    std::string error;
    auto clip = AnimationClip::FromJson(Parse(kDoorOpen), error);
    // Fatal, because the lines below go through the pointer; the reader's message is printed to
    // show why there is none.
    ASSERT_TRUE(clip) << error;
    EXPECT_FLOAT_EQ(clip->length, 1.2f);
    EXPECT_EQ(clip->wrap, WrapMode::Clamp);
    ASSERT_EQ(clip->tracks.size(), 2u);
    EXPECT_EQ(clip->tracks[0].path(), "Leaf");
    EXPECT_EQ(clip->tracks[1].path(), "");
    // A bare 1 as a scale key stands for all three axes. A position key written that way is
    // refused, as a case in the next test shows.
    EXPECT_EQ(clip->tracks[1].SampleVector(0.0f), glm::vec3(1.0f));
    ASSERT_EQ(clip->events.size(), 3u);
    // Written as 1.2, 0 and 0.5 s, the events come out as PlaySound, SetLevel and Latch.
    EXPECT_EQ(clip->events[0].operation, "PlaySound");
    EXPECT_EQ(std::get<std::string>(clip->events[0].argument), "door_creak");
    // Numbers are kept as double, and 0.25 has an exact binary form, so plain equality holds.
    EXPECT_EQ(std::get<double>(clip->events[1].argument), 0.25);
    EXPECT_EQ(clip->events[2].operation, "Latch");
    EXPECT_TRUE(std::holds_alternative<std::monostate>(clip->events[2].argument));
}

TEST(AnimationClipDefinition, ProblemsNameTheFieldAndWhatToWrite) {
    struct Case {
        const char* definition;
        const char* message;
    };
    // Each definition has one fault, and the message starts with the path to it, counting list
    // entries from 0. Key times must strictly increase, so a repeated 0.5 s is already an error.
    // The last two values fit the double the parser produces but exceed the largest float, about
    // 3.4e38, so they have to be caught before they are narrowed.
    const Case cases[] = {
        {R"({"tracks": []})", "length: missing; give the clip's length in seconds"},
        {R"({"length": 0})", "length: give the clip's length in seconds, more than 0"},
        {R"({"length": 1, "wrap": "pingpong"})", "wrap: expected one of once, loop, clamp"},
        {R"({"length": 1, "speed": 2})",
         "speed: unknown key; a clip takes length, wrap, tracks, events"},
        {R"({"length": 1, "tracks": [{"property": "colour", "keys": [[0, [0, 0, 0]]]}]})",
         "tracks[0].property: expected one of position, rotation, scale"},
        {R"({"length": 1, "tracks": [{"property": "position", "keys": []}]})",
         "tracks[0].keys: a track needs at least one key"},
        {R"({"length": 1, "tracks": [{"property": "position", "keys": [[0.5, [0, 0, 0]], [0.5, [1, 0, 0]]]}]})",
         "tracks[0].keys[1]: key times must increase; 0.5 s comes after 0.5 s"},
        {R"({"length": 1, "tracks": [{"property": "position", "keys": [[2, [0, 0, 0]]]}]})",
         "tracks[0].keys[0]: 2 s is outside the clip"},
        {R"({"length": 1, "tracks": [{"property": "position", "keys": [[0, 1]]}]})",
         "tracks[0].keys[0]: expected [x, y, z], got a whole number"},
        {R"({"length": 1, "tracks": [{"property": "scale", "interpolation": "cubic", "keys": [[0, 1]]}]})",
         "tracks[0].interpolation: expected one of linear, smooth"},
        {R"({"length": 1, "events": [{"time": 0.2}]})", "events[0].operation: missing"},
        {R"({"length": 1, "events": [{"time": 0.2, "operation": "Knock", "argument": true}]})",
         "events[0].argument: expected a number, a text or the name of an asset"},
        {R"({"length": 1, "events": [{"time": -0.1, "operation": "Knock"}]})",
         "events[0].time: -0.1 s is outside"},
        // Numbers a float cannot hold were turned into one, which is undefined.
        {R"({"length": 1e39})", "length: expected a number from -3.4e38 to 3.4e38, got 1e+39"},
        {R"({"length": 1, "tracks": [{"property": "position", "keys": [[0, [0, -1e39, 0]]]}]})",
         "tracks[0].keys[0]: expected a number from -3.4e38 to 3.4e38, got -1e+39"},
    };
    for (const Case& c : cases) {
        // A fresh string each round, so a message from the case before cannot satisfy the search.
        std::string error;
        EXPECT_FALSE(AnimationClip::FromJson(Parse(c.definition), error)) << c.definition;
        EXPECT_NE(error.find(c.message), std::string::npos)
            << c.definition << "\n  gave: " << error;
    }
}

TEST(AnimationTrack, LinearSmoothAndRotationSampling) {
    AnimationTrack linear("", AnimatedProperty::LocalPosition);
    linear.AddKey(0.0f, {0, 0, 0});
    linear.AddKey(1.0f, {2, 0, 0});
    linear.AddKey(3.0f, {2, 4, 0});
    // Outside its keys a track holds the nearest one: the first key's value here, the last key's
    // at 9 s.
    EXPECT_EQ(linear.SampleVector(-1.0f), glm::vec3(0, 0, 0));
    EXPECT_EQ(linear.SampleVector(0.5f), glm::vec3(1, 0, 0));
    // 2 s is half-way between the keys at 1 s and 3 s, so y is half of 4. The weight comes from
    // the gap between the two keys, not from the track's whole length.
    EXPECT_EQ(linear.SampleVector(2.0f), glm::vec3(2, 2, 0));
    EXPECT_EQ(linear.SampleVector(9.0f), glm::vec3(2, 4, 0));

    // Smooth eases out of each key: slower than linear near a key, the same half-way.
    AnimationTrack smooth("", AnimatedProperty::LocalPosition, Interpolation::Smooth);
    smooth.AddKey(0.0f, {0, 0, 0});
    smooth.AddKey(1.0f, {1, 0, 0});
    EXPECT_FLOAT_EQ(smooth.SampleVector(0.5f).x, 0.5f);
    // The easing is 3t² - 2t³: at 0.25 that is 0.1875 - 0.03125 = 0.15625, where linear would give
    // 0.25.
    EXPECT_FLOAT_EQ(smooth.SampleVector(0.25f).x, 0.15625f);

    // Rotations go the short way round, about the axis the keys share.
    AnimationTrack turn("", AnimatedProperty::LocalRotation);
    turn.AddKey(0.0f, {0, 350, 0});
    turn.AddKey(1.0f, {0, 30, 0});
    // From 350 to 30 degrees the short way is 40 degrees through 0, so half-way is 350 + 20 = 370,
    // which is 10. Averaging the angles themselves would give 190, facing the other way.
    const glm::vec3 half = EulerFromQuat(turn.SampleRotation(0.5f));
    EXPECT_NEAR(half.x, 0.0f, 1e-3f);
    EXPECT_NEAR(half.y, 10.0f, 1e-3f);
    EXPECT_NEAR(half.z, 0.0f, 1e-3f);
}

// Fields are left out as well as given: Shut has no clip, Closing has no loop, and the second
// transition has no fade. This lets the test tell an absent value from one that was written.
constexpr const char* kGate = R"({
  "parameters": {"Open": false, "Locked": true},
  "entry": "Shut",
  "states": {"Shut": {}, "Opening": {"clip": "GateOpen", "speed": 0.5, "loop": false}, "Closing": {"clip": "GateClose"}},
  "transitions": [
    {"from": "Shut", "to": "Opening", "conditions": {"Open": true, "Locked": false}, "fade": 0.25},
    {"from": "any", "to": "Closing", "conditions": {"Open": false}, "afterClipEnds": true}
  ]
})";

TEST(AnimatorControllerDefinition, ReadsStatesTransitionsAndParameters) {
    std::string error;
    auto c = AnimatorController::FromJson(Parse(kGate), error);
    ASSERT_TRUE(c) << error;
    ASSERT_EQ(c->parameters.size(), 2u);
    // Entries are looked up by name because nlohmann::json keeps object keys sorted: Locked comes
    // before Open here, whatever the order in the text. Transitions are a list and keep their
    // written order, so those can be indexed directly.
    EXPECT_TRUE(c->parameters[c->FindParameter("Locked")].defaultValue);
    EXPECT_EQ(c->states[c->entry].name, "Shut");
    const AnimatorState& opening = c->states[c->FindState("Opening")];
    EXPECT_EQ(opening.clipName, "GateOpen");
    EXPECT_FLOAT_EQ(opening.speed, 0.5f);
    EXPECT_EQ(opening.loop, std::optional<bool>(false));
    // An absent loop stays empty instead of turning into false, so it remains distinct from the
    // explicit false of Opening.
    EXPECT_EQ(c->states[c->FindState("Closing")].loop, std::nullopt);
    ASSERT_EQ(c->transitions.size(), 2u);
    EXPECT_EQ(c->transitions[0].from, c->FindState("Shut"));
    EXPECT_EQ(c->transitions[0].conditions.size(), 2u);
    EXPECT_FLOAT_EQ(c->transitions[0].fade, 0.25f);
    // "any" becomes a marker value and not the index of a state, so it must be compared with
    // kAnyState before it is used to index the states.
    EXPECT_EQ(c->transitions[1].from, AnimatorTransition::kAnyState);
    EXPECT_TRUE(c->transitions[1].afterClipEnds);
}

TEST(AnimatorControllerDefinition, ProblemsNameTheFieldAndWhatToWrite) {
    struct Case {
        const char* definition;
        const char* message;
    };
    // Names are checked against the definition itself: the entry and both ends of a transition
    // against the states, conditions against the parameters. "any" is refused as a state name
    // since a transition could not tell it from the wildcard. A speed or fade of 0 is within the
    // allowed range; only negative values are turned down.
    const Case cases[] = {
        {R"({"entry": "A"})", "states: missing"},
        {R"({"states": {"A": {}}})", "entry: missing; give the state to start in, one of A"},
        {R"({"states": {"A": {}}, "entry": "B"})", "entry: no state \"B\"; the states are A"},
        {R"({"states": {"A": {"clip": 3}}, "entry": "A"})", "states.A.clip: expected a text"},
        {R"({"states": {"A": {"speed": -1}}, "entry": "A"})", "states.A.speed: give 0 or more"},
        {R"({"states": {"any": {}}, "entry": "any"})",
         "states.any: \"any\" stands for every state"},
        {R"({"parameters": {"Open": 1}, "states": {"A": {}}, "entry": "A"})",
         "parameters.Open: expected true or false"},
        {R"({"states": {"A": {}, "B": {}}, "entry": "A", "transitions": [{"from": "A", "to": "C"}]})",
         "transitions[0].to: no state \"C\"; the states are A, B"},
        {R"({"states": {"A": {}}, "entry": "A", "transitions": [{"from": "A", "to": "A"}]})",
         "transitions[0]: a transition from a state to itself never fires"},
        {R"({"states": {"A": {}, "B": {}}, "entry": "A",
             "transitions": [{"from": "A", "to": "B", "conditions": {"Opne": true}}]})",
         "transitions[0].conditions.Opne: no such parameter; add it to \"parameters\""},
        {R"({"states": {"A": {}, "B": {}}, "entry": "A", "transitions": [{"to": "B"}]})",
         "transitions[0].from: missing; give a state, or \"any\" for every state"},
        {R"({"states": {"A": {}, "B": {}}, "entry": "A", "transitions": [{"from": "A", "to": "B", "fade": -1}]})",
         "transitions[0].fade: give the cross-fade in seconds, 0 or more"},
        {R"({"states": {"A": {}, "B": {}}, "entry": "A", "transitions": [{"from": "A", "to": "B", "exit": 1}]})",
         "transitions[0].exit: unknown key; a transition takes from, to, conditions, fade, "
         "afterClipEnds"},
    };
    for (const Case& c : cases) {
        std::string error;
        EXPECT_FALSE(AnimatorController::FromJson(Parse(c.definition), error)) << c.definition;
        // Searches for a part of the message, so the reader may add further advice after it
        // without breaking the case.
        EXPECT_NE(error.find(c.message), std::string::npos)
            << c.definition << "\n  gave: " << error;
    }
}

}  // namespace
}  // namespace engine::test
