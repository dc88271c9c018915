#pragma once
// A world with the animation module installed, a content folder the test writes scenes into, a
// sound asset kind and a receiver of animation events.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <fmt/format.h>

#include "engine/anim/AnimModule.h"
#include "engine/anim/AnimationClip.h"
#include "engine/anim/ClipPlayer.h"
#include "engine/core/Log.h"
#include "engine/core/TypeRegistry.h"
#include "engine/core/World.h"
#include "engine/scene/AssetLibrary.h"
#include "engine/scene/SceneManager.h"

namespace engine::test {

// Stands in for the audio module's clips: loaded by name, like sounds from files.
struct Sound {
    std::string name;
};

// Writes down every operation animation events call on it.
class DoorSounds : public Component {
  public:
    std::vector<std::string> calls;
    Ref<GameObject> latch{"latch"};

    void PlaySound(AssetRef<Sound> sound) { calls.push_back("PlaySound " + sound->name); }
    void Knock() { calls.push_back("Knock"); }
    void SetLevel(float level) { calls.push_back(fmt::format("SetLevel {}", level)); }
    void Repeat(int times) { calls.push_back(fmt::format("Repeat {}", times)); }
    void Say(const std::string& text) { calls.push_back("Say " + text); }
    // Uses a reference the scene left empty.
    void Rattle() {
        latch->SetActive(false);
        calls.push_back("Rattle");
    }
};

// A second receiver on the same object.
class Lantern : public Component {
  public:
    std::vector<std::string> calls;
    void Rattle() { calls.push_back("Rattle"); }
    void Flicker() { calls.push_back("Flicker"); }
};

inline void RegisterTestReceivers() {
    static bool done = false;
    if (done) return;
    done = true;
    TypeRegistry::Get()
        .Class<DoorSounds>("DoorSounds")
        .Field("latch", &DoorSounds::latch)
        .Op("PlaySound", &DoorSounds::PlaySound)
        .Op("Knock", &DoorSounds::Knock)
        .Op("SetLevel", &DoorSounds::SetLevel)
        .Op("Repeat", &DoorSounds::Repeat)
        .Op("Say", &DoorSounds::Say)
        .Op("Rattle", &DoorSounds::Rattle);
    TypeRegistry::Get()
        .Class<Lantern>("Lantern")
        .Op("Rattle", &Lantern::Rattle)
        .Op("Flicker", &Lantern::Flicker);
}

// Collects the debug lines (engine and game) written while it lives, and keeps them off stderr.
class LogLines {
  public:
    LogLines() {
        id_ = Logger::Get().AddSink([this](const LogLine& l) {
            if (l.level == LogLevel::Debug) lines.emplace_back(l.text);
        });
    }
    ~LogLines() { Logger::Get().RemoveSink(id_); }
    int Count(const std::string& part) const {
        int n = 0;
        for (const std::string& l : lines) n += l.find(part) != std::string::npos;
        return n;
    }
    std::vector<std::string> lines;

  private:
    Logger::SinkId id_;
    QuietLog quiet_;
};

class AnimFixture : public ::testing::Test {
  protected:
    static constexpr double kFrame = 1.0 / 60.0;

    void SetUp() override {
        RegisterAnimTypes();
        RegisterTestReceivers();
        root_ = std::filesystem::path(VORGATHA_TEST_OUTPUT_DIR) / "anim" /
                ::testing::UnitTest::GetInstance()->current_test_info()->name();
        std::filesystem::remove_all(root_);
        std::filesystem::create_directories(root_ / "scenes");
        assets_ = &world_.AddSystem<AssetLibrary>();
        assets_->RegisterKind(
            {"Sound", typeid(Sound), nullptr,
             [](const std::string& name, std::string& error) -> std::shared_ptr<void> {
                 if (name.starts_with("door_") || name.starts_with("gate_"))
                     return std::make_shared<Sound>(Sound{name});
                 error = "no sound file " + name + ".wav";
                 return nullptr;
             }});
        InstallAnim(world_, *assets_);
        scenes_ = &world_.AddSystem<SceneManager>(world_, *assets_, root_);
    }

    void WriteScene(const std::string& name, const std::string& text) {
        std::ofstream(root_ / "scenes" / (name + ".json")) << text;
    }

    void Steps(int frames) {
        for (int i = 0; i < frames; ++i) {
            world_.Step(kFrame);
            world_.EndFrame();
        }
    }

    // Frames that cover `seconds` of game time at 60 a second.
    static int FramesFor(double seconds) { return static_cast<int>(seconds * 60.0 + 0.5); }

    std::filesystem::path root_;
    World world_{1};
    AssetLibrary* assets_ = nullptr;
    SceneManager* scenes_ = nullptr;
};

// A clip turning the object at `path` about Y from `fromYaw` to `toYaw` over `length` seconds.
inline std::shared_ptr<AnimationClip> SwingClip(const std::string& name, float fromYaw, float toYaw,
                                                WrapMode wrap = WrapMode::Once, float length = 1.0f,
                                                const std::string& path = "Leaf") {
    auto clip = std::make_shared<AnimationClip>();
    clip->name = name;
    clip->length = length;
    clip->wrap = wrap;
    AnimationTrack track(path, AnimatedProperty::LocalRotation);
    track.AddKey(0.0f, {0.0f, fromYaw, 0.0f});
    track.AddKey(length, {0.0f, toYaw, 0.0f});
    clip->tracks.push_back(std::move(track));
    return clip;
}

inline float Yaw(const GameObject& object) {
    const float y = EulerFromQuat(object.transform().localRotation()).y;
    return y > 180.0f ? y - 360.0f : y;
}

}  // namespace engine::test
