/*
 * Feeds scene JSON through a real load from disk and checks what becomes of the event bindings
 * that buttons, sliders and toggles declare. Each test writes menu.json below its own output
 * directory, then asks the scene manager to load "menu", so the writing has to come first. One
 * test loads a valid scene, operates the controls through the UI and reads the calls its receivers
 * recorded. The other splices table entries into a small scene, one at a time, and expects the
 * load to fail with a single located error and no objects left in the world.
 */
#include <algorithm>
#include <filesystem>
#include <fstream>

#include "UiTestSupport.h"
#include "engine/scene/SceneManager.h"

namespace engine::testing {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;

class SceneBindingTest : public UiTest {
  protected:
    void SetUp() override {
        UiTest::SetUp();
        root_ = std::filesystem::path(VORGATHA_TEST_OUTPUT_DIR) / "ui" /
                ::testing::UnitTest::GetInstance()->current_test_info()->name();
        // Clears what an earlier run of the same test left behind. A parameterised test's name
        // contains a slash, as in "IsAContentErrorWithItsFileAndLine/UnknownObject", so every case
        // gets a nested directory of its own and create_directories has to make several levels.
        std::filesystem::remove_all(root_);
        std::filesystem::create_directories(root_ / "scenes");
        // The library comes first because the scene manager is constructed with a reference to it.
        assets_ = &world.AddSystem<AssetLibrary>();
        scenes_ = &world.AddSystem<SceneManager>(world, *assets_, root_);
    }

    void WriteScene(const std::string& text) {
        // The stream is a temporary, so the file is flushed and closed at the end of this
        // statement, before a load reads it. The file's stem must match the name given to LoadNow.
        std::ofstream(root_ / "scenes" / "menu.json") << text;
    }

    std::filesystem::path root_;
    // Both pointers are borrowed from the references AddSystem returns; nothing here deletes them.
    AssetLibrary* assets_ = nullptr;
    SceneManager* scenes_ = nullptr;
};

// The scene names its targets in three ways: from the root ("/Menu"), relative to the control
// ("../../Menu", up from Sensitivity past UI), and by id ("#menu"). The id belongs to the object
// called Elsewhere, not to the one called Menu, so two receivers are needed to show where a call
// landed.
TEST_F(SceneBindingTest, ControlsFromAFileCallTheirBoundOperations) {
    WriteScene(R"({
  "objects": [
    {"name": "Menu", "components": [{"type": "Receiver"}]},
    {"name": "UI", "components": [{"type": "Canvas", "matchWidthOrHeight": 1}], "children": [
      {"name": "French", "components": [
        {"type": "RectTransform", "anchoredPosition": [0, 200], "sizeDelta": [300, 100]},
        {"type": "Image", "color": "#16161ae0", "sprite": "RoundedRectangle", "radius": 18},
        {"type": "Button", "targetGraphic": ".", "onClick": [
          {"target": "/Menu", "component": "Receiver", "operation": "SetLanguage", "argument": "fr"},
          {"target": "#menu", "operation": "Play"}
        ]}
      ], "children": [
        {"name": "Label", "components": [
          {"type": "Text", "text": "Français", "fontSize": 40, "alignment": "Center",
           "verticalAlignment": "Middle"}
        ]}
      ]},
      {"name": "Sensitivity", "components": [
        {"type": "RectTransform", "sizeDelta": [600, 40]},
        {"type": "Image"},
        {"type": "Slider", "minValue": 1, "maxValue": 12, "wholeNumbers": true, "value": 20,
         "onValueChanged": [{"target": "../../Menu", "operation": "SetVolume"}]}
      ]},
      {"name": "Fps", "components": [
        {"type": "RectTransform", "anchoredPosition": [0, -200], "sizeDelta": [60, 60]},
        {"type": "Image"},
        {"type": "Toggle", "isOn": true,
         "onValueChanged": [{"target": "/Menu", "operation": "ShowFps"}]}
      ]}
    ]},
    {"name": "Elsewhere", "id": "menu", "components": [{"type": "Receiver"}]}
  ]
})");
    std::vector<ContentError> errors;
    // Stops the test here on failure, since the lines below dereference what FindPath returns. The
    // list may be empty even then, so it is checked before its first entry is printed.
    ASSERT_TRUE(scenes_->LoadNow("menu", &errors)) << (errors.empty() ? "" : errors[0].ToString());
    Receiver& menu = *world.FindPath("/Menu")->GetComponent<Receiver>();
    Receiver& elsewhere = *world.FindPath("/Elsewhere")->GetComponent<Receiver>();
    Slider& sensitivity = *world.FindPath("/UI/Sensitivity")->GetComponent<Slider>();
    // A value out of range in the file is brought into range without a call.
    EXPECT_EQ(sensitivity.value(), 12.0f);
    EXPECT_EQ(world.FindPath("/UI/French/Label")->GetComponent<Text>()->alignment,
              text::HorizontalAlign::Center);

    EXPECT_EQ(ui->Click(*world.FindPath("/UI/French")), "");
    EXPECT_EQ(ui->Click(*world.FindPath("/UI/Fps")), "");
    EXPECT_EQ(ui->SetSliderValue(sensitivity.gameObject(), 5.0f), "");
    // The order follows the three actions above. The toggle starts on in the file, so a click
    // passes false. Exactly three entries also means that loading made no calls, neither for the
    // slider's 20 brought down to 12 nor for the toggle's initial state.
    EXPECT_THAT(menu.calls, ElementsAre("SetLanguage fr", "ShowFps false", "SetVolume 5"));
    // The French button's second binding goes by id, so its Play arrives here and is absent from
    // the other list.
    EXPECT_THAT(elsewhere.calls, ElementsAre("Play"));
}

