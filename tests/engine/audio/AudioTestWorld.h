/*
 * Gives an audio test a complete small world: a folder named after the running test, the asset,
 * scene and audio systems, and a backend that the test passes in and the world takes over. A test
 * writes its files with WriteText and WriteSound, loads a scene or makes a source directly, and
 * then moves time on with Frames. Nothing advances between those calls, so results depend on the
 * number of frames and not on the clock of the machine.
 */
#pragma once
// A world with the audio module installed on a backend of the test's choosing, a content folder
// of its own (scenes/, sounds/) and frame stepping at 60 frames a second.

#include <gtest/gtest.h>

#include <sndfile.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioModule.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/World.h"
#include "engine/scene/AssetLibrary.h"
#include "engine/scene/SceneManager.h"

namespace engine::test {

constexpr double kFrame = 1.0 / 60;

// A folder for the running test under the build's test output.
inline std::filesystem::path TestFolder() {
    // Null when no test is running, so a world may be built only inside a test or its fixture,
    // never as a global.
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    std::string name = std::string(info->test_suite_name()) + "." + info->name();
    // Parameterised tests have slashes in their names, which would otherwise make nested folders.
    for (char& c : name)
        if (c == '/') c = '_';
    const auto folder = std::filesystem::path(VORGATHA_TEST_OUTPUT_DIR) / "audio" / name;
    // Clears what an earlier run left, so a stale sound cannot stand in for a missing one. A
    // second world in the same test would clear the first one's files too.
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder / "scenes");
    std::filesystem::create_directories(folder / "sounds");
    return folder;
}

inline void WriteText(const std::filesystem::path& file, const std::string& text) {
    // The temporary stream closes at the end of the statement, so the text is written out before
    // the caller goes on to load it.
    std::ofstream(file) << text;
}

// Writes interleaved 16-bit samples in the given libsndfile format.
inline void WriteSound(const std::filesystem::path& file, int channels, int rate,
                       const std::vector<std::int16_t>& samples,
                       int format = SF_FORMAT_WAV | SF_FORMAT_PCM_16) {
    SF_INFO info{};
    info.channels = channels;
    info.samplerate = rate;
    info.format = format;
    SNDFILE* sound = sf_open(file.c_str(), SFM_WRITE, &info);
    // A failed ASSERT returns from this helper only; the calling test goes on.
    ASSERT_NE(sound, nullptr) << sf_strerror(nullptr);
    // The count is in frames, not samples: 88200 stereo samples are 44100 frames.
    sf_writef_short(sound, samples.data(), static_cast<sf_count_t>(samples.size()) / channels);
    sf_close(sound);
}

class AudioTestWorld {
  public:
    explicit AudioTestWorld(std::unique_ptr<AudioBackend> backend) : folder_(TestFolder()) {
        RegisterAudioTypes();
        // The scene manager and the audio module both take the asset library, so it has to come
        // first.
        assets_ = &world_.AddSystem<AssetLibrary>();
        scenes_ = &world_.AddSystem<SceneManager>(world_, *assets_, folder_);
        audio_ = &InstallAudio(world_, *assets_, folder_ / "sounds", std::move(backend));
    }

    World& world() { return world_; }
    AudioSystem& audio() { return *audio_; }
    SceneManager& scenes() { return *scenes_; }
    const std::filesystem::path& folder() const { return folder_; }

    void Frames(int count) {
        for (int i = 0; i < count; ++i) {
            world_.Step(kFrame);
            world_.EndFrame();
        }
    }

    AudioSource& Source(std::shared_ptr<AudioClip> clip, const char* name = "Source") {
        auto* source = world_.CreateObject(name).AddComponent<AudioSource>();
        // Leaves the start to the test's own call to Play.
        source->playOnAwake = false;
        source->clip = std::move(clip);
        return *source;
    }

  private:
    std::filesystem::path folder_;
    World world_{1};
    // These point to systems that world_ holds and are valid only as long as it is.
    AssetLibrary* assets_ = nullptr;
    SceneManager* scenes_ = nullptr;
    AudioSystem* audio_ = nullptr;
};

}  // namespace engine::test
