#pragma once
// Shared pieces of the UI tests: a world with the UI installed on one text system per test
// program (fonts take a while to open), a receiver whose operations record how they were
// called, a catcher of the game's debug lines, and builders for canvases and controls.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <fmt/format.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/TypeRegistry.h"
#include "engine/core/World.h"
#include "engine/text/TextSystem.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/UiModule.h"
#include "engine/ui/UiSystem.h"

namespace engine::testing {

// Stands in for a game component that controls call.
class Receiver : public Component {
  public:
    std::vector<std::string> calls;

    void Play() { calls.push_back("Play"); }
    void SetLanguage(std::string code) { calls.push_back("SetLanguage " + code); }
    void SetVolume(float volume) { calls.push_back(fmt::format("SetVolume {}", volume)); }
    void SetSensitivity(int steps) { calls.push_back(fmt::format("SetSensitivity {}", steps)); }
    void ShowFps(bool on) { calls.push_back(fmt::format("ShowFps {}", on)); }
    // Uses a field of its own, which a scene may leave empty.
    Ref<GameObject> lamp{"lamp"};
    void Light() {
        lamp->SetActive(true);
        calls.push_back("Light");
    }
};

inline void RegisterTestTypes() {
    RegisterUiTypes();
    auto& registry = TypeRegistry::Get();
    if (registry.Find(std::type_index(typeid(Receiver)))) return;
    registry.Class<Receiver>("Receiver")
        .Op("Play", &Receiver::Play)
        .Op("SetLanguage", &Receiver::SetLanguage)
        .Op("SetVolume", &Receiver::SetVolume)
        .Op("SetSensitivity", &Receiver::SetSensitivity)
        .Op("ShowFps", &Receiver::ShowFps)
        .Op("Light", &Receiver::Light);
}

// The game's debug lines (missing references among them), with standard error quiet.
class GameLines {
  public:
    GameLines() {
        id_ = Logger::Get().AddSink([this](const LogLine& l) {
            if (l.source == LogSource::Game) lines.emplace_back(l.text);
        });
    }
    ~GameLines() { Logger::Get().RemoveSink(id_); }
    GameLines(const GameLines&) = delete;
    GameLines& operator=(const GameLines&) = delete;

    std::vector<std::string> lines;

  private:
    Logger::SinkId id_;
    QuietLog quiet_;
};

class UiTest : public ::testing::Test {
  protected:
    static void SetUpTestSuite() { text_ = std::make_unique<text::TextSystem>(); }
    static void TearDownTestSuite() { text_.reset(); }
    static text::TextSystem& TextEngine() { return *text_; }

    void SetUp() override {
        RegisterTestTypes();
        ui = &InstallUi(world, *text_, {1920, 1080});
    }

    GameObject& MakeCanvas(const std::string& name, int sortOrder = 0) {
        GameObject& o = world.CreateObject(name);
        o.AddComponent<Canvas>()->sortOrder = sortOrder;
        return o;
    }

    // A rectangle placed by its centre against its parent's centre, in canvas units.
    GameObject& MakeBox(const std::string& name, GameObject& parent, glm::vec2 centre,
                        glm::vec2 size) {
        GameObject& o = world.CreateObject(name, &parent);
        RectTransform* rt = o.AddComponent<RectTransform>();
        rt->anchoredPosition = centre;
        rt->sizeDelta = size;
        return o;
    }

    GameObject& MakePanel(const std::string& name, GameObject& parent, glm::vec2 centre,
                          glm::vec2 size) {
        GameObject& o = MakeBox(name, parent, centre, size);
        o.AddComponent<Image>()->color = {0.05f, 0.05f, 0.06f, 0.85f};
        return o;
    }

    Button& MakeButton(const std::string& name, GameObject& parent, glm::vec2 centre,
                       glm::vec2 size = {400.0f, 120.0f}) {
        GameObject& o = MakePanel(name, parent, centre, size);
        Button* b = o.AddComponent<Button>();
        b->targetGraphic = o.GetComponent<Image>();
        return *b;
    }

    // A track with a fill and a handle, as the pause menu's sliders are built.
    Slider& MakeSlider(const std::string& name, GameObject& parent, glm::vec2 centre) {
        GameObject& o = MakeBox(name, parent, centre, {600.0f, 40.0f});
        GameObject& track = world.CreateObject("Track", &o);
        track.AddComponent<Image>()->color = {0.2f, 0.2f, 0.22f, 1.0f};
        GameObject& fill = MakeBox("Fill", track, {0.0f, 0.0f}, {0.0f, 0.0f});
        fill.GetComponent<RectTransform>()->anchorMin = {0.0f, 0.0f};
        fill.GetComponent<RectTransform>()->anchorMax = {0.0f, 1.0f};
        fill.AddComponent<Image>()->color = {0.6f, 0.1f, 0.1f, 1.0f};
        GameObject& handle = MakeBox("Handle", track, {0.0f, 0.0f}, {40.0f, 40.0f});
        handle.AddComponent<Image>()->sprite = SpriteShape::Circle;
        Slider* s = o.AddComponent<Slider>();
        s->fillRect = fill.GetComponent<RectTransform>();
        s->handleRect = handle.GetComponent<RectTransform>();
        s->targetGraphic = handle.GetComponent<Image>();
        return *s;
    }

    Toggle& MakeToggle(const std::string& name, GameObject& parent, glm::vec2 centre) {
        GameObject& o = MakePanel(name, parent, centre, {60.0f, 60.0f});
        GameObject& check = MakeBox("Checkmark", o, {0.0f, 0.0f}, {36.0f, 36.0f});
        check.AddComponent<Image>()->color = {0.8f, 0.75f, 0.6f, 1.0f};
        Toggle* t = o.AddComponent<Toggle>();
        t->targetGraphic = o.GetComponent<Image>();
        t->graphic = check.GetComponent<Image>();
        return *t;
    }

    Receiver& MakeReceiver() { return *world.CreateObject("Menu").AddComponent<Receiver>(); }

    // Runs frames until `seconds` of game time have passed.
    void Play(double seconds) {
        for (double t = 0.0; t < seconds - 1e-9; t += 0.1) {
            world.Step(0.1);
            world.EndFrame();
        }
    }

    World world{1};
    UiSystem* ui = nullptr;

  private:
    static inline std::unique_ptr<text::TextSystem> text_;
};

}  // namespace engine::testing
