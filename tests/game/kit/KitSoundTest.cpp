// Footsteps and positional one-shots at the effects level.
#include "KitFixture.h"

namespace fc::test {
namespace {

// Listens to the kit's sounds through the play log and the audio sources themselves. Positional
// one-shots come from a shared pool, checked for their settings, for release after the clip and
// for reuse when every object is busy. Footsteps are driven by walking the player, and their
// volume is compared with the fixture's effects level of 0.8.
class KitSoundTest : public KitFixture {};

TEST_F(KitSoundTest, PositionalSoundPlaysAtTheEffectsLevelWhateverWasAsked) {
    Build();
    KitPositionalSound* pool = KitPositionalSound::Instance();
    ASSERT_NE(pool, nullptr);
    AudioClipRef clip = ToneClip("blast", 0.5f);
    // The asked volumes include silence and full, yet each source must end at 0.8.
    for (float asked : {0.0f, 0.3f, 1.0f}) {
        AudioSource* s = KitPositionalSound::PlayClipAt(clip, {3.0f, 1.0f, 4.0f}, asked, 0.0f, 1.2f, 2.0f, 40.0f);
        ASSERT_NE(s, nullptr);
        EXPECT_FLOAT_EQ(s->volume, kSoundLevel) << asked;
        EXPECT_FLOAT_EQ(s->pitch, 1.2f);
        EXPECT_FLOAT_EQ(s->minDistance, 2.0f);
        EXPECT_FLOAT_EQ(s->maxDistance, 40.0f);
        EXPECT_TRUE(s->IsPlaying());
        EXPECT_EQ(s->GetTransform().Position(), Vec3(3.0f, 1.0f, 4.0f));
    }
    EXPECT_EQ(CountPlayed("blast"), 3u);
    size_t active = 0;
    for (const Handle<GameObject>& h : pool->Pool()) active += h->ActiveSelf() ? 1 : 0;
    EXPECT_EQ(active, 3u) << "three pooled objects, one per sound";
    // Longer than the 0.5 s clip, so all three sounds have run out.
    Run(0.6);
    for (const Handle<GameObject>& h : pool->Pool()) EXPECT_FALSE(h->ActiveSelf()) << "off once the clip has played";
}

TEST_F(KitSoundTest, BusyPoolReusesItsOldestObject) {
    Build();
    KitPositionalSound* pool = KitPositionalSound::Instance();
    AudioClipRef clip = ToneClip("long", 5.0f);
    std::vector<AudioSource*> sources;
    // No frame is stepped between the calls, so the 5 s clips are all still playing when the pool
    // runs out. The last two calls must then take the first two objects, in the order they were
    // handed out.
    for (int i = 0; i < pool->poolSize + 2; ++i) {
        sources.push_back(KitPositionalSound::PlayClipAt(clip, Vec3(static_cast<float>(i), 0, 0), 1, 1, 1, 1, 50));
    }
    EXPECT_EQ(sources[static_cast<size_t>(pool->poolSize)], sources[0]);
    EXPECT_EQ(sources[static_cast<size_t>(pool->poolSize) + 1], sources[1]);
    EXPECT_TRUE(sources[0]->IsPlaying());
    // The first object was placed at x = 0, so finding it at x = poolSize shows that reuse also
    // moves it.
    EXPECT_EQ(sources[0]->GetTransform().Position().x, static_cast<float>(pool->poolSize));
}

TEST_F(KitSoundTest, FootstepsPlayAtTheStepVolumeTimesHalfTheEffectsLevel) {
    PlayerKitOptions o;
    o.stepClips = {ToneClip("step", 0.1f)};
    Build(o);
    KitFootsteps* steps = root->GetComponent<KitFootsteps>();
    agent->SetEnabled(false);
    audio->ClearPlayLog();
    input->forwardHold = true;
    Run(2.0);  // just under 8 m at 4 m/s: four whole strides of 1.6 m
    EXPECT_EQ(CountPlayed("step"), 4u);
    for (const PlayRecord& r : audio->PlayLog()) {
        if (r.clipName == "step") {
            // At the 0.8 level a step plays at 0.8 * 0.5 = 0.4 of walkVolume.
            EXPECT_NEAR(r.volume, steps->walkVolume * kSoundLevel * 0.5f, 1e-5f);
        }
    }
    input->forwardHold = false;
    Tap(input->crouchHold);
    Step(1);
    EXPECT_FLOAT_EQ(steps->StepVolume(), steps->crouchVolume);
}

}  // namespace
}  // namespace fc::test
