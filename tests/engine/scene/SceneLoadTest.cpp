#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/core/Log.h"
#include "engine/core/TypeRegistry.h"
#include "engine/core/World.h"
#include "engine/scene/SceneManager.h"

namespace engine::test {
namespace {

struct Tone {
    std::string name;
};

enum class Mode { Open = 0, Close = 1, Both = 2 };

class Lamp : public Component {
  public:
    float intensity = 1.0f;
    Color color;
    std::vector<std::string>* journal = nullptr;
    int pressed = 0;
    void Press() { ++pressed; }

  protected:
    void OnCreate() override;
};

class Switch : public Component {
  public:
    Ref<GameObject> target{"target"};
    Ref<Lamp> lamp{"lamp"};
    std::vector<Ref<Lamp>> lamps;
    AssetRef<Tone> tone{"tone"};
    Mode mode = Mode::Open;
    bool on = false;
    int count = 0;
    std::string label;
};

std::vector<std::string> gCreated;
void Lamp::OnCreate() {
    gCreated.push_back(gameObject().Path());
}

void RegisterTypes() {
    static bool done = false;
    if (done) return;
    done = true;
    auto& r = TypeRegistry::Get();
    r.Enum<Mode>("Switch.Mode",
                 {{"Open", Mode::Open}, {"Close", Mode::Close}, {"Both", Mode::Both}});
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

class SceneFixture : public ::testing::Test {
  protected:
    void SetUp() override {
        RegisterTypes();
        gCreated.clear();
        root_ = std::filesystem::path(VORGATHA_TEST_OUTPUT_DIR) / "scene" /
                ::testing::UnitTest::GetInstance()->current_test_info()->name();
        std::filesystem::remove_all(root_);
        std::filesystem::create_directories(root_ / "scenes");
        std::filesystem::create_directories(root_ / "prefabs");
        assets_ = &world_.AddSystem<AssetLibrary>();
        assets_->RegisterKind(
            {"Tone", typeid(Tone),
             [](const nlohmann::json& def, std::string& error) -> std::shared_ptr<void> {
                 if (!def.is_string()) {
                     error = "a tone is a text";
                     return nullptr;
                 }
                 return std::make_shared<Tone>(Tone{def.get<std::string>()});
             },
             nullptr});
        scenes_ = &world_.AddSystem<SceneManager>(world_, *assets_, root_);
    }

    void Write(const std::string& relative, const std::string& text) {
        std::ofstream(root_ / relative) << text;
    }

    std::filesystem::path root_;
    World world_{1};
    AssetLibrary* assets_ = nullptr;
    SceneManager* scenes_ = nullptr;
};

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
    EXPECT_FLOAT_EQ(world_.FindPath("/House/Hall/Shade")->GetComponent<Lamp>()->color.a,
                    128 / 255.0f);
    // Made in file order; the switched-off shade is not created.
    EXPECT_EQ(gCreated,
              (std::vector<std::string>{"/House/Hall", "/House/Kitchen", "/House/Kitchen/Shade"}));

    auto* s = world_.FindPath("/Panel")->GetComponent<Switch>();
    EXPECT_EQ(s->target.get(), world_.FindPath("/House/Hall/Shade"));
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
        QuietLog quiet;
        EXPECT_FALSE(scenes_->LoadNow("bad", &errors));
    }
    ASSERT_EQ(errors.size(), 7u);
    struct Expect {
        int line;
        const char* object;
        const char* field;
        const char* words;
    };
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

TEST_F(SceneFixture, BackgroundLoadReportsProgressAndTakesOverAtTheEnd) {
    Write("scenes/menu.json", R"({"objects": [{"name": "Menu"}]})");
    std::string many = R"({"objects": [)";
    for (int i = 0; i < 40; ++i)
        many += std::string(i ? "," : "") + R"({"name": "O)" + std::to_string(i) + "\"}";
    Write("scenes/big.json", many + "]}");
    ASSERT_TRUE(scenes_->LoadNow("menu"));
    scenes_->SetBatchSize(10);
    auto op = scenes_->LoadSceneAsync("big");
    std::vector<float> seen{op->progress()};
    while (!op->IsDone()) {
        world_.Step(1.0 / 60);
        world_.EndFrame();
        seen.push_back(op->progress());
        if (!op->IsDone()) {
            EXPECT_NE(world_.FindPath("/Menu"), nullptr) << "the old scene runs on while loading";
        }
    }
    const std::vector<float> expected{0.0f, 0.1f, 0.3f, 0.5f, 0.7f, 0.9f, 1.0f};
    ASSERT_EQ(seen.size(), expected.size());
    for (std::size_t i = 0; i < seen.size(); ++i) EXPECT_NEAR(seen[i], expected[i], 1e-6f) << i;
    EXPECT_EQ(world_.FindPath("/Menu"), nullptr);
    EXPECT_NE(world_.FindPath("/O39"), nullptr);
    EXPECT_EQ(scenes_->activeSceneName(), "big");
    EXPECT_EQ(world_.events().Find("scene").back()["name"], "big");
}

}  // namespace
}  // namespace engine::test
