// The kit's player: health, the death handler (once), bullet time, the
// death sound, the volume pull on start and the body's movement poses.
#include <array>
#include <cmath>

#include "KitFixture.h"
#include "engine/anim/PoseDriver.h"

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
        {{99.0f}, 1.0f, false},  // exactly 1 left is still alive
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
    EXPECT_FALSE(ScreenOpen(gc->uiController->missionFailed));
    Run(0.2);
    EXPECT_TRUE(ScreenOpen(gc->uiController->missionFailed));
    EXPECT_FALSE(ScreenOpen(gc->uiController->missionCompleted));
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
    // The player's voice and the inventory's weapon-change source.
    for (const std::vector<Handle<AudioSource>>* sources :
         {&player->audioSources, &inventory->audioSources}) {
        ASSERT_EQ(sources->size(), 1u);
        const AudioSource* s = sources->front().Get();
        ASSERT_NE(s, nullptr);
        EXPECT_FLOAT_EQ(s->volume, kSoundLevel);
    }
    EXPECT_FLOAT_EQ(Held()->fireVol, kSoundLevel);
    audio->ClearPlayLog();
    Tap(input->fireHold);
    ASSERT_EQ(CountPlayed("shot"), 1u);
    EXPECT_NEAR(audio->PlayLog().back().volume, kSoundLevel, 1e-5f)
        << "the shot plays at the effects level";
    EXPECT_EQ(gc->fpsPlayer.Get(), player);
    EXPECT_EQ(gc->playerCharacter.Get(), body);
    ASSERT_TRUE(gc->playerHead);
    EXPECT_EQ(gc->playerHead->name, "Head");
    EXPECT_EQ(gc->mainCamera.Get(), &camera->GetObject());
}

// What the route sets on the body shows: each movement parameter brings its
// pose to the rig. "KS" and the movement layer drive no pose of this body;
// they only have to be declared (an undeclared name reads its default and
// writes an error line).
TEST_F(KitPlayerTest, EachMovementParameterPosesTheBodyAndTheRestAreDeclared) {
    Build();
    PoseDriver* poses = body->GetObject().GetComponent<PoseDriver>();
    ASSERT_NE(poses, nullptr);
    std::array<Quat, kHumanBoneCount> rest;
    for (size_t b = 0; b < kHumanBoneCount; ++b) {
        GameObject* bone = animator->GetBone(static_cast<HumanBone>(b)).Get();
        ASSERT_NE(bone, nullptr) << b;
        rest[b] = bone->transform.LocalRotation();
    }
    // The largest turn of any bone away from its rest pose, in degrees.
    auto turned = [&] {
        float most = 0.0f;
        for (size_t b = 0; b < kHumanBoneCount; ++b) {
            Quat now = animator->GetBone(static_cast<HumanBone>(b))->transform.LocalRotation();
            float cosHalf = std::min(std::fabs(glm::dot(now, rest[b])), 1.0f);
            most = std::max(most, glm::degrees(2.0f * std::acos(cosHalf)));
        }
        return most;
    };
    LogCapture log;
    struct Case {
        const char* parameter;
        bool trigger;
        Pose pose;
    };
    // Victory holds until another pose starts, so it comes last.
    const Case cases[] = {{"Run", false, Pose::Run},
                          {"Cover", false, Pose::Cover},
                          {"Jump", true, Pose::Jump},
                          {"LeftRight", true, Pose::Run},
                          {"Victory", true, Pose::Victory}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.parameter);
        ASSERT_LT(turned(), 1.0f) << "at rest before";
        if (c.trigger) {
            animator->SetTrigger(c.parameter);
        } else {
            animator->SetBool(c.parameter, true);
        }
        Run(0.2);
        EXPECT_GT(poses->Weight(c.pose), 0.9f);
        EXPECT_GT(turned(), 10.0f) << "the rig visibly moves";
        if (!c.trigger) animator->SetBool(c.parameter, false);
        Run(1.0);  // back to rest: the bool is off, a timed trigger has ended
    }
    animator->SetBool("KS", true);
    EXPECT_TRUE(animator->GetBool("KS"));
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
