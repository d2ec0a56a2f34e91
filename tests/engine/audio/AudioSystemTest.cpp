// Playing, timing, attenuation, pausing and recording of sounds on the
// loopback output (mixed only when asked), and the silent fallback.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/HeadlessDriver.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"

namespace fc::test {
namespace {

// Frame length for the stepped tests; durations below turn into frame counts at 60 a second.
constexpr float kFrame = 1.0f / 60.0f;
constexpr int kRate = 44100;

// A constant level instead of a wave, so the mean of the mixed output follows the gain directly,
// whichever part of the clip is mixed. The frame count is cut to a whole number: 0.25 s gives
// 11025 frames.
AudioClipRef Tone(const std::string& name, double seconds, int16_t level = 16000) {
    std::string error;
    auto frames = static_cast<size_t>(seconds * kRate);
    return AudioClip::FromSamples(name, 1, kRate, std::vector<int16_t>(frames, level), error);
}

// Settings for output that is mixed only through RenderMix, with a voice limit that a test can
// shrink.
AudioSettings Loopback(size_t voices = 48) {
    AudioSettings s;
    s.output = AudioOutput::Loopback;
    s.maxVoices = voices;
    return s;
}

class AudioTest : public ::testing::Test {
protected:
    // The camera keeps its default pose, so the listener starts at the origin facing +Z, with +X
    // on its right.
    explicit AudioTest(AudioSettings settings = Loopback()) : audio(world.AddSystem<AudioSystem>(world, settings)) {
        Log::SetEcho(false);
        GameObject& camera = world.CreateObject("Camera");
        camera.AddComponent<AudioListener>();
    }

    // Without a position the source sits at the origin, where the listener is too. The world owns
    // the object, so the reference is good only until the object is destroyed.
    AudioSource& MakeSource(const std::string& name, Vec3 at = Vec3(0.0f)) {
        GameObject& o = world.CreateObject(name);
        o.transform.SetPosition(at);
        return o.AddComponent<AudioSource>();
    }

    // Mean absolute level of one channel (0 left, 1 right) over `frames` mixed frames.
    float MixLevel(int frames = 2048, size_t channel = 0) {
        std::vector<float> out;
        EXPECT_TRUE(audio.RenderMix(out, frames));
        double sum = 0.0;
        // The output is interleaved stereo: starting at the channel number and stepping by 2 stays
        // on one side.
        for (size_t i = channel; i < out.size(); i += 2) sum += std::fabs(out[i]);
        // One channel has one sample per frame, so the divisor is the frame count and not the size
        // of the buffer.
        return static_cast<float>(sum / frames);
    }

