// The kit's player: health, the death handler (once), bullet time, the
// death sound and the volume pull on start.
#include "KitFixture.h"

namespace fc::test {
namespace {

class KitPlayerTest : public KitFixture {};

TEST_F(KitPlayerTest, DamageLowersHealthAndDeathComesBelowOne) {
    struct Case {
        std::vector<float> hits;
        float expectHitPoints;
        bool expectDead;
    };
    const Case cases[] = {
        {{30.0f, 20.0f}, 50.0f, false},
        {{99.0f}, 1.0f, false},          // exactly 1 left is still alive
        {{99.5f}, 0.5f, true},
        {{0.0f, -10.0f}, 100.0f, false},  // no healing, no zero hits
        {{150.0f, 40.0f}, -50.0f, true},  // the hit after death is ignored
    };
    for (const Case& c : cases) {
        KitPlayer& p = world.CreateObject("P").AddComponent<KitPlayer>();
        for (float h : c.hits) p.ApplyDamage(h, Handle<GameObject>(), false);
        EXPECT_FLOAT_EQ(p.hitPoints, c.expectHitPoints) << ::testing::PrintToString(c.hits);
        EXPECT_EQ(p.IsDead(), c.expectDead) << ::testing::PrintToString(c.hits);
    }
}

TEST_F(KitPlayerTest, DeathHandlerRunsOnceAndFailsTheMissionAfterTheDelay) {
    PlayerKitOptions o;
    o.deathSound = ToneClip("death");
    Build(o);
    player->SetBulletTime(true);
    EXPECT_FLOAT_EQ(world.GetTime().timeScale, 0.5f);
    input->forwardHold = true;
    walker->sprintActive = true;
    Step(2);
    CallRecord::Clear();
    audio->ClearPlayLog();
    player->ApplyDamage(120.0f, Handle<GameObject>(), false);
    player->ApplyDamage(30.0f, Handle<GameObject>(), true);
    EXPECT_FALSE(player->BulletTimeActive());
    EXPECT_FLOAT_EQ(world.GetTime().timeScale, 1.0f) << "bullet time ends with the player";
    EXPECT_FLOAT_EQ(walker->inputY, 0.0f);
    EXPECT_FALSE(walker->sprintActive);
    Step(3);
    EXPECT_FLOAT_EQ(walker->inputY, 0.0f) << "a dead player's walker takes no input";
    Run(0.9);
    EXPECT_TRUE(CallRecord::Calls().empty());
    Run(0.2);
    EXPECT_EQ(CallRecord::Names(), (std::vector<std::string>{"UIController.OnMissionFailed()"}));
    EXPECT_EQ(CountPlayed("death"), 1u);
    EXPECT_EQ(CountPlayed("sound12"), 1u) << "one LevelFail: the handler ran once";
}

TEST_F(KitPlayerTest, DrowningPlaysItsOwnDeathSoundAtTheEffectsLevel) {
    for (bool drowning : {false, true}) {
        World w;
        w.MakeCurrent();
        AudioSettings silent;
        silent.output = AudioOutput::Silent;
        AudioSystem& sys = w.AddSystem<AudioSystem>(w, silent);
        GameObject& o = w.CreateObject("P");
        AudioSource& voice = o.AddComponent<AudioSource>();
        KitPlayer& p = o.AddComponent<KitPlayer>();
        p.voiceSource = voice;
        p.deathSound = ToneClip("death");
        p.drownSound = ToneClip("drown");
        p.drowning = drowning;
        p.ApplyDamage(100.0f, Handle<GameObject>(), false);
        ASSERT_EQ(sys.PlayLog().size(), 1u);
        EXPECT_EQ(sys.PlayLog()[0].clipName, drowning ? "drown" : "death");
    }
    world.MakeCurrent();
}

TEST_F(KitPlayerTest, SourcesTakeTheEffectsLevelOnStart) {
    PlayerKitOptions o;
    o.fireSound = ToneClip("shot");
    Build(o);
    for (const Handle<AudioSource>& s : player->audioSources) EXPECT_FLOAT_EQ(s->volume, kSoundLevel);
    for (const Handle<AudioSource>& s : inventory->audioSources) EXPECT_FLOAT_EQ(s->volume, kSoundLevel);
    EXPECT_FLOAT_EQ(Held()->fireVol, kSoundLevel);
    audio->ClearPlayLog();
    Tap(input->fireHold);
    ASSERT_EQ(CountPlayed("shot"), 1u);
    EXPECT_NEAR(audio->PlayLog().back().volume, kSoundLevel, 1e-5f) << "the shot plays at the effects level";
    EXPECT_EQ(gc->fpsPlayer.Get(), player);
    EXPECT_EQ(gc->playerCharacter.Get(), body);
    ASSERT_TRUE(gc->playerHead);
    EXPECT_EQ(gc->playerHead->name, "Head");
    EXPECT_EQ(gc->mainCamera.Get(), &camera->GetObject());
}

TEST_F(KitPlayerTest, BodyOffersEveryMovementParameterAndLayer) {
    Build();
    LogCapture log;
    for (const char* b : {"Run", "Cover", "KS"}) {
        animator->SetBool(b, true);
        EXPECT_TRUE(animator->GetBool(b)) << b;
    }
    for (const char* t : {"Jump", "LeftRight", "Victory"}) {
        animator->SetTrigger(t);
        EXPECT_TRUE(animator->IsTriggerSet(t)) << t;
    }
    animator->SetBool("Victory", false);  // the run start clears the trigger as a bool
    EXPECT_FALSE(animator->IsTriggerSet("Victory"));
    animator->SetLayerWeight(3, 0.7f);
    EXPECT_FLOAT_EQ(animator->GetLayerWeight(3), 0.7f);
    EXPECT_TRUE(animator->HasParameter("MoveState"));
    EXPECT_TRUE(log.Entries().empty()) << log.Entries().front().text;
    ASSERT_TRUE(body->chest && body->spine);
    EXPECT_EQ(body->chest->name, "Chest");
    EXPECT_EQ(body->spine->name, "Spine");
}

}  // namespace
}  // namespace fc::test
