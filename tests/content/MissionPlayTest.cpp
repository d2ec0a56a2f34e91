// The game as shipped, headless: the build list from the start-up scene to
// the gameplay scene, the test level played to its end by killing every
// soldier that arrives (head hits, as the player's gun deals them), and the
// event lines of a run.
#include <gtest/gtest.h>

#include "content/scenes/GameStart.h"
#include "content/scenes/GameplayScene.h"
#include "engine/core/HeadlessDriver.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "game/audio/Kestrion_SoundController.h"
#include "game/enemies/Kestrion_AIController.h"
#include "game/kit/KitPlayer.h"
#include "game/mission/GameController.h"
#include "game/mission/LevelHandler.h"
#include "game/mission/MissionPlay.h"
#include "game/mission/WavesManager.h"
#include "game/player/InputControl.h"
#include "tests/support/MissionObjects.h"

namespace fc::test {
namespace {

constexpr float kFrame = 1.0f / 60.0f;

class MissionPlayTest : public ::testing::Test {
  protected:
    MissionPlayTest() {
        Log::SetEcho(false);
        StartGame(world, {.startInMission = true});
    }
    World world;
};

TEST_F(MissionPlayTest, TestLevelPlaysFromStartUpToMissionComplete) {
    LogCapture log;
    ASSERT_GE(StepUntil(
                  world, [] { return GameController::Instance() != nullptr; }, 2.0, kFrame),
              0.0)
        << "the start-up scene moves on to the gameplay scene";
    GameController* gc = GameController::Instance();
    ASSERT_EQ(gc->levels.size(), MissionLevelFiles().size());
    ASSERT_NE(Kestrion_SoundController::Instance(), nullptr);
    EXPECT_EQ(Kestrion_SoundController::Instance()->GetObject().Scene(), SceneManager::kKeptScene);
    LevelHandler* level = gc->currentLevel.Get();
    ASSERT_NE(level, nullptr);
    InputControl* input = gc->inputControl.Get();
    ASSERT_NE(input, nullptr);

    // The flow is under test here, not the fight: the player does not die.
    gc->fpsPlayer->hitPoints = 1.0e9f;
    std::vector<int> settled;  // the route index of each point the player settled at
    MissionPlayHooks hooks;
    hooks.afterFrame = [&] {
        const bool onRoute = input->currentPoint < static_cast<int>(input->coverPoints.size());
        if (input->playerState != PlayerState::Cover || input->nextPath || !onRoute) return;
        if (settled.empty() || settled.back() != input->currentPoint) {
            settled.push_back(input->currentPoint);
            EXPECT_NE(level->currentWaveManager.Get(), nullptr) << "a wave at every point";
        }
        // Settled, every soldier that has arrived (by helicopter or on foot)
        // is shot in the head.
        std::vector<Kestrion_AIController*> soldiers;
        world.FindAll(soldiers);
        for (Kestrion_AIController* s : soldiers) {
            if (!s->life.isDead && s->enemyType == Kestrion_AIController::Type::Soldier) {
                s->OnHit(1000.0f, BodyParts::Head);
            }
        }
    };
    const MissionPlayResult run = PlayMission(world, 240.0, kFrame, hooks);
    EXPECT_EQ(run.end, MissionEnd::Complete)
        << "settled at " << ::testing::PrintToString(settled) << "; " << level->levelKilledEnemies
        << " soldiers killed";
    EXPECT_EQ(settled, (std::vector<int>{0, 1, 2})) << "each point in turn";
    ASSERT_EQ(level->wavesManagers.size(), 3u);
    for (const Handle<WavesManager>& h : level->wavesManagers) {
        ASSERT_TRUE(h);
        EXPECT_EQ(h->totalKilledEnemy, h->totalNumberOfEnemy) << "every wave cleared";
    }
    ASSERT_NE(gc->uiController.Get(), nullptr);
    EXPECT_TRUE(ScreenOpen(gc->uiController->missionCompleted)) << "the complete screen is up";
    EXPECT_FALSE(ScreenOpen(gc->uiController->missionFailed));
    EXPECT_EQ(level->levelKilledEnemies, 14);
    EXPECT_GT(level->headShotKilled, 0);
    EXPECT_TRUE(log.HasLine("Mission 1 started"));
    EXPECT_TRUE(log.HasLine("Cover point 3 reached"));
    EXPECT_FALSE(log.HasLine("Cover point 4 reached")) << "the route has three points";
    EXPECT_TRUE(log.HasLine("Mission complete"));
    EXPECT_FALSE(log.HasLine("Mission failed"));
}

}  // namespace
}  // namespace fc::test

namespace fc::test {
namespace {

// A digest of the world a mission run ends in: every object's position,
// every soldier's health, the player's health and the wave counters.
double RunDigest(uint32_t seed, double seconds) {
    Log::SetEcho(false);
    World world(seed);
    world.MakeCurrent();
    HeadlessDriver driver(world);
    StartGame(world, {.startInMission = true});
    driver.RunSeconds(seconds, kFrame);
    double digest = 0.0;
    double k = 1.0;
    std::vector<Kestrion_AIController*> soldiers;
    world.FindAll(soldiers, true);
    for (Kestrion_AIController* s : soldiers) {
        Vec3 p = s->GetTransform().Position();
        digest += (k += 1.0) * (p.x + 3.0 * p.y + 7.0 * p.z + s->life.currentHealth);
    }
    GameController* gc = GameController::Instance();
    if (gc != nullptr) {
        if (KitPlayer* player = gc->fpsPlayer.Get()) {
            Vec3 p = player->GetTransform().Position();
            digest += 11.0 * (p.x + p.y + p.z) + 13.0 * player->hitPoints;
        }
        if (LevelHandler* level = gc->currentLevel.Get()) {
            digest += 17.0 * level->levelKilledEnemies + 19.0 * level->currentWaveIndex;
            if (WavesManager* w = level->currentWaveManager.Get()) {
                digest += 23.0 * w->currentWave + 29.0 * w->totalKilledEnemy;
            }
        }
    }
    return digest + static_cast<double>(soldiers.size()) * 1000.0;
}

TEST(MissionDeterminismTest, SameSeedSameRunGiveTheSameWorld) {
    // Long enough for the helicopter drop and the soldiers' first fight.
    double first = RunDigest(1234u, 30.0);
    double second = RunDigest(1234u, 30.0);
    EXPECT_EQ(first, second);
    EXPECT_GT(first, 1000.0) << "soldiers were in the fight";
}

}  // namespace
}  // namespace fc::test
