// The OpenAL backend, on OpenAL Soft's null output (as in CI) and on a loopback device, which
// mixes into memory only when asked: what the listener hears is then exact and repeatable.
//
// Sections: the device; play positions; placement; levels; pause and resume without a step.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>

#include "AudioTestWorld.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioTweens.h"
#include "engine/audio/OpenAlBackend.h"
#include "engine/core/Log.h"

namespace engine::test {
namespace {

// Outside CTest too, the tests run on the null output rather than a sound card.
const bool kNullOutput = setenv("ALSOFT_DRIVERS", "null", 0) == 0;

constexpr int kRate = 44100;
// 735 with no remainder, so a game frame and its share of sound last exactly the same time and
// positions can be compared without drift.
constexpr int kFrameSamples = kRate / 60;

// A constant level: any change of gain shows as a step between neighbouring samples.
std::shared_ptr<AudioClip> Level(double seconds) {
    // 16384 is half of the 16-bit full scale, so an unpanned clip at full volume renders as 0.5.
    // The sample count is cut to a whole number: 0.5 s gives 22050.
    return std::make_shared<AudioClip>(
        "level", 1, kRate,
        std::vector<std::int16_t>(static_cast<std::size_t>(seconds * kRate), 16384));
}

// Collects the text of warnings for as long as it lives. The sink holds this object's address, so
// the object must stay where it was made, and the destructor must remove the sink before the
// address goes stale. warnings is declared first so that it exists when the sink is added.
struct Lines {
    std::vector<std::string> warnings;
    Logger::SinkId sink = Logger::Get().AddSink([this](const LogLine& line) {
        if (line.level == LogLevel::Warning) warnings.emplace_back(line.text);
    });
    ~Lines() { Logger::Get().RemoveSink(sink); }
};

// --- The device ----------------------------------------------------------------------------------

TEST(OpenAlDevice, PlaysPausesResumesAndStopsOnTheNullOutput) {
    ASSERT_TRUE(kNullOutput);
    std::unique_ptr<AudioBackend> backend = OpenAudioOutput(AudioOutput::OpenAl);
    // Checked before the backend is moved away. It also rules out the null backend, which
    // OpenAudioOutput returns when no device opens and which would pass much of what follows.
    ASSERT_STREQ(backend->name(), "OpenAL");
    AudioTestWorld audio(std::move(backend));
    // This device mixes on its own clock, not by game frames, so the clip is far longer than the
    // test could take.
    AudioSource& s = audio.Source(Level(30.0));
    s.Play();
    audio.Frames(3);
    EXPECT_TRUE(s.IsPlaying());
    s.Pause();
    // Read after Pause, since the position may move right up to that call.
    const double held = s.time();
    EXPECT_FALSE(s.IsPlaying());
    audio.Frames(5);
    EXPECT_EQ(s.time(), held) << "the device's mixing goes on; the paused position does not";
    s.Play();
    EXPECT_TRUE(s.IsPlaying());
    // Not an equality: the device may already have mixed some more since Play.
    EXPECT_GE(s.time(), held);
    s.Stop();
    EXPECT_FALSE(s.IsPlaying());
    EXPECT_EQ(s.time(), 0.0);
}

TEST(OpenAlDevice, WithoutADeviceTheNullBackendStandsInWithOneLine) {
    Lines lines;
    // The warning still reaches the sink in lines while the log is quiet.
    QuietLog quiet;
    std::unique_ptr<AudioBackend> backend =
        OpenAudioOutput(AudioOutput::OpenAl, "No Such Sound Card");
    EXPECT_STREQ(backend->name(), "null");
    ASSERT_EQ(lines.warnings.size(), 1u);
    EXPECT_NE(lines.warnings[0].find("No Such Sound Card"), std::string::npos) << lines.warnings[0];
}

// Ties the game's time to the device's: the loopback device mixes only when Render is called, and
// Frames calls it once after each game frame. Tests place sources around ears, a listener that
// starts at the origin, and measure the samples that come back.
class Loopback : public ::testing::Test {
  protected:
    // ASSERT needs a function that returns void, so the device is opened here and not in a
    // constructor; a failure also skips the test body.
    void SetUp() override {
        std::string error;
        auto backend = OpenAlBackend::OpenLoopback(kRate, error);
        ASSERT_TRUE(backend) << error;
        // Taken before the move below, after which the world owns the backend. The pointer is good
        // only while audio lives.
        device = backend.get();
        audio = std::make_unique<AudioTestWorld>(std::move(backend));
        ears = &audio->world().CreateObject("Ears");
        ears->AddComponent<AudioListener>();
    }

