// Sources, the listener and the audio system on the null backend: play positions advance by each
// frame's real time, exactly.

#include <gtest/gtest.h>

#include "AudioTestWorld.h"
#include "RecordingBackend.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioTweens.h"
#include "engine/core/Log.h"

namespace engine::test {
namespace {

// Runs sources on a backend that writes what it is told into recording, so a test can check both
// the source's own state and what reached the output. Time moves only through audio.Frames, which
// makes positions predictable: 30 frames are half a second. recording is declared before audio and
// so outlives the world whose backend writes to it.
class Sources : public ::testing::Test {
  protected:
    Recording recording;
    AudioTestWorld audio{std::make_unique<RecordingBackend>(recording)};

    static std::shared_ptr<AudioClip> Seconds(double seconds) {
        return AudioClip::Silent("test", seconds);
    }
};

TEST_F(Sources, NonLoopingClipStopsPlayingAfterItsLength) {
    AudioSource& s = audio.Source(Seconds(1.0));
    s.Play();
    EXPECT_TRUE(s.IsPlaying());
    // One frame short of the end: 59/60 s of a one-second clip.
    audio.Frames(59);
    EXPECT_TRUE(s.IsPlaying());
    EXPECT_NEAR(s.time(), 59 * kFrame, 1e-9);
    audio.Frames(1);
    EXPECT_FALSE(s.IsPlaying()) << "sixty frames of 1/60 s play out a one-second clip";
    // Running out rewinds the source, just as Stop does.
    EXPECT_EQ(s.time(), 0.0);
}

TEST_F(Sources, PauseHoldsThePositionAndPlayResumesFromIt) {
    AudioSource& s = audio.Source(Seconds(2.0));
    s.Play();
    audio.Frames(30);
    s.Pause();
    EXPECT_FALSE(s.IsPlaying());
    // 90 frames are 1.5 s, just the time the clip had left, so a pause that let the position run
    // on would have reached the end here.
    audio.Frames(90);
    EXPECT_NEAR(s.time(), 0.5, 1e-9) << "held while paused";
    s.Play();
    EXPECT_TRUE(s.IsPlaying());
    EXPECT_NEAR(s.time(), 0.5, 1e-9) << "resumed, not restarted";
    audio.Frames(30);
    EXPECT_NEAR(s.time(), 1.0, 1e-9);
    audio.Frames(60);
    EXPECT_FALSE(s.IsPlaying()) << "ends after the time it had left";
}

TEST_F(Sources, PlayOnAPlayingSourceRestartsAndStopRewinds) {
    AudioSource& s = audio.Source(Seconds(2.0));
    s.Play();
    audio.Frames(30);
    // Play has two meanings: on a paused source it resumes, on a playing one it starts again from
    // zero.
    s.Play();
    EXPECT_EQ(s.time(), 0.0);
    EXPECT_TRUE(s.IsPlaying());
    audio.Frames(30);
    s.Stop();
    EXPECT_FALSE(s.IsPlaying());
    EXPECT_EQ(s.time(), 0.0);
    // If Pause marked a stopped source as paused, the Play after it would count as a resume rather
    // than a start.
    s.Pause();
    s.Play();
    EXPECT_TRUE(s.IsPlaying()) << "pausing a stopped source leaves it stopped; Play starts it";
    EXPECT_EQ(s.time(), 0.0);
}

TEST_F(Sources, LoopingSourceKeepsPlayingAndWrapsItsPosition) {
    AudioSource& s = audio.Source(Seconds(0.5));
    s.loop = true;
    s.Play();
    // 135 frames are 2.25 s: four whole turns of 0.5 s and 0.25 s into the fifth.
    audio.Frames(135);
    EXPECT_TRUE(s.IsPlaying());
    EXPECT_NEAR(s.time(), 0.25, 1e-9) << "2.25 s into a 0.5 s loop";
}

TEST_F(Sources, PitchSetsTheSpeedOfPlay) {
    AudioSource& s = audio.Source(Seconds(1.0));
    s.pitch = 2.0f;
    s.Play();
    // 15 frames are 0.25 s of real time, which a pitch of 2 turns into 0.5 s of the clip.
    audio.Frames(15);
    EXPECT_NEAR(s.time(), 0.5, 1e-9);
    audio.Frames(15);
    EXPECT_FALSE(s.IsPlaying()) << "twice as fast ends in half the time";
}

// Starts a clip and waits on scaled game time, as a game step does.
class Stepper : public Component {
  public:
    AudioSource* source = nullptr;
    bool waited = false;