    // Must stay above audio and driver: members are built in the order of declaration, and both of
    // them use the world while being built.
    World world;
    AudioSystem& audio;
    HeadlessDriver driver{world};
};

TEST_F(AudioTest, OneShotOverlapsTheMainClipAndIsRecorded) {
    AudioSource& music = MakeSource("Music");
    music.clip = Tone("theme", 2.0);
    music.loop = true;
    music.volume = 0.8f;
    music.Play();
    driver.StepFrames(30, kFrame);
    // The scale multiplies the source's own volume, so the log should show 0.8 x 0.5 = 0.4.
    music.PlayOneShot(Tone("shot", 0.25), 0.5f);

    const auto& log = audio.PlayLog();
    ASSERT_EQ(log.size(), 2u);
    EXPECT_EQ(log[0].clipName, "theme");
    EXPECT_TRUE(log[0].loop);
    EXPECT_FALSE(log[0].oneShot);
    EXPECT_FLOAT_EQ(log[0].volume, 0.8f);
    EXPECT_DOUBLE_EQ(log[0].startTime, 0.0);
    EXPECT_EQ(log[1].clipName, "shot");
    EXPECT_TRUE(log[1].oneShot);
    EXPECT_EQ(log[1].objectName, "Music");
    EXPECT_EQ(log[1].source.Get(), &music);
    EXPECT_FLOAT_EQ(log[1].volume, 0.4f);
    EXPECT_NEAR(log[1].startTime, 30 * kFrame, 1e-6);
    EXPECT_EQ(audio.ActiveVoiceCount(), 2u);

    // The one-shot ends after its 0.25 s; the looping clip goes on past its own length.
    driver.StepFrames(16, kFrame);
    EXPECT_EQ(audio.ActiveVoiceCount(), 1u);
    driver.RunSeconds(3.0, kFrame);
    EXPECT_TRUE(music.IsPlaying());
    music.Stop();
    EXPECT_FALSE(music.IsPlaying());
    EXPECT_EQ(audio.ActiveVoiceCount(), 0u);
}

// The gain is min / distance, with the distance held between min and max, and spatialBlend mixes
// it with 1. At distance 4 that is 2 / 4 = 0.5, and a blend of 0.5 gives halfway between 1 and
// 0.5, which is 0.75. At distance 40 it stays 2 / 10 = 0.2.
TEST_F(AudioTest, PositionalVolumeFollowsClampedInverseDistance) {
    struct Case {
        float distance;
        float blend;
        float volume;
    };
    // minDistance 2, maxDistance 10.
    const Case cases[] = {
        {1.0f, 1.0f, 1.0f},    // inside min: full
        {2.0f, 1.0f, 1.0f},    // at min
        {4.0f, 1.0f, 0.5f},    // 2 x min: half
        {10.0f, 1.0f, 0.2f},   // at max: min / max
        {40.0f, 1.0f, 0.2f},   // beyond max: no quieter
        {4.0f, 0.0f, 1.0f},    // flat sound: no attenuation
        {4.0f, 0.5f, 0.75f},   // half positional
    };
    AudioClipRef clip = Tone("step", 0.1);
    for (const Case& c : cases) {
        // Earlier rows' sources stay in the world, so the check reads the last log entry, which
        // belongs to this row.
        AudioSource& s = MakeSource("Soldier", Vec3(0.0f, 0.0f, c.distance));
        s.spatialBlend = c.blend;
        s.minDistance = 2.0f;
        s.maxDistance = 10.0f;
        s.PlayOneShot(clip);
        ASSERT_FALSE(audio.PlayLog().empty());
        EXPECT_NEAR(audio.PlayLog().back().volume, c.volume, 1e-6)
            << "distance " << c.distance << ", blend " << c.blend;
    }
}

TEST_F(AudioTest, MixedLevelFollowsTheGainAndTheListenerMoves) {
    // The distance equals minDistance, so the first measurement is taken at full gain.
    AudioSource& s = MakeSource("Engine", Vec3(0.0f, 0.0f, 1.0f));
    s.clip = Tone("hum", 5.0);
    s.loop = true;
    s.spatialBlend = 1.0f;
    s.minDistance = 1.0f;
    s.Play();
    driver.StepFrames(1, kFrame);
    MixLevel();  // past the start-up ramp
    float near = MixLevel();
    ASSERT_GT(near, 0.05f);

    // The listener backs off to 2 x min along the same line: half the level.
    world.FindObject("Camera")->transform.SetPosition(Vec3(0.0f, 0.0f, -1.0f));
    driver.StepFrames(1, kFrame);
    // This block is thrown away because the gain glides to its new value; measuring it would mix
    // old and new levels.
    MixLevel();
    // Dividing by the earlier level cancels everything the two measurements share and leaves the
    // change in distance: 1 / 2 = 0.5.
    EXPECT_NEAR(MixLevel() / near, 0.5f, 0.02f);
    EXPECT_NEAR(s.EffectiveGain(), 0.5f, 1e-6);

    s.mute = true;
    driver.StepFrames(1, kFrame);
    MixLevel();
    EXPECT_LT(MixLevel(), 1e-4f);
}

TEST_F(AudioTest, PositionalSoundComesFromItsSideOfTheListener) {
    AudioSource& s = MakeSource("Right", Vec3(3.0f, 0.0f, 0.0f));
    s.clip = Tone("hum", 5.0);
    s.loop = true;
    s.spatialBlend = 1.0f;
    s.Play();
    driver.StepFrames(1, kFrame);
    MixLevel();
    // The two calls mix consecutive blocks, not the same one. They can be compared because the
    // tone is constant.
    EXPECT_GT(MixLevel(2048, 1), 2.0f * MixLevel(2048, 0)) << "a sound at +X is on the right";

    // Turned round (facing -Z), the same sound is on the listener's left.
    world.FindObject("Camera")->transform.SetRotation(EulerRotation({0.0f, 180.0f, 0.0f}));
    driver.StepFrames(1, kFrame);
    MixLevel();
    EXPECT_GT(MixLevel(2048, 0), 2.0f * MixLevel(2048, 1));
}

TEST_F(AudioTest, SoundsEndAfterTheirLengthAtTheirPitch) {
    struct Case {
        float pitch;
        int framesPlaying;  // 60 frames a second, 0.5 s clip
    };
    // The playing time is the clip length divided by the pitch: 0.5 s at pitch 2 is 0.25 s, or 15
    // frames.
    for (Case c : {Case{1.0f, 30}, Case{2.0f, 15}, Case{0.5f, 60}}) {
        AudioSource& s = MakeSource("Voice");
        s.clip = Tone("line", 0.5);
        s.pitch = c.pitch;
        s.Play();
        // After exactly the clip's length the source still counts as playing; the frame after that
        // ends it.
        driver.StepFrames(c.framesPlaying, kFrame);
        EXPECT_TRUE(s.IsPlaying()) << "pitch " << c.pitch;
        driver.StepFrames(1, kFrame);
        EXPECT_FALSE(s.IsPlaying()) << "pitch " << c.pitch;
    }
}

TEST_F(AudioTest, PlayRestartsTheMainClipAndEmptyClipOnlyStops) {
    AudioSource& s = MakeSource("Music");
    s.clip = Tone("a", 1.0);
    s.Play();
    s.PlayOneShot(Tone("fx", 1.0));
    s.Play();
    EXPECT_EQ(audio.ActiveVoiceCount(), 2u) << "the replaced main clip frees its voice, the one-shot stays";
    s.clip = nullptr;
    // Playing without a clip still stops the current main sound, but starts and records nothing.
    // The log therefore stays at three entries: "a", "fx" and the restarted "a".
    s.Play();
    EXPECT_EQ(audio.ActiveVoiceCount(), 1u);
    EXPECT_EQ(audio.PlayLog().size(), 3u);
}

TEST_F(AudioTest, DeactivatingOrDestroyingTheObjectEndsItsSounds) {
    AudioSource& a = MakeSource("A");
    AudioSource& b = MakeSource("B");
    a.clip = b.clip = Tone("loop", 1.0);
    a.loop = b.loop = true;
    a.Play();
    b.Play();
    // Deactivation ends the sound at once, while the destroyed object below is checked only after
    // a frame has run.
    a.GetObject().SetActive(false);
    EXPECT_EQ(audio.ActiveVoiceCount(), 1u);
    world.Destroy(b.GetObject());
    driver.StepFrames(1, kFrame);
    EXPECT_EQ(audio.ActiveVoiceCount(), 0u);

    // An inactive source cannot play; one that plays on enable starts when activated.
    LogCapture log;
    a.Play();
    EXPECT_FALSE(a.IsPlaying());
    EXPECT_TRUE(log.HasError("AudioSource on 'A' cannot play while disabled or inactive"));
    a.playOnEnable = true;
    a.GetObject().SetActive(true);
    EXPECT_TRUE(a.IsPlaying());
}

TEST_F(AudioTest, PauseHoldsEverySoundAndResumesIt) {
    AudioSource& s = MakeSource("Fx");
    s.PlayOneShot(Tone("long", 0.5));
    driver.StepFrames(2, kFrame);
    MixLevel();
    ASSERT_GT(MixLevel(), 0.05f);

    audio.SetPaused(true);
    s.PlayOneShot(Tone("later", 0.1));  // begins only on resume
    // Two seconds of frames would outlast both clips (0.5 s and 0.1 s) if their time ran on during
    // the pause.
    driver.RunSeconds(2.0, kFrame);
    EXPECT_LT(MixLevel(), 1e-4f);
    EXPECT_EQ(audio.ActiveVoiceCount(), 2u) << "paused sounds do not run out";

    audio.SetPaused(false);
    MixLevel();
    EXPECT_GT(MixLevel(), 0.05f);
    // 8 frames are about 0.133 s, enough for the 0.1 s sound. The long one has then used only 10
    // frames, about 0.167 s of its 0.5 s.
    driver.StepFrames(8, kFrame);
    EXPECT_EQ(audio.ActiveVoiceCount(), 1u) << "the 0.1 s one-shot ran after the resume";
    driver.RunSeconds(0.5, kFrame);
    EXPECT_EQ(audio.ActiveVoiceCount(), 0u);
}

// The same fixture with only two voices, so a third sound already meets a full pool.
class SmallPoolTest : public AudioTest {
protected:
    SmallPoolTest() : AudioTest(Loopback(2)) {}
};

TEST_F(SmallPoolTest, FullPoolTakesTheOldestOneShotAndElseDropsWithOneLine) {
    LogCapture log;
    AudioSource& s = MakeSource("Gun");
    s.PlayOneShot(Tone("first", 1.0));
    s.PlayOneShot(Tone("second", 1.0));
    // The third one-shot takes the voice of "first". It is recorded like the others and logs
    // nothing.
    s.PlayOneShot(Tone("third", 1.0));
    EXPECT_EQ(audio.ActiveVoiceCount(), 2u);
    EXPECT_EQ(audio.PlayLog().size(), 3u);
    EXPECT_TRUE(log.Entries().empty());
    s.Stop();

    AudioSource& m1 = MakeSource("M1");
    AudioSource& m2 = MakeSource("M2");
    AudioSource& m3 = MakeSource("M3");
    for (AudioSource* m : {&m1, &m2, &m3}) {
        m->clip = Tone("music", 1.0);
        m->Play();
    }
    // The third source has now failed twice, since main clips are not cut off for another sound.
    // The repeated failure must not add a second line.
    m3.Play();
    EXPECT_FALSE(m3.IsPlaying());
    EXPECT_TRUE(m1.IsPlaying());
    EXPECT_EQ(log.Entries().size(), 1u);
    EXPECT_TRUE(log.HasErrorContaining("all 2 voices are busy"));
}

TEST(AudioNoDeviceTest, MissingSoundCardRunsSilentWithOneLine) {
    Log::SetEcho(false);
    LogCapture log;
    World world;
    AudioSettings settings;
    settings.deviceName = "fc-test-no-such-sound-card";
    AudioSystem& audio = world.AddSystem<AudioSystem>(world, settings);
    EXPECT_EQ(audio.Output(), AudioOutput::Silent);
    EXPECT_FALSE(audio.HasOutput());
    ASSERT_EQ(log.Entries().size(), 1u);
    // Running without a device is reported as a notice, not as an error.
    EXPECT_FALSE(log.Entries()[0].isError);
    EXPECT_NE(log.Entries()[0].text.find("runs silent"), std::string::npos);

    // Everything still works and is recorded; nothing more is logged.
    GameObject& o = world.CreateObject("Music");
    auto& s = o.AddComponent<AudioSource>();
    s.clip = Tone("theme", 0.5);
    s.Play();
    s.PlayOneShot(Tone("shot", 0.1));
    audio.SetPaused(true);
    audio.SetPaused(false);
    HeadlessDriver(world).StepFrames(10, kFrame);
    std::vector<float> mix;
    // With no output there is nothing to mix, and RenderMix says so by returning false.
    EXPECT_FALSE(audio.RenderMix(mix, 64));
    EXPECT_EQ(audio.PlayLog().size(), 2u);
    // Time still passes for silent sounds: 10 frames are about 0.167 s, so the 0.5 s clip is still
    // running.
    EXPECT_TRUE(s.IsPlaying());
    EXPECT_EQ(log.Entries().size(), 1u);
}

TEST(AudioNoSystemTest, SourceWithoutAudioSystemLogsOncePerSource) {
    Log::SetEcho(false);
    LogCapture log;
    World world;
    auto& s = world.CreateObject("Lonely").AddComponent<AudioSource>();
    s.clip = Tone("x", 0.1);
    s.Play();
    s.Play();
    // The third attempt, through the other way of playing, must not log again either.
    s.PlayOneShot(s.clip);
    EXPECT_FALSE(s.IsPlaying());
    EXPECT_EQ(log.Entries().size(), 1u);
    EXPECT_TRUE(log.HasErrorContaining("'Lonely': the world has no AudioSystem"));
}

}  // namespace
}  // namespace fc::test
