// The game as shipped, headless: the build list from the start-up scene to
// the gameplay scene, the test level played to its end by reporting the
// kills of each cover point's waves, and the event lines of a run.
#include <gtest/gtest.h>

#include <functional>

#include "content/scenes/BuildList.h"
#include "content/scenes/GameSystems.h"
#include "engine/core/HeadlessDriver.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "game/audio/Kestrion_SoundController.h"
#include "game/mission/CallRecord.h"
#include "game/mission/GameController.h"
#include "game/mission/LevelHandler.h"
#include "game/mission/WavesManager.h"
#include "game/player/InputControl.h"

namespace fc::test {
namespace {

constexpr float kFrame = 1.0f / 60.0f;

class MissionPlayTest : public ::testing::Test {
protected:
    MissionPlayTest() {
        Log::SetEcho(false);
        CallRecord::Clear();
        Kestrion_SoundController::ResetForNewRun();
        AddGameSystems(world);
        world.Scenes().SetBuildList(MakeBuildList());
        world.Scenes().LoadScene(0);
    }
    bool RunUntil(const std::function<bool()>& done, double seconds) {
        for (double t = 0.0; t < seconds; t += kFrame) {
            driver.StepFrames(1, kFrame);
            if (done()) return true;
        }
        return false;
    }
    World world;
    HeadlessDriver driver{world};
};

TEST_F(MissionPlayTest, TestLevelPlaysFromStartUpToMissionComplete) {
    LogCapture log;
    ASSERT_TRUE(RunUntil([] { return GameController::Instance() != nullptr; }, 2.0))
        << "the start-up scene moves on to the gameplay scene";
    GameController* gc = GameController::Instance();
    ASSERT_EQ(gc->levels.size(), 1u);
    ASSERT_NE(Kestrion_SoundController::Instance(), nullptr);
    EXPECT_EQ(Kestrion_SoundController::Instance()->GetObject().Scene(), SceneManager::kKeptScene);
    LevelHandler* level = gc->currentLevel.Get();
    ASSERT_NE(level, nullptr);
    InputControl* input = gc->inputControl.Get();
    ASSERT_NE(input, nullptr);

    int covers = 0;
    while (covers < 3) {
        ASSERT_TRUE(RunUntil([&] { return input->playerState == PlayerState::Cover && !input->nextPath; }, 40.0))
            << "never settled at cover point " << covers + 1;
        WavesManager* waves = level->currentWaveManager.Get();
        ASSERT_NE(waves, nullptr);
        EXPECT_EQ(input->currentPoint, covers);
        ++covers;
        // Report each soldier's death, giving walking waves time to arrive.
        int total = waves->totalNumberOfEnemy;
        for (int k = 0; k < total; ++k) {
            waves->OnEnemyDead();
            driver.RunSeconds(3.0, kFrame);
        }
    }
    ASSERT_TRUE(RunUntil([] { return !CallRecord::Calls().empty() && CallRecord::Names().back() == "UIController.OnMissionComplete()"; }, 5.0));
    EXPECT_EQ(level->levelKilledEnemies, 14);
    EXPECT_TRUE(log.HasLine("Mission 1 started"));
    EXPECT_TRUE(log.HasLine("Cover point 3 reached"));
    EXPECT_TRUE(log.HasLine("Mission complete"));
    EXPECT_FALSE(log.HasLine("Mission failed"));
}

}  // namespace
}  // namespace fc::test
