/*
 * Loads scenes from JSON files through SceneManager and checks both what a good one builds in the
 * world and how a bad one is reported. The fixture registers the component types, makes an empty
 * content folder, and adds an AssetLibrary and then a SceneManager reading from that folder to the
 * world. Tests write files, ask for a load, and look at the world and the list of errors. The type
 * registry and gCreated are shared by the whole process, so the types are registered once and the
 * list is cleared before each test. Throughout, a load that fails must leave the world as it was.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <ostream>

#include "engine/core/Log.h"
#include "engine/core/TypeRegistry.h"
#include "engine/core/World.h"
#include "engine/scene/SceneManager.h"

namespace engine::test {
namespace {

// The smallest possible asset: its definition is a JSON text, which becomes the name.
struct Tone {
    std::string name;
};

enum class Mode { Open = 0, Close = 1, Both = 2 };

class Lamp : public Component {
  public:
    float intensity = 1.0f;
    Color color;
    std::vector<std::string>* journal = nullptr;
    // Not registered as a field, so it counts calls of Press() and nothing else.
    int pressed = 0;
    void Press() { ++pressed; }

  protected:
    // Defined further down, after the list it writes to.
    void OnCreate() override;
};

// Has a field for each kind of value the loader is tested on: references to an object, to a
// component and to a list of components, an asset, an enum, a flag, a whole number and a text.
class Switch : public Component {
  public:
    // The text in braces is the reference's label, not its value. It has to survive the load,
    // which the first test checks on the lamp.
    Ref<GameObject> target{"target"};
    Ref<Lamp> lamp{"lamp"};
    std::vector<Ref<Lamp>> lamps;
    AssetRef<Tone> tone{"tone"};
    Mode mode = Mode::Open;
    bool on = false;
    int count = 0;
    std::string label;
};

// Global because OnCreate() runs during the load, before a test can get hold of a lamp to give it
// a list. SetUp() clears it.
std::vector<std::string> gCreated;
void Lamp::OnCreate() {
    // The path is taken at the moment of creation, so the full paths the first test expects also
    // show that an object already hangs under its parents when this runs.
    gCreated.push_back(gameObject().Path());
}

void RegisterTypes() {
    static bool done = false;
    if (done) return;
    done = true;
    auto& r = TypeRegistry::Get();
    // The name given here is the one an error shows for a bad value, as in "unknown Switch.Mode
    // value".
    r.Enum<Mode>("Switch.Mode",
                 {{"Open", Mode::Open}, {"Close", Mode::Close}, {"Both", Mode::Both}});
    // Op() makes Press() callable by its name, which is how SendMessage() reaches it.
    r.Class<Lamp>("Lamp")
        .Field("intensity", &Lamp::intensity)
        .Field("color", &Lamp::color)
        .Op("Press", &Lamp::Press);
    r.Class<Switch>("Switch")
        .Field("target", &Switch::target)
        .Field("lamp", &Switch::lamp)
        .Field("lamps", &Switch::lamps)
        .Field("tone", &Switch::tone)
        .Field("mode", &Switch::mode)
        .Field("on", &Switch::on)
        .Field("count", &Switch::count)
        .Field("label", &Switch::label);
}

// The members are public because the writers in the damaged-content table are lambdas outside the
// class that call Write() and use root_.
class SceneFixture : public ::testing::Test {
  public:
    void SetUp() override {
        RegisterTypes();
        gCreated.clear();
        root_ = std::filesystem::path(VORGATHA_TEST_OUTPUT_DIR) / "scene" /
                ::testing::UnitTest::GetInstance()->current_test_info()->name();
        // Nothing from an earlier run may remain, as a leftover prefab or assets.json could change
        // what a load finds.
        std::filesystem::remove_all(root_);
        std::filesystem::create_directories(root_ / "scenes");
        std::filesystem::create_directories(root_ / "prefabs");
        // Comes before the scene manager, which is handed a reference to it. The fixture keeps
        // plain pointers to both systems, valid as long as the world holds them.
        assets_ = &world_.AddSystem<AssetLibrary>();
        // Tells the library how to make a Tone from its JSON: "ding" becomes a Tone with that
        // name, while anything but a text sets the error and returns null.
        assets_->RegisterKind(
            {"Tone", typeid(Tone),
             [](const nlohmann::json& def, std::string& error) -> std::shared_ptr<void> {
                 if (!def.is_string()) {
                     error = "a tone is a text";
                     return nullptr;
                 }
                 // The pointer to void still destroys a Tone properly, because a shared_ptr
                 // remembers how its object was made.
                 return std::make_shared<Tone>(Tone{def.get<std::string>()});
             },
             nullptr});
        scenes_ = &world_.AddSystem<SceneManager>(world_, *assets_, root_);
    }

    // The stream closes at the end of the statement, so the file is complete when the load reads
    // it. It does not make folders; SetUp() has made scenes and prefabs.
    void Write(const std::string& relative, const std::string& text) {
        std::ofstream(root_ / relative) << text;
    }

    std::filesystem::path root_;
    World world_{1};
    AssetLibrary* assets_ = nullptr;
    SceneManager* scenes_ = nullptr;
};

// A lamp with a second lamp on its child, so tests can tell an override of the child from one of
// the root. It brings an asset of its own, beside the one the scene defines.
constexpr const char* kPrefab = R"({
  "assets": {"Tone": {"click": "click"}},
  "object": {
    "name": "Lamp",
    "components": [{"type": "Lamp", "intensity": 2}],
    "children": [
      {"name": "Shade", "components": [{"type": "Lamp", "intensity": 0.5}]}
    ]
  }
})";

TEST_F(SceneFixture, PrefabsOverridesReferencesAndEnumsLoad) {
    Write("prefabs/lamp.json", kPrefab);
    // Covers each way to name a target: a relative path, an id after "#", a path from the root,
    // and a path with the component type after a colon. The entry under "set" reaches the child
    // "Shade" of one placed prefab only; Kitchen keeps the prefab's values, and its shade stays
    // switched on.
    Write("scenes/room.json", R"({
  "assets": {"Tone": {"bell": "ding"}},
  "objects": [
    {"name": "House", "children": [
      {"prefab": "lamp", "name": "Hall", "position": [1, 2, 3],
       "set": {"Shade": {"active": false, "Lamp": {"color": "#ff000080"}}}},
      {"prefab": "lamp", "id": "kitchen", "name": "Kitchen"}
    ]},
    {"name": "Panel", "components": [{
      "type": "Switch", "target": "../House/Hall/Shade", "lamp": "#kitchen",
      "lamps": ["/House/Hall", "/House/Kitchen/Shade:Lamp"],
      "tone": "bell", "mode": "Both", "on": true, "count": 3, "label": "x"
    }]}
  ]
})");
    ASSERT_TRUE(scenes_->LoadNow("room"));
    EXPECT_EQ(scenes_->activeSceneName(), "room");
    GameObject* hall = world_.FindPath("/House/Hall");
    ASSERT_NE(hall, nullptr);
    EXPECT_EQ(hall->transform().localPosition(), glm::vec3(1, 2, 3));
    EXPECT_FALSE(world_.FindPath("/House/Hall/Shade")->activeSelf());
    // The last two digits of the colour are its alpha: 80 in hexadecimal is 128. The component is
    // there to be read although its object is switched off.
    EXPECT_FLOAT_EQ(world_.FindPath("/House/Hall/Shade")->GetComponent<Lamp>()->color.a,
                    128 / 255.0f);
    // Made in file order; the switched-off shade is not created.
    EXPECT_EQ(gCreated,
              (std::vector<std::string>{"/House/Hall", "/House/Kitchen", "/House/Kitchen/Shade"}));

    auto* s = world_.FindPath("/Panel")->GetComponent<Switch>();
    // A reference resolves to an object that is switched off just as to any other.
    EXPECT_EQ(s->target.get(), world_.FindPath("/House/Hall/Shade"));
    // The scene gives only the object here; the type of the reference picks the Lamp on it.
    EXPECT_EQ(s->lamp.get(), world_.FindPath("/House/Kitchen")->GetComponent<Lamp>());
    ASSERT_EQ(s->lamps.size(), 2u);
    EXPECT_EQ(s->lamps[1].get(), world_.FindPath("/House/Kitchen/Shade")->GetComponent<Lamp>());
    EXPECT_EQ(s->tone->name, "ding");
    EXPECT_EQ(s->mode, Mode::Both);
    EXPECT_TRUE(s->on);
    EXPECT_EQ(s->count, 3);
    EXPECT_STREQ(s->lamp.label(), "lamp");

    EXPECT_TRUE(world_.SendMessage(*hall, "Press"));
    EXPECT_EQ(hall->GetComponent<Lamp>()->pressed, 1);
}

TEST_F(SceneFixture, EveryProblemIsReportedWithFileLineObjectAndFieldAndNothingLoads) {
    Write("scenes/good.json", R"({"objects": [{"name": "Keep"}]})");
    // Puts a scene in place first, so the end of the test can show that the failed load did not
    // touch it.
    ASSERT_TRUE(scenes_->LoadNow("good"));
    Write("scenes/bad.json", R"({
  "objects": [
    {"name": "A", "components": [{"type": "Lantern"}]},
    {"name": "B", "components": [{"type": "Lamp", "brightness": 3}]},
    {"name": "C", "components": [{"type": "Lamp", "intensity": "high"}]},
    {"name": "D", "components": [{"type": "Switch", "target": "/Nowhere"}]},
    {"name": "E", "components": [{"type": "Switch", "mode": "Sometimes"}]},
    {"name": "F", "components": [{"type": "Switch", "lamp": "/A"}]},
    {"prefab": "missing", "name": "G"}
  ]
})");
    std::vector<ContentError> errors;
    {
        // Lives in its own block, so it ends before the checks.
        QuietLog quiet;
        EXPECT_FALSE(scenes_->LoadNow("bad", &errors));
    }
    // The loop below runs over the errors and indexes the table of seven, so a longer list must
    // stop the test here.
    ASSERT_EQ(errors.size(), 7u);
    struct Expect {
        int line;
        const char* object;
        const char* field;
        const char* words;
    };
    // The order is not that of the lines. Unknown types, unknown fields and missing prefabs come
    // first, then values that do not fit, and references last. F's reference finds the object A,
    // whose only component has an unknown type, so the problem is the missing component and not a
    // missing object.
    const Expect expected[] = {
        {3, "/A", "Lantern", "unknown component type"},
        {4, "/B", "Lamp.brightness", "has no field \"brightness\""},
        {9, "/G", "", "no prefab \"missing\""},
        {5, "/C", "Lamp.intensity", "expected a number"},
        {7, "/E", "Switch.mode", "unknown Switch.Mode value \"Sometimes\""},
        {6, "/D", "Switch.target", "no object \"/Nowhere\""},
        {8, "/F", "Switch.lamp", "/A has no component"},
    };
    for (std::size_t i = 0; i < errors.size(); ++i) {
        SCOPED_TRACE(errors[i].ToString());
        EXPECT_NE(errors[i].file.find("bad.json"), std::string::npos);
        EXPECT_EQ(errors[i].line, expected[i].line);
        EXPECT_EQ(errors[i].objectPath, expected[i].object);
        EXPECT_EQ(errors[i].field, expected[i].field);
        EXPECT_NE(errors[i].message.find(expected[i].words), std::string::npos);
    }
    EXPECT_EQ(scenes_->activeSceneName(), "good")
        << "a broken scene never replaces the running one";
    EXPECT_NE(world_.FindPath("/Keep"), nullptr);
    // One root means that none of the objects from the broken scene were left beside the old one.
    EXPECT_EQ(world_.roots().size(), 1u);
}

TEST_F(SceneFixture, BadJsonNamesItsLine) {
    Write("scenes/broken.json", "{\n  \"objects\": [\n    {\"name\": \"A\",}\n  ]\n}\n");
    std::vector<ContentError> errors;
    QuietLog quiet;
    EXPECT_FALSE(scenes_->LoadNow("broken", &errors));
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0].line, 3) << errors[0].ToString();
}

// Files a person can damage: each is one problem with its file and line, never a crash, and the
// scene does not load.
struct DamagedContent {
    // Also used as the name of the test, so it must be unique and made of letters and digits
    // without spaces.
    const char* name;
    // Puts the files in place before the load. The scene is always called "s", as that is what the
    // test loads.
    std::function<void(SceneFixture&)> write;
    const char* file;  // The end of the file's path.
    // 0 where no line can be named, as when a folder stands in place of the file.
    int line;
    // Only a part of the message, so the rest of the wording may change.
    const char* words;
};

// GoogleTest finds this by the type's namespace and prints the name instead of the bytes of the
// struct.
void PrintTo(const DamagedContent& c, std::ostream* out) {
    *out << c.name;
}

// `levels` objects, each the only child of the one before, around `inner` (an object).
std::string Nested(int levels, const std::string& inner) {
    // Nested(2, x) gives {"name": "n", "children": [{"name": "n", "children": [x]}]}. The wrapping
    // adds no line breaks, so every level is on the line where the text begins.
    std::string text;
    for (int i = 0; i < levels; ++i) text += R"({"name": "n", "children": [)";
    text += inner;
    for (int i = 0; i < levels; ++i) text += "]}";
    return text;
}

class DamagedContentTest : public SceneFixture,
                           public ::testing::WithParamInterface<DamagedContent> {};

TEST_P(DamagedContentTest, IsOneProblemWithItsPlaceAndNothingLoads) {
    GetParam().write(*this);
    std::vector<ContentError> errors;
    {
        QuietLog quiet;
        EXPECT_FALSE(scenes_->LoadNow("s", &errors));
    }
    // Exactly one: the damage must not set off further problems, such as one for each object
    // around it.
    ASSERT_EQ(errors.size(), 1u);
    SCOPED_TRACE(errors[0].ToString());
    EXPECT_TRUE(errors[0].file.ends_with(GetParam().file));
    EXPECT_EQ(errors[0].line, GetParam().line);
    EXPECT_NE(errors[0].message.find(GetParam().words), std::string::npos);
    // No scene was loaded before, so a single root here would be an object left behind by the
    // failed load.
    EXPECT_TRUE(world_.roots().empty());
}

INSTANTIATE_TEST_SUITE_P(
    Files, DamagedContentTest,
    ::testing::Values(
        // A number beyond a double aborted the game at every start.
        DamagedContent{"NumberTooLargeInAScene",
                       [](SceneFixture& f) {
                           f.Write("scenes/s.json",
                                   "{\"objects\": [\n{\"name\": \"A\", \"position\": [1e400, 0, "
                                   "0]}]}");
                       },
                       "scenes/s.json", 2, "the number 1e400 is too large"},
        DamagedContent{"NumberTooLargeInAPrefab",
                       [](SceneFixture& f) {
                           f.Write("prefabs/p.json",
                                   "{\"object\": {\"name\": \"P\",\n\n"
                                   "\"scale\": -1e999}}");
                           f.Write("scenes/s.json", R"({"objects": [{"prefab": "p"}]})");
                       },
                       "prefabs/p.json", 3, "the number -1e999 is too large"},
        DamagedContent{"NumberTooLargeInTheSharedAssets",
                       [](SceneFixture& f) {
                           // The scene written next is empty and names no asset, so the one
                           // problem can only come from this file, which is read all the same.
                           f.Write("assets.json", R"({"Tone": {"x": 1e400}})");
                           f.Write("scenes/s.json", R"({"objects": []})");
                       },
                       "assets.json", 1, "the number 1e400 is too large"},
        // Six thousand levels of children overflowed the stack.
        DamagedContent{"ChildrenThousandsDeep",
                       [](SceneFixture& f) {
                           f.Write("scenes/s.json",
                                   "{\"objects\": [\n" + Nested(6000, R"({"name": "x"})") + "]}");
                       },
                       "scenes/s.json", 2, "nest more than 64 deep"},
        // Deep through prefabs, each file shallow enough on its own.
        DamagedContent{"ObjectsTooDeepThroughPrefabs",
                       [](SceneFixture& f) {
                           // Four files of 20 levels, each holding the next at its innermost
                           // place. The first three use up 60 levels, so the limit of 64 is passed
                           // inside d3, the file named. A chain of four is well below the limit of
                           // 16 prefabs, so it is the depth of objects that stops the load.
                           for (int i = 0; i < 4; ++i) {
                               const std::string inner =
                                   i < 3 ? R"({"prefab": "d)" + std::to_string(i + 1) + "\"}"
                                         : R"({"name": "x"})";
                               f.Write("prefabs/d" + std::to_string(i) + ".json",
                                       "{\"object\": " + Nested(20, inner) + "}");
                           }
                           f.Write("scenes/s.json", R"({"objects": [{"prefab": "d0"}]})");
                       },
                       "prefabs/d3.json", 1, "objects nest more than 64 deep"},
        // A long chain of prefabs was reported as one that contains itself.
        DamagedContent{"PrefabChainTwentyDeep",
                       [](SceneFixture& f) {
                           // c0 to c15 are sixteen prefabs, so the c16 named in c15.json is one
                           // too many and that file is reported. The last one names c20, which is
                           // never written, but the load stops long before it. Each prefab adds a
                           // single level of objects, so the limit of 64 is not reached.
                           for (int i = 0; i < 20; ++i) {
                               f.Write("prefabs/c" + std::to_string(i) + ".json",
                                       R"({"object": {"name": "c", "children": [{"prefab": "c)" +
                                           std::to_string(i + 1) + "\"}]}}");
                           }
                           f.Write("scenes/s.json", R"({"objects": [{"prefab": "c0"}]})");
                       },
                       "prefabs/c15.json", 1,
                       "prefabs nest more than 16 deep here (c0 → c1 → c2 → c3 → c4 → c5 → c6 → "
                       "c7 → c8 → c9 → c10 → c11 → c12 → c13 → c14 → c15 → c16)"},
        DamagedContent{"PrefabThatContainsItself",
                       [](SceneFixture& f) {
                           f.Write("prefabs/a.json",
                                   R"({"object": {"name": "a", "children": [{"prefab": "b"}]}})");
                           // Placing a again closes the circle, and since that happens in this
                           // file, it is the one named.
                           f.Write("prefabs/b.json",
                                   R"({"object": {"name": "b", "children": [{"prefab": "a"}]}})");
                           f.Write("scenes/s.json", R"({"objects": [{"prefab": "a"}]})");
                       },
                       "prefabs/b.json", 1, "prefab \"a\" contains itself (a → b → a)"},
        DamagedContent{"PrefabNamedOutsideItsFolder",
                       [](SceneFixture& f) {
                           // The name leads from the prefabs folder to this very file, which
                           // exists, so it has to be refused for its form and not because nothing
                           // is found.
                           f.Write("scenes/s.json",
                                   R"({"objects": [{"prefab": "../scenes/s", "name": "A"}]})");
                       },
                       "scenes/s.json", 1, "no prefab \"../scenes/s\""},
        // A folder read as "unexpected end of input".
        DamagedContent{
            "FolderWhereTheSceneIs",
            [](SceneFixture& f) { std::filesystem::create_directories(f.root_ / "scenes/s.json"); },
            "scenes/s.json", 0, "is a folder, not a file"},
        DamagedContent{"FolderWhereAPrefabIs",
                       [](SceneFixture& f) {
                           std::filesystem::create_directories(f.root_ / "prefabs/p.json");
                           f.Write("scenes/s.json", R"({"objects": [{"prefab": "p"}]})");
                       },
                       "prefabs/p.json", 0, "is a folder, not a file"},
        // Numbers the fields cannot hold turned into other values without a word.
        DamagedContent{"LayerBeyondAnInt",
                       [](SceneFixture& f) {
                           // This is 2 to the power 32. Cut down to 32 bits it would become 0, a
                           // valid layer, so the range has to be checked on the full number.
                           f.Write("scenes/s.json",
                                   R"({"objects": [{"name": "A", "layer": 4294967296}]})");
                       },
                       "scenes/s.json", 1, "expected a layer number from 0 to 31"},
        DamagedContent{"PositionBeyondAFloat",
                       [](SceneFixture& f) {
                           // 1e39 fits a double, so unlike 1e400 it is read, and the problem
                           // arises only where it should become a float.
                           f.Write("scenes/s.json",
                                   R"({"objects": [{"name": "A", "position": [0, 1e39, 0]}]})");
                       },
                       "scenes/s.json", 1, "expected numbers from -3.4e38 to 3.4e38"},
        DamagedContent{"FloatFieldBeyondAFloat",
                       [](SceneFixture& f) {
                           f.Write("scenes/s.json", R"({"objects": [{"name": "A", "components": [
                               {"type": "Lamp", "intensity": 1e39}]}]})");
                       },
                       "scenes/s.json", 2, "expected a number from -3.4e38 to 3.4e38, got 1e+39"},
        DamagedContent{"IntFieldBeyondAnInt",
                       [](SceneFixture& f) {
                           // Three thousand million is above 2147483647 and would wrap round to
                           // -1294967296 in an int.
                           f.Write("scenes/s.json", R"({"objects": [{"name": "A", "components": [
                               {"type": "Switch", "count": 3000000000}]}]})");
                       },
                       "scenes/s.json", 2,
                       "expected a whole number from -2147483648 to 2147483647, got 3000000000"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(SceneFixture, ANameThatIsNoSceneFileIsAProblemOfItsOwn) {
    // Makes "../prefabs/p" lead to a file that exists, so refusing it cannot be put down to a
    // missing file.
    Write("prefabs/p.json", R"({"object": {"name": "P"}})");
    // Lasts to the end of the test; the sink added further down still receives the lines.
    QuietLog quiet;
    for (const char* name : {"", "../prefabs/p", ".hidden", "a/b"}) {
        std::vector<ContentError> errors;
        EXPECT_FALSE(scenes_->LoadNow(name, &errors)) << name;
        ASSERT_EQ(errors.size(), 1u) << name;
        EXPECT_NE(errors[0].message.find("there is no scene \"" + std::string(name) + "\""),
                  std::string::npos)
            << errors[0].ToString();
    }
    // Asked for between frames, an empty name used to be dropped without a word.
    std::vector<std::string> lines;
    // The sink holds a reference to the list, so it is removed before the checks: a failed ASSERT
    // returns at once, and the logger would be left with a reference to a list that is gone.
    auto sink = Logger::Get().AddSink([&](const LogLine& l) { lines.emplace_back(l.text); });
    // This only asks for the load, which is carried out in the step that follows. The caller gets
    // no error list, so the log is where the failure shows.
    scenes_->LoadScene("");
    world_.Step(1.0 / 60);
    Logger::Get().RemoveSink(sink);
    ASSERT_FALSE(lines.empty());
    // The two spaces are where the empty name stands.
    EXPECT_EQ(lines[0], "scene  was not loaded: 1 problem (the current scene goes on)");
}

TEST_F(SceneFixture, BackgroundLoadReportsProgressAndTakesOverAtTheEnd) {
    Write("scenes/menu.json", R"({"objects": [{"name": "Menu"}]})");
    std::string many = R"({"objects": [)";
    for (int i = 0; i < 40; ++i)
        many += std::string(i ? "," : "") + R"({"name": "O)" + std::to_string(i) + "\"}";
    Write("scenes/big.json", many + "]}");
    ASSERT_TRUE(scenes_->LoadNow("menu"));
    // Forty objects in batches of ten take four steps, which the expected progress below counts
    // on.
    scenes_->SetBatchSize(10);
    auto op = scenes_->LoadSceneAsync("big");
    // The first reading is taken before any step, when nothing has been done yet.
    std::vector<float> seen{op->progress()};
    while (!op->IsDone()) {
        world_.Step(1.0 / 60);
        world_.EndFrame();
        seen.push_back(op->progress());
        if (!op->IsDone()) {
            EXPECT_NE(world_.FindPath("/Menu"), nullptr) << "the old scene runs on while loading";
        }
    }
    // After the 0 and the 0.1, each batch of ten adds a quarter of 0.8: 0.1 + 0.8 * 10 / 40 is
    // 0.3, and 0.9 is reached with all forty. The last step brings 1.0, and with it the new scene
    // takes over.
    const std::vector<float> expected{0.0f, 0.1f, 0.3f, 0.5f, 0.7f, 0.9f, 1.0f};
    // The loop indexes both lists, so their lengths must agree first.
    ASSERT_EQ(seen.size(), expected.size());
    for (std::size_t i = 0; i < seen.size(); ++i) EXPECT_NEAR(seen[i], expected[i], 1e-6f) << i;
    EXPECT_EQ(world_.FindPath("/Menu"), nullptr);
    EXPECT_NE(world_.FindPath("/O39"), nullptr);
    EXPECT_EQ(scenes_->activeSceneName(), "big");
    // The latest "scene" event has to name the scene that took over, not the menu before it.
    EXPECT_EQ(world_.events().Find("scene").back()["name"], "big");
}

}  // namespace
}  // namespace engine::test