    // Game frames, each followed by the frame's worth of sound; left and right interleaved.
    std::vector<float> Frames(int count) {
        std::vector<float> out(static_cast<std::size_t>(2 * kFrameSamples * count));
        for (int i = 0; i < count; ++i) {
            // The game steps first, so that settings changed by the test have reached the backend
            // before their frame is mixed.
            audio->Frames(1);
            // Each frame fills its own slot of 2 * 735 = 1470 floats; frame 3 starts at index
            // 4410.
            device->Render(std::span(out).subspan(static_cast<std::size_t>(2 * kFrameSamples * i),
                                                  2 * kFrameSamples));
        }
        return out;
    }

    // The mean absolute sample of each channel; for a constant clip this is its gain times its
    // level.
    struct Stereo {
        double left = 0, right = 0;
    };
    // The level of the frame after next: a change of placement or gain is ramped over the first.
    Stereo Settled() {
        Frames(1);
        const std::vector<float> out = Frames(1);
        Stereo level;
        // Even indices are left and odd ones right, so a frame holds out.size() / 2 pairs, the
        // divisor used below.
        for (std::size_t i = 0; i < out.size(); i += 2) {
            level.left += std::abs(out[i]);
            level.right += std::abs(out[i + 1]);
        }
        level.left /= out.size() / 2.0;
        level.right /= out.size() / 2.0;
        return level;
    }

    AudioSource& Placed(const glm::vec3& at) {
        AudioSource& s = audio->Source(Level(1.0));
        // The clip lasts 60 frames and each Settled takes two, so a long table of cases could
        // outlast it without the loop.
        s.loop = true;
        s.spatialBlend = 1.0f;
        // Up to 5 units away a source keeps its full level, so tests at that distance hear
        // direction alone.
        s.minDistance = 5.0f;
        s.transform().SetPosition(at);
        return s;
    }

