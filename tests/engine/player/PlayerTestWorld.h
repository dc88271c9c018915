#pragma once
// A world with everything the player needs (physics, navigation, input, sound on a backend that
// writes down what it plays, scenes from a folder of the test's own), the two-room level, and
// builders for the player and a ghost.

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioModule.h"
#include "engine/audio/NullAudioBackend.h"
#include "engine/core/World.h"
#include "engine/input/InputModule.h"
#include "engine/input/InputSystem.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/nav/NavModule.h"
#include "engine/nav/NavigationSystem.h"
#include "engine/physics/PhysicsModule.h"
#include "engine/player/CameraController.h"
#include "engine/player/CharacterController.h"
#include "engine/player/InteractionAbility.h"
#include "engine/player/KinematicObjectManager.h"
#include "engine/player/PlayerModule.h"
#include "engine/player/ScriptedPlayer.h"
#include "engine/scene/AssetLibrary.h"
#include "engine/scene/SceneManager.h"
#include "tests/engine/physics/TwoRoomsScene.h"

namespace engine::test {

constexpr double kFrame = 1.0 / 60;

// The null output, writing down the name of every clip it is asked to play.
class PlayedSounds final : public AudioBackend {
  public:
    explicit PlayedSounds(std::vector<std::string>& played) : played_(played) {}

    const char* name() const override { return "played sounds"; }
    Voice CreateVoice() override { return inner_.CreateVoice(); }
    void DestroyVoice(Voice voice) override { inner_.DestroyVoice(voice); }
    void Configure(Voice voice, const VoiceSettings& settings) override {
        inner_.Configure(voice, settings);
    }
    void Play(Voice voice, std::shared_ptr<const AudioClip> clip) override {
        played_.push_back(clip ? clip->name() : "");
        inner_.Play(voice, std::move(clip));
    }
    void Pause(Voice voice) override { inner_.Pause(voice); }
    void Resume(Voice voice) override { inner_.Resume(voice); }
    void Stop(Voice voice) override { inner_.Stop(voice); }
    VoiceState State(Voice voice) const override { return inner_.State(voice); }
    double Time(Voice voice) const override { return inner_.Time(voice); }
    void SetListener(const ListenerPose& pose) override { inner_.SetListener(pose); }
    void SetMasterVolume(float volume) override { inner_.SetMasterVolume(volume); }
    void Update(double realSeconds) override { inner_.Update(realSeconds); }

  private:
    std::vector<std::string>& played_;
    NullAudioBackend inner_;
};

class PlayerTestWorld {
  public:
    explicit PlayerTestWorld(bool doorClosed = false) : folder_(Folder()) {
        RegisterPhysicsTypes();
        RegisterNavTypes();
        RegisterInputTypes();
        RegisterAudioTypes();
        RegisterPlayerTypes();
        assets_ = &world.AddSystem<AssetLibrary>();
        scenes_ = &world.AddSystem<SceneManager>(world, *assets_, folder_);
        InstallAudio(world, *assets_, folder_ / "sounds", std::make_unique<PlayedSounds>(played));
        input = &InstallInput(world);
        InstallPhysics(world);
        navigation = &InstallNavigation(world, folder_ / "navmesh");
        level.emplace(world, doorClosed);
    }

    void Frames(int count) {
        for (int i = 0; i < count; ++i) {
            world.Step(kFrame);
            world.EndFrame();
        }
    }
    static int FramesFor(double seconds) { return static_cast<int>(seconds / kFrame + 0.5); }

    // Polls a scripted command before each frame until it is done, as the play-script runner
    // does; gives what it ended with and counts the frames it took.
    std::string Run(const ScriptPoll& poll, int* frames = nullptr) {
        int count = 0;
        std::optional<std::string> result = poll();
        while (!result && count < FramesFor(120)) {
            Frames(1);
            ++count;
            result = poll();
        }
        if (frames) *frames = count;
        return result.value_or("still going after 120 s");
    }

    // The player as the game builds it: tagged and layered, a camera at eye height.
    CharacterController& AddPlayer(glm::vec3 at, float yawDegrees = 0) {
        GameObject& o = world.CreateObject("Player");
        o.SetTag("Player");
        o.SetLayer(31);
        o.transform().SetPosition(at);
        o.transform().SetEulerAngles({0, yawDegrees, 0});
        GameObject& camera = world.CreateObject("Camera", &o);
        camera.transform().SetLocalPosition({0, 1.6f, 0});
        camera.AddComponent<CameraController>();
        auto* controller = o.AddComponent<CharacterController>();
        o.AddComponent<KinematicObjectManager>();
        o.AddComponent<InteractionAbility>();
        return *controller;
    }

    NavMeshAgent& AddGhost(glm::vec3 at) {
        GameObject& o = world.CreateObject("Ghost");
        o.transform().SetPosition(at);
        return *o.AddComponent<NavMeshAgent>();
    }

    const std::filesystem::path& folder() const { return folder_; }
    SceneManager& scenes() { return *scenes_; }

    // Before the world, whose sound output writes to it.
    std::vector<std::string> played;
    World world{1};
    InputSystem* input = nullptr;
    NavigationSystem* navigation = nullptr;
    std::optional<TwoRoomsScene> level;

  private:
    static std::filesystem::path Folder() {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        const auto folder = std::filesystem::path(VORGATHA_TEST_OUTPUT_DIR) / "player" /
                            (std::string(info->test_suite_name()) + "." + info->name());
        std::filesystem::remove_all(folder);
        std::filesystem::create_directories(folder / "scenes");
        std::filesystem::create_directories(folder / "sounds");
        return folder;
    }

    std::filesystem::path folder_;
    AssetLibrary* assets_ = nullptr;
    SceneManager* scenes_ = nullptr;
};

}  // namespace engine::test