struct BadBinding {
    const char* name;
    const char* control;  // "Button" or "Slider"
    // JSON pasted into the scene as it stands. Text starting with a brace gets list brackets from
    // the test; anything else goes in bare.
    const char* bindings;
    // Needs to be just a part of the reported message.
    const char* message;
};

// GoogleTest finds this by argument-dependent lookup and prints the case's name instead of the
// struct's raw bytes.
void PrintTo(const BadBinding& b, std::ostream* out) {
    *out << b.name;
}

class BadBindingTest : public SceneBindingTest, public ::testing::WithParamInterface<BadBinding> {};

// Messages count bindings from 1, which SecondOfTwo pins down with a valid first entry. "Reciever"
// and "operaton" are misspelt in both the input and the expected message, so the two must change
// together. 3000000000 is above the largest 32-bit int, 2147483647, and 1e39 is above the largest
// float, about 3.4e38.
const BadBinding kBadBindings[] = {
    {"UnknownObject", "Button", R"({"target": "/Nobody", "operation": "Play"})",
     "no object \"/Nobody\""},
    {"UnknownClass", "Button",
     R"({"target": "/Menu", "component": "Reciever", "operation": "Play"})",
     "binding 1: unknown component class Reciever"},
    {"ClassLacksOperation", "Button",
     R"({"target": "/Menu", "component": "Receiver", "operation": "Jump"})",
     "binding 1: Receiver has no operation Jump"},
    {"ObjectLacksOperation", "Button", R"({"target": "/Menu", "operation": "Jump"})",
     "binding 1: no component of /Menu has an operation Jump"},
    {"ObjectLacksClass", "Button",
     R"({"target": "/UI", "component": "Receiver", "operation": "Play"})",
     "binding 1: /UI has no Receiver"},
    {"ArgumentOfWrongType", "Button",
     R"({"target": "/Menu", "operation": "SetLanguage", "argument": 3})",
     "binding 1: operation SetLanguage takes a text, but the argument is a whole number"},
    // Numbers the operation cannot take became other numbers without a word.
    {"ArgumentBeyondAnInt", "Button",
     R"({"target": "/Menu", "operation": "SetSensitivity", "argument": 3000000000})",
     "binding 1: operation SetSensitivity takes a whole number, but the argument is a whole "
     "number too large"},
    {"ArgumentBeyondAFloat", "Button",
     R"({"target": "/Menu", "operation": "SetVolume", "argument": 1e39})",
     "binding 1: operation SetVolume takes a number, but the argument is a number too large"},
    {"ArgumentMissing", "Button", R"({"target": "/Menu", "operation": "SetLanguage"})",
     "binding 1: operation SetLanguage takes a text: give the binding an \"argument\""},
    {"ArgumentNotTaken", "Button", R"({"target": "/Menu", "operation": "Play", "argument": true})",
     "binding 1: operation Play takes no argument, but one is given"},
    {"SliderValueDoesNotFit", "Slider", R"({"target": "/Menu", "operation": "ShowFps"})",
     "binding 1: operation ShowFps takes a bool, but a slider passes a number"},
    {"SecondOfTwo", "Button",
     R"({"target": "/Menu", "operation": "Play"}, {"target": "/Menu", "operation": "Jump"})",
     "binding 2: no component of /Menu has an operation Jump"},
    {"UnknownKey", "Button", R"({"target": "/Menu", "operaton": "Play"})",
     "binding 1: unknown key \"operaton\""},
    {"NotAList", "Button", R"("Play")", "expected a list of bindings"},
};

// The names become part of the test names, so they must be unique and hold just letters, digits or
// underscores.
INSTANTIATE_TEST_SUITE_P(Cases, BadBindingTest, ::testing::ValuesIn(kBadBindings),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_P(BadBindingTest, IsAContentErrorWithItsFileAndLine) {
    const BadBinding& b = GetParam();
    const std::string event = std::string(b.control) == "Button" ? "onClick" : "onValueChanged";
    // NotAList starts with a quote, so it stays a plain string: the JSON is still well formed and
    // the error has to come from the binding code.
    const bool list = b.bindings[0] == '{';
    const std::string scene = R"({
  "objects": [
    {"name": "Menu", "components": [{"type": "Receiver"}]},
    {"name": "UI", "components": [{"type": "Canvas"}], "children": [
      {"name": "Control", "components": [
        {"type": "Image"},
        {"type": ")" + std::string(b.control) +
                              R"(",
         ")" + event + R"(": )" +
                              (list ? "[" : "") + b.bindings + (list ? "]" : "") + R"(}
      ]}
    ]}
  ]
})";
    WriteScene(scene);
    // The line the control's list of bindings starts on.
    const auto at = scene.find("\"" + event + "\"");
    const int line = 1 + static_cast<int>(std::count(scene.begin(), scene.begin() + at, '\n'));
    std::vector<ContentError> errors;
    QuietLog quiet;
    EXPECT_FALSE(scenes_->LoadNow("menu", &errors));
    ASSERT_EQ(errors.size(), 1u) << errors[0].ToString();
    EXPECT_THAT(errors[0].file, HasSubstr("menu.json"));
    EXPECT_EQ(errors[0].line, line);
    EXPECT_EQ(errors[0].objectPath, "/UI/Control");
    EXPECT_EQ(errors[0].field, std::string(b.control) + "." + event);
    EXPECT_THAT(errors[0].message, HasSubstr(b.message));
    // The valid Menu object must be gone too: a failed load leaves nothing half built.
    EXPECT_THAT(world.roots(), IsEmpty());
}

}  // namespace
}  // namespace engine::testing