    OpenAlBackend* device = nullptr;
    std::unique_ptr<AudioTestWorld> audio;
    // Owned by the world inside audio.
    GameObject* ears = nullptr;
};

// --- Play positions ------------------------------------------------------------------------------

TEST_F(Loopback, ThePlayPositionIsWhatTheDeviceHasMixed) {
    // 0.5 s is 22050 samples, exactly 30 frames of 735. The frames below add up to that: 15 before
    // the pause, then 6 and 9 after it.
    AudioSource& s = audio->Source(Level(0.5));
    s.Play();
    Frames(15);
    // 15 * 735 / 44100 = 0.25 s, counted in mixed samples.
    EXPECT_DOUBLE_EQ(s.time(), 15.0 * kFrameSamples / kRate);
    s.Pause();
    Frames(10);
    EXPECT_DOUBLE_EQ(s.time(), 15.0 * kFrameSamples / kRate) << "held while paused";
    s.Play();
    Frames(6);
    EXPECT_DOUBLE_EQ(s.time(), 21.0 * kFrameSamples / kRate) << "resumed where it was paused";
    EXPECT_TRUE(s.IsPlaying());
    Frames(9);
    EXPECT_FALSE(s.IsPlaying()) << "half a second has been mixed";
    EXPECT_EQ(s.time(), 0.0);
}

TEST_F(Loopback, SourcesBeyondWhatTheDeviceHasAreNotHeardAndSaySo) {
    Lines lines;
    QuietLog quiet;
    std::vector<AudioSource*> sources;
    for (int i = 0; i < 300; ++i) {
        sources.push_back(&audio->Source(Level(1.0)));
        sources.back()->Play();
    }
    Frames(1);
    const auto playing = std::count_if(sources.begin(), sources.end(),
                                       [](AudioSource* s) { return s->IsPlaying(); });
    // The bounds are wide because the number of sources depends on the device; what matters is
    // that some are left out and many are not.
    EXPECT_LT(playing, 300);
    EXPECT_GT(playing, 100);
    EXPECT_EQ(lines.warnings.size(), 1u) << "one line, not one for each source left out";
    for (AudioSource* s : sources) s->Stop();
    // Stops fade out in the mix, so frames are rendered before a voice is asked for again.
    Frames(2);
    sources.back()->Play();
    EXPECT_TRUE(sources.back()->IsPlaying()) << "stopped sources went back to the pool";
}

// --- Placement -----------------------------------------------------------------------------------

enum class Side { Left, Centre, Right, Unclear };

// One side must be over four times as loud as the other to count, and centre means a difference
// under 5% of the sum. 0.1 and 0.5 give Right, 0.49 and 0.51 give Centre, 0.3 and 0.5 give
// Unclear. Silence is Unclear too, since 0 < 0 is false, so a source that is not heard cannot pass
// as centred.
Side SideOf(double left, double right) {
    if (right > 4 * left) return Side::Right;
    if (left > 4 * right) return Side::Left;
    if (std::abs(left - right) < 0.05 * (left + right)) return Side::Centre;
    return Side::Unclear;
}

TEST_F(Loopback, SoundsArePannedToTheSideTheyAreOnFromTheListener) {
    struct Case {
        glm::vec3 ears;
        glm::vec3 turn;  // Euler degrees of the listener.
        glm::vec3 source;
        Side heard;
    };
    // Unturned ears face +z with +x to the right. Turned 90 degrees about y they face +x, so +z is
    // on the left; a roll of 180 swaps the sides. In the last row the ears face -x and the source
    // lies 5 along +z from them, which is on the right; the rows with moved ears show that the
    // offset counts and not the world position.
    const Case cases[] = {
        {{0, 0, 0}, {0, 0, 0}, {5, 0, 0}, Side::Right},
        {{0, 0, 0}, {0, 0, 0}, {-5, 0, 0}, Side::Left},
        {{0, 0, 0}, {0, 0, 0}, {0, 0, 5}, Side::Centre},
        {{0, 0, 0}, {0, 90, 0}, {0, 0, 5}, Side::Left},
        {{0, 0, 0}, {0, 90, 0}, {0, 0, -5}, Side::Right},
        {{0, 0, 0}, {0, 180, 0}, {5, 0, 0}, Side::Left},
        {{0, 0, 0}, {0, 0, 180}, {5, 0, 0}, Side::Left},
        {{10, 0, 0}, {0, 0, 0}, {5, 0, 0}, Side::Left},
        {{10, 0, 20}, {0, -90, 0}, {10, 0, 25}, Side::Right},
    };
    AudioSource& s = Placed({0, 0, 0});
    s.Play();
    for (const Case& c : cases) {
        ears->transform().SetPosition(c.ears);
        ears->transform().SetEulerAngles(c.turn);
        s.transform().SetPosition(c.source);
        // One source plays through all the cases, so the ramp from the previous placement has to
        // be over before the level is read.
        const Stereo level = Settled();
        EXPECT_EQ(SideOf(level.left, level.right), c.heard)
            << "ears at " << c.ears.x << "," << c.ears.z << " turned " << c.turn.y << "/"
            << c.turn.z << ", source at " << c.source.x << "," << c.source.z << ": left "
            << level.left << ", right " << level.right;
    }
}

TEST_F(Loopback, SpatialBlendGoesFromFlatToFullyPlaced) {
    AudioSource& s = Placed({5, 0, 0});
    s.Play();
    double share = -1;
    // The blends must rise, since each share is compared with the one before; the starting share
    // of -1 lets the first pass.
    for (float blend : {0.0f, 0.25f, 0.5f, 0.75f, 1.0f}) {
        s.spatialBlend = blend;
        const Stereo level = Settled();
        // The right channel's part of the whole: 0.5 is unpanned and 1 is entirely right.
        const double right = level.right / (level.left + level.right);
        EXPECT_GT(right, share) << "panned further right at a blend of " << blend;
        if (blend == 0.0f) {
            EXPECT_NEAR(right, 0.5, 1e-3) << "flat is unpanned";
        }
        if (blend == 1.0f) {
            EXPECT_GT(right, 0.95);
        }
        share = right;
    }
}

TEST_F(Loopback, StereoClipsArePlacedAsMonoOnesAreAndPlayThroughWhenFlat) {
    // Sound in the left channel only.
    std::vector<std::int16_t> samples(2 * kRate, 0);
    // Every even index is a left sample; the right ones stay zero.
    for (std::size_t i = 0; i < samples.size(); i += 2) samples[i] = 16384;
    AudioSource& s = Placed({5, 0, 0});
    s.SetClip(std::make_shared<AudioClip>("left only", 2, kRate, std::move(samples)));
    s.Play();
    const Stereo placed = Settled();
    // The sound exists only in the clip's left channel and yet is heard on the right, so position
    // decides the side and not the channel.
    EXPECT_EQ(SideOf(placed.left, placed.right), Side::Right) << placed.left << " " << placed.right;
    s.spatialBlend = 0.0f;
    const Stereo flat = Settled();
    // 16384 / 32768 = 0.5, with nothing spilling into the right channel.
    EXPECT_NEAR(flat.left, 0.5, 1e-3) << "each channel to its own side, at its own level";
    EXPECT_NEAR(flat.right, 0.0, 1e-3);
}

TEST_F(Loopback, FlatSoundsFollowTheListenerAtFullLevel) {
    AudioSource& s = audio->Source(Level(1.0));
    s.loop = true;
    // Far away and to one side, which would show in both level and panning if a flat source used
    // its position.
    s.transform().SetPosition({100, 0, 0});
    s.Play();
    const Stereo near = Settled();
    ears->transform().SetPosition({-300, 0, 40});
    ears->transform().SetEulerAngles({0, 70, 0});
    const Stereo far = Settled();
    EXPECT_NEAR(far.left, near.left, 1e-4);
    EXPECT_NEAR(far.right, near.right, 1e-4);
    EXPECT_NEAR(near.left, near.right, 1e-4);
}

// --- Levels --------------------------------------------------------------------------------------

TEST_F(Loopback, LevelFallsWithDistanceBetweenTheMinimumAndTheMaximum) {
    AudioSource& s = Placed({0, 0, 5});
    s.maxDistance = 20.0f;
    s.Play();
    // The other levels are divided by this one, so the panning gain of a source straight ahead
    // cancels out.
    const double atMinimum = Settled().left;
    struct Case {
        float distance;
        double level;  // Of the level at the minimum distance.
    };
    // The level is the minimum over the distance: 5 / 10 = 0.5 and 5 / 20 = 0.25. At 2 the
    // distance counts as 5 and gives 1.0; at 80 it counts as the maximum of 20 and stays at 0.25.
    for (const Case& c : {Case{2, 1.0}, Case{10, 0.5}, Case{20, 0.25}, Case{80, 0.25}}) {
        s.transform().SetPosition({0, 0, c.distance});
        EXPECT_NEAR(Settled().left / atMinimum, c.level, 1e-3) << c.distance << " m";
    }
}

TEST_F(Loopback, VolumeMuteAndTheMasterVolumeScaleWhatIsHeard) {
    AudioSource& s = audio->Source(Level(1.0));
    s.loop = true;
    s.Play();
    const double full = Settled().left;
    // Everything below is divided by full, so a silent source must end the test here.
    ASSERT_GT(full, 0.1);
    struct Case {
        float volume;
        bool mute;
        float master;
        double level;
    };
    // Volume and master multiply: 0.5 * 0.5 = 0.25. The last row follows the muted one and shows
    // that the full level comes back.
    for (const Case& c : {Case{0.5f, false, 1.0f, 0.5}, Case{1.0f, false, 0.25f, 0.25},
                          Case{0.5f, false, 0.5f, 0.25}, Case{1.0f, true, 1.0f, 0.0},
                          Case{1.0f, false, 1.0f, 1.0}}) {
        s.volume = c.volume;
        s.mute = c.mute;
        audio->audio().SetMasterVolume(c.master);
        EXPECT_NEAR(Settled().left / full, c.level, 1e-3)
            << c.volume << " " << c.mute << " " << c.master;
    }
}

TEST_F(Loopback, AVolumeFadeIsHeardFrameByFrame) {
    AudioSource& s = audio->Source(Level(2.0));
    s.Play();
    const double full = Settled().left;
    FadeVolume(audio->world(), s, 0.0f, 0.5).SetEase(Ease::Linear);
    // The fade lasts 30 of these 40 frames, rendered in one run so that single frames can be
    // picked out afterwards.
    const std::vector<float> out = Frames(40);
    auto levelAt = [&](int frame) {
        // The first left sample of the given frame.
        return std::abs(out[static_cast<std::size_t>(2 * kFrameSamples * frame)]) / full;
    };
    // Each frame lowers the volume by 1/30, about 0.033, so the tolerance allows for a lag of one
    // frame.
    EXPECT_NEAR(levelAt(15), 0.5, 0.05);
    // Five frames past the end of the fade, with any ramp finished, the output is exactly zero.
    EXPECT_EQ(levelAt(35), 0.0);
}

// --- Pause and resume without a step -------------------------------------------------------------

double LargestStep(const std::vector<float>& out) {
    double step = 0;
    // Two apart is the previous sample of the same channel; the direct neighbour belongs to the
    // other one, and its panning would count as a step.
    for (std::size_t i = 2; i < out.size(); ++i)
        step = std::max(step, double(std::abs(out[i] - out[i - 2])));
    return step;
}

TEST_F(Loopback, PausingResumingAndStoppingMakeNoStepInTheSignal) {
    AudioSource& s = audio->Source(Level(1.0));
    s.loop = true;
    s.Play();
    std::vector<float> out = Frames(5);
    // The steady level, which each resume must reach again.
    const float level = out.back();
    ASSERT_GT(level, 0.1f);
    // Appends to out as well as returning the new part, so that steps at the joints between calls
    // are measured too.
    auto more = [&](int frames) {
        const std::vector<float> next = Frames(frames);
        out.insert(out.end(), next.begin(), next.end());
        return next;
    };
    s.Pause();
    EXPECT_EQ(more(10).back(), 0.0f) << "silent while paused";
    s.Play();
    EXPECT_FLOAT_EQ(more(10).back(), level) << "back to full level";
    s.Pause();
    // No sound is rendered between the two calls, so the resume meets a pause whose ramp has not
    // run yet.
    s.Play();
    EXPECT_FLOAT_EQ(more(10).back(), level) << "resumed before the pause completed";
    s.Stop();
    EXPECT_EQ(more(5).back(), 0.0f);
    // The level is over 0.1, so switching the gain at once would make a step at least ten times
    // this limit.
    EXPECT_LT(LargestStep(out), 0.01) << "the gain is ramped, never switched";
}

}  // namespace
}  // namespace engine::test
