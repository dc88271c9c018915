// Clips from the sounds folder and from scene definitions, and the content errors they give.

#include <gtest/gtest.h>

#include "AudioTestWorld.h"
#include "engine/audio/NullAudioBackend.h"
#include "engine/core/Log.h"

namespace engine::test {
namespace {

// Each test starts with a fresh content folder and a world on the null backend, writes its own
// sound and scene files there, and loads them either straight through AudioClip::Load or by a
// scene whose AudioSource names the clip. Sound gives the path where a clip is found by its bare
// name, and LoadFailing serves the tests in which a scene must be refused.
class Clips : public ::testing::Test {
  protected:
    AudioTestWorld audio{std::make_unique<NullAudioBackend>()};

    std::filesystem::path Sound(const std::string& file) {
        return audio.folder() / "sounds" / file;
    }

    // Loads a scene that should fail and returns its one error.
    ContentError LoadFailing(const std::string& text) {
        // Each call overwrites the same room.json, so a test can try several bad scenes in a loop.
        WriteText(audio.folder() / "scenes" / "room.json", text);
        std::vector<ContentError> errors;
        QuietLog quiet;
        EXPECT_FALSE(audio.scenes().LoadNow("room", &errors));
        EXPECT_EQ(errors.size(), 1u);
        // EXPECT does not end the function, so an empty list still reaches this line, and front()
        // on an empty vector would be undefined.
        return errors.empty() ? ContentError{} : errors.front();
    }
};

// Climbs by 7 from -15000 and wraps before 15000: index 0 gives -15000, index 1 gives -14993, and
// index 4286 gives 30002 % 30000 - 15000 = -14998. Every value fits 16 bits, and the cast to int
// comes before the subtraction so that the result can be negative.
std::vector<std::int16_t> Ramp(std::size_t count) {
    std::vector<std::int16_t> samples(count);
    for (std::size_t i = 0; i < count; ++i)
        samples[i] = static_cast<std::int16_t>(static_cast<int>(i * 7 % 30000) - 15000);
    return samples;
}

TEST_F(Clips, WavAndOggFilesAreDecodedWithTheirLayout) {
    // 11025 samples at 22050 a second make the 0.5 s expected below.
    const auto mono = Ramp(11025);
    WriteSound(Sound("knock.wav"), 1, 22050, mono);
    // Ramp counts single samples, so one second of two channels takes 2 * 44100. Vorbis is lossy,
    // so only the layout and length are compared.
    WriteSound(Sound("rain.ogg"), 2, 44100, Ramp(2 * 44100), SF_FORMAT_OGG | SF_FORMAT_VORBIS);
    std::string error;
    auto knock = AudioClip::Load(Sound("knock.wav"), error);
    ASSERT_TRUE(knock) << error;
    EXPECT_EQ(knock->channels(), 1);
    EXPECT_EQ(knock->sampleRate(), 22050);
    EXPECT_DOUBLE_EQ(knock->Length(), 0.5);
    EXPECT_EQ(knock->samples(), mono) << "16-bit PCM comes back sample for sample";
    auto rain = AudioClip::Load(Sound("rain.ogg"), error);
    ASSERT_TRUE(rain) << error;
    EXPECT_EQ(rain->channels(), 2);
    EXPECT_NEAR(rain->Length(), 1.0, 1e-3);
}

TEST_F(Clips, SceneSourcesFindClipsByNameInTheSoundsFolderOrInTheScene) {
    WriteSound(Sound("rain.wav"), 1, 44100, Ramp(44100));
    // 4410 samples at 44100 a second last 0.1 s.
    WriteSound(Sound("menu.ogg"), 1, 44100, Ramp(4410), SF_FORMAT_OGG | SF_FORMAT_VORBIS);
    WriteText(audio.folder() / "scenes" / "hall.json", R"({
  "assets": {"AudioClip": {"hush": {"seconds": 1.5}}},
  "objects": [
    {"name": "Window", "components": [{"type": "AudioSource", "clip": "rain", "loop": true, "volume": 0.5}]},
    {"name": "Menu", "components": [{"type": "AudioSource", "clip": "menu", "playOnAwake": false}]},
    {"name": "Pause", "components": [{"type": "AudioSource", "clip": "hush", "spatialBlend": 1}]}
  ]
})");
    std::vector<ContentError> errors;
    ASSERT_TRUE(audio.scenes().LoadNow("hall", &errors))
        << (errors.empty() ? "" : errors[0].ToString());
    auto source = [&](const char* path) {
        return audio.world().FindPath(path)->GetComponent<AudioSource>();
    };
    EXPECT_TRUE(source("/Window")->IsPlaying()) << "plays on awake";
    EXPECT_EQ(source("/Window")->volume, 0.5f);
    EXPECT_FALSE(source("/Menu")->IsPlaying());
    EXPECT_NEAR(source("/Menu")->clip->Length(), 0.1, 1e-3) << "an .ogg when there is no .wav";
    EXPECT_DOUBLE_EQ(source("/Pause")->clip->Length(), 1.5);
    EXPECT_TRUE(source("/Pause")->clip->silent());
}

TEST_F(Clips, AMissingSoundIsReportedWithTheSceneLineAndWhatToDo) {
    const ContentError e = LoadFailing(R"({
  "objects": [
    {"name": "Door", "components": [{"type": "AudioSource",
      "clip": "creak"}]}
  ]
})");
    // Only the file name is compared, since the folder differs from test to test.
    EXPECT_EQ(std::filesystem::path(e.file).filename(), "room.json");
    EXPECT_EQ(e.line, 4);
    EXPECT_EQ(e.objectPath, "/Door");
    EXPECT_EQ(e.field, "AudioSource.clip");
    EXPECT_NE(e.message.find("creak.wav"), std::string::npos) << e.message;
    EXPECT_NE(e.message.find("rendered by the build into sounds/"), std::string::npos) << e.message;
}

