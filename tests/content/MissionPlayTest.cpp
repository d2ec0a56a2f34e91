// The game as shipped, headless: the build list from the start-up scene to
// the gameplay scene, the test level played to its end by killing every
// soldier that arrives (head hits, as the player's gun deals them), and the
// event lines of a run.
#include <gtest/gtest.h>

#include "content/scenes/GameStart.h"
#include "content/scenes/GameplayScene.h"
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