    Sequence PlayThenWait(double seconds) {
        source->Play();
        co_await Wait(seconds);
        waited = true;
    }
};

TEST_F(Sources, SoundRunsOnRealTimeWhileScaledWaitsStandStill) {
    AudioSource& s = audio.Source(Seconds(1.0));
    auto* stepper = s.gameObject().AddComponent<Stepper>();
    stepper->source = &s;
    // Stopped before the sequence starts, so none of its wait can pass. The 60 frames that follow
    // would otherwise be twice what the 0.5 s wait needs.
    audio.world().SetTimeScale(0);
    stepper->StartSequence(stepper->PlayThenWait(0.5));
    audio.Frames(30);
    EXPECT_TRUE(s.IsPlaying());
    EXPECT_NEAR(s.time(), 0.5, 1e-9) << "the sound plays on while the game is paused";
    audio.Frames(30);
    EXPECT_FALSE(s.IsPlaying()) << "and ends on time";
    EXPECT_FALSE(stepper->waited) << "while the scaled wait has not moved";
    audio.world().SetTimeScale(1);
    // With the scale back at 1, 30 frames supply the whole 0.5 s, which shows that nothing had
    // been counted before.
    audio.Frames(30);
    EXPECT_TRUE(stepper->waited);
}

TEST_F(Sources, SetClipStopsAPlayingSource) {
    AudioSource& s = audio.Source(Seconds(1.0));
    s.Play();
    audio.Frames(10);
    auto other = Seconds(3.0);
    s.SetClip(other);
    EXPECT_FALSE(s.IsPlaying());
    EXPECT_EQ(s.clip.get(), other.get());
    EXPECT_STREQ(s.clip.label(), "clip") << "the field keeps its name for missing-reference lines";
    s.Play();
    // 120 frames are 2 s, past the end of the old one-second clip but within the new one.
    audio.Frames(120);
    EXPECT_TRUE(s.IsPlaying()) << "plays the new clip, three seconds long";
}

TEST_F(Sources, FadeVolumeReachesItsTargetOverItsTime) {
    AudioSource& s = audio.Source(Seconds(5.0));
    s.Play();
    // A linear ease makes the midpoint easy to work out: from 1.0 to 0.2, half the time gives 0.6.
    FadeVolume(audio.world(), s, 0.2f, 1.0).SetEase(Ease::Linear);
    audio.Frames(30);
    EXPECT_NEAR(s.volume, 0.6f, 1e-4f);
    // The only source played here has voice 1; at() throws if that voice is missing instead of
    // adding an empty one.
    EXPECT_NEAR(recording.voices.at(1).gain, 0.6f, 1e-4f)
        << "the output follows the fade frame by frame";
    audio.Frames(30);
    EXPECT_FLOAT_EQ(s.volume, 0.2f);
    EXPECT_FALSE(audio.world().tweens().IsTweening(s));
}

TEST_F(Sources, FadeEndsQuietlyWhenTheSourceGoesAway) {
    AudioSource& s = audio.Source(Seconds(5.0));
    FadeVolume(audio.world(), s, 0.0f, 1.0);
    audio.Frames(10);
    audio.world().Destroy(s.gameObject());
    // Only 20 of the fade's 60 frames have passed by now, so the tween is gone because its source
    // is, not because it ran out.
    audio.Frames(10);
    EXPECT_EQ(audio.world().tweens().ActiveCount(), 0u);
}

TEST_F(Sources, MasterVolumeIsKeptInRangeAndReachesTheOutput) {
    AudioSystem& system = audio.audio();
    EXPECT_EQ(system.masterVolume(), 1.0f);
    // One value within the range and one beyond each end. The backend is checked without a frame
    // in between, so the setter itself must pass the limited value on.
    for (auto [set, expected] : {std::pair{0.3f, 0.3f}, {1.5f, 1.0f}, {-0.5f, 0.0f}}) {
        system.SetMasterVolume(set);
        EXPECT_EQ(system.masterVolume(), expected) << set;
        EXPECT_EQ(recording.masterVolume, expected) << set;
    }
}

TEST_F(Sources, SettingsReachTheOutputInRangeAndFollowTheObject) {
    AudioSource& s = audio.Source(Seconds(5.0));
    // All of these are out of range or contradict each other, and they are set before Play, with
    // no frame stepped, so Play itself must hand over settings already put in range.
    s.volume = 1.7f;
    s.pitch = -1.0f;
    s.spatialBlend = 2.0f;
    s.minDistance = 4.0f;
    s.maxDistance = 2.0f;
    s.Play();
    const VoiceSettings& v = recording.voices.at(1);
    EXPECT_EQ(v.gain, 1.0f);
    EXPECT_GT(v.pitch, 0.0f);
    EXPECT_EQ(v.spatialBlend, 1.0f);
    // The maximum of 2 lies below the minimum of 4 and is raised to it.
    EXPECT_EQ(v.maxDistance, 4.0f) << "never nearer than the minimum distance";

    s.transform().SetPosition({3, 1, -2});
    s.mute = true;
    // Changes made while a source plays reach the voice with the next frame.
    audio.Frames(1);
    EXPECT_EQ(recording.voices.at(1).position, glm::vec3(3, 1, -2));
    // Muting sets the gain to zero but keeps the voice, so the lookup still succeeds.
    EXPECT_EQ(recording.voices.at(1).gain, 0.0f);
}

TEST_F(Sources, TheListenerEnabledLastHears) {
    GameObject& first = audio.world().CreateObject("First ears");
    first.AddComponent<AudioListener>();
    first.transform().SetPosition({1, 2, 3});
    GameObject& second = audio.world().CreateObject("Second ears");
    second.AddComponent<AudioListener>();
    second.transform().SetPosition({-4, 0, 0});
    // A turn of 90 degrees about y points the listener along +x, which the forward vector
    // confirms.
    second.transform().SetEulerAngles({0, 90, 0});
    audio.Frames(1);
    EXPECT_EQ(recording.listener.position, glm::vec3(-4, 0, 0));
    EXPECT_NEAR(recording.listener.forward.x, 1.0f, 1e-6f);
    // The first listener was never switched off, so it takes over again as soon as the later one
    // goes.
    second.SetActive(false);
    audio.Frames(1);
    EXPECT_EQ(recording.listener.position, glm::vec3(1, 2, 3));
}

TEST_F(Sources, SwitchingTheObjectOrTheSourceOffStopsIt) {
    AudioSource& s = audio.Source(Seconds(5.0));
    s.Play();
    audio.Frames(10);
    s.gameObject().SetActive(false);
    EXPECT_FALSE(s.IsPlaying());
    // Switching off is a stop and not a pause: the position is lost.
    EXPECT_EQ(s.time(), 0.0);
    QuietLog quiet;
    s.Play();
    EXPECT_FALSE(s.IsPlaying()) << "a switched-off source does not play";
    s.gameObject().SetActive(true);
    s.Play();
    EXPECT_TRUE(s.IsPlaying());
    s.SetEnabled(false);
    EXPECT_FALSE(s.IsPlaying());
}

TEST_F(Sources, PlayOnAwakePlaysOnlyOnTheFirstEnable) {
    GameObject& o = audio.world().CreateObject("Rain");
    auto* s = o.AddComponent<AudioSource>();
    EXPECT_FALSE(s->IsPlaying()) << "no clip yet when it was enabled";
    GameObject& p = audio.world().CreateObject("Drip");
    // Switched off before the source is added, so the clip can be set before the source is first
    // enabled. The object above was active, and its source was enabled with no clip to play.
    p.SetActive(false);
    auto* t = p.AddComponent<AudioSource>();
    t->clip = Seconds(5.0);
    p.SetActive(true);
    EXPECT_TRUE(t->IsPlaying());
    // Off and on again: the second enable must not start the clip, though playOnAwake is still
    // set.
    p.SetActive(false);
    p.SetActive(true);
    EXPECT_FALSE(t->IsPlaying());
}

TEST_F(Sources, DestroyedSourcesFreeTheirVoices) {
    AudioSource& a = audio.Source(Seconds(5.0), "A");
    AudioSource& b = audio.Source(Seconds(5.0), "B");
    a.Play();
    b.Play();
    EXPECT_EQ(recording.voices.size(), 2u);
    // One goes with its whole object and the other as a component alone; both ways must give the
    // voice back.
    audio.world().Destroy(a.gameObject());
    audio.world().Destroy(b);
    audio.Frames(1);
    EXPECT_TRUE(recording.voices.empty());
}

TEST_F(Sources, EverySourceOfTheSceneIsFoundToPauseAndResume) {
    for (const char* name : {"Rain", "Clock", "Heart"}) audio.Source(Seconds(5.0), name).Play();
    // Never played, so it must stay out of the paused list; a later Play would start it instead of
    // resuming it.
    audio.Source(Seconds(5.0), "Silent");
    audio.Frames(6);
    std::vector<AudioSource*> paused;
    for (AudioSource* s : audio.world().FindAll<AudioSource>())
        if (s->IsPlaying()) {
            s->Pause();
            paused.push_back(s);
        }
    ASSERT_EQ(paused.size(), 3u);
    audio.Frames(30);
    for (AudioSource* s : paused) s->Play();
    audio.Frames(6);
    // Six frames before the pause and six after make 0.2 s; the 30 between do not count.
    for (AudioSource* s : paused) EXPECT_NEAR(s->time(), 0.2, 1e-9) << s->gameObject().name();
}

}  // namespace
}  // namespace engine::test