TEST_F(Clips, UnusableSoundFilesAreContentErrors) {
    WriteText(Sound("noise.wav"), "not a sound at all");
    WriteSound(Sound("quad.wav"), 4, 44100, Ramp(4 * 100));
    WriteSound(Sound("empty.wav"), 1, 44100, {});
    struct Case {
        const char* clip;
        const char* says;
    };
    // The first three names lead to a file that exists but cannot be used; the last two are
    // refused as names because they hold a path.
    for (const Case& c :
         {Case{"noise", "cannot read"}, Case{"quad", "must be mono or stereo"},
          Case{"empty", "holds no samples"}, Case{"../scenes/room", "not a sound name"},
          Case{"/etc/hosts", "not a sound name"}}) {
        const ContentError e =
            LoadFailing(std::string(R"({"objects": [{"name": "Box", "components": [
            {"type": "AudioSource", "clip": ")") +
                        c.clip + R"("}]}]})");
        EXPECT_EQ(e.line, 2) << c.clip;
        EXPECT_NE(e.message.find(c.says), std::string::npos) << c.clip << ": " << e.message;
    }
}

TEST_F(Clips, SilentClipDefinitionsMustGiveAPositiveLength) {
    // In turn: zero, negative, not a number, missing, a valid length beside an unknown key, and a
    // bare number in place of an object. Each message must show the accepted form.
    for (const char* definition :
         {R"({"seconds": 0})", R"({"seconds": -2})", R"({"seconds": "long"})", R"({})",
          R"({"seconds": 1, "rate": 8000})", R"(1.5)"}) {
        const ContentError e = LoadFailing(std::string(R"({"assets": {"AudioClip": {
            "hush": )") + definition + R"(}}, "objects": []})");
        EXPECT_EQ(e.line, 2) << definition;
        EXPECT_NE(e.message.find("{\"seconds\": 1.5}"), std::string::npos)
            << definition << ": " << e.message;
    }
}

}  // namespace
}  // namespace engine::test
