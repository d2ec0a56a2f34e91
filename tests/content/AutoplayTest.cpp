// The test level played headless by the scripted player: it wins by shooting
// heads with the kit's own gun, and a player who never fires loses.
#include <gtest/gtest.h>

#include <string>

#include "content/scenes/BuildList.h"
#include "content/scenes/GameSystems.h"
#include "engine/core/HeadlessDriver.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "game/audio/Kestrion_SoundController.h"
#include "game/kit/KitCameraControl.h"
#include "game/kit/KitPlayer.h"
#include "game/mission/CallRecord.h"
#include "game/mission/GameController.h"
#include "game/mission/LevelHandler.h"
#include "game/mission/WavesManager.h"
#include "game/player/AutoPlayer.h"
#include "game/player/InputControl.h"

namespace fc::test {
namespace {

constexpr float kFrame = 1.0f / 60.0f;
constexpr double kRunSeconds = 240.0;
const std::string kComplete = "UIController.OnMissionComplete()";
const std::string kFailed = "UIController.OnMissionFailed()";

class AutoplayTest : public ::testing::Test {
protected:
    AutoplayTest() {
        Log::SetEcho(false);
        CallRecord::Clear();
        Kestrion_SoundController::ResetForNewRun();
        world.MakeCurrent();
        AddGameSystems(world);
        world.Scenes().SetBuildList(MakeBuildList());
        world.Scenes().LoadScene(0);
    }
    // Runs until the gameplay scene is up, then puts the scripted player on
    // the player's object.
    AutoPlayer* StartScriptedPlayer(bool fires) {
        for (double t = 0.0; t < 5.0 && GameController::Instance() == nullptr; t += kFrame) {
            driver.StepFrames(1, kFrame);
        }
        GameController* gc = GameController::Instance();
        if (gc == nullptr || !gc->FPSMAIN) return nullptr;
        AutoPlayer& autoPlayer = gc->FPSMAIN->AddComponent<AutoPlayer>();
        autoPlayer.fires = fires;
        return &autoPlayer;
    }
    // The outcome call the run ended in, or empty when time ran out.
    std::string RunToOutcome() {
        for (double t = 0.0; t < kRunSeconds; t += kFrame) {
            driver.StepFrames(1, kFrame);
            for (const std::string& name : CallRecord::Names()) {
                if (name == kComplete || name == kFailed) return name;
            }
        }
        return {};
    }
    World world;
    HeadlessDriver driver{world};
};

TEST_F(AutoplayTest, ScriptedPlayerWinsTheTestLevel) {
    LogCapture log;
    ASSERT_NE(StartScriptedPlayer(true), nullptr);
    GameController* gc = GameController::Instance();
    LevelHandler* level = gc->currentLevel.Get();
    ASSERT_NE(level, nullptr);
    ASSERT_EQ(RunToOutcome(), kComplete) << level->levelKilledEnemies << " soldiers killed";
    EXPECT_EQ(level->levelKilledEnemies, 14);
    EXPECT_GT(level->headShotKilled, 0) << "the kills come from shots at the head";
    EXPECT_TRUE(log.HasLine("Mission complete"));
    EXPECT_FALSE(log.HasLine("Mission failed"));
    // The complete call follows the last cover point being reached.
    ASSERT_TRUE(log.HasLine("Cover point 3 reached"));
    size_t lastCover = 0;
    const std::vector<LogEntry>& lines = log.Entries();
    size_t complete = lines.size();
    for (size_t i = 0; i < lines.size(); ++i) {
        if (lines[i].text == "Cover point 3 reached") lastCover = i;
        if (lines[i].text == "Mission complete") complete = i;
    }
    EXPECT_LT(lastCover, complete);
}

TEST_F(AutoplayTest, PlayerWhoNeverFiresFailsTheMission) {
    LogCapture log;
    AutoPlayer* autoPlayer = StartScriptedPlayer(false);
    ASSERT_NE(autoPlayer, nullptr);
    GameController* gc = GameController::Instance();
    bool aimed = false;
    for (double t = 0.0; t < 60.0 && !aimed; t += kFrame) {
        driver.StepFrames(1, kFrame);
        aimed = autoPlayer->targetVisible;
    }
    EXPECT_TRUE(aimed) << "the soldiers were in sight: only the trigger is missing";
    ASSERT_EQ(RunToOutcome(), kFailed);
    EXPECT_TRUE(gc->fpsPlayer->IsDead());
    EXPECT_TRUE(log.HasLine("Mission failed"));
    EXPECT_FALSE(log.HasLine("Mission complete"));
    WavesManager* waves = gc->currentLevel->currentWaveManager.Get();
    ASSERT_NE(waves, nullptr);
    EXPECT_EQ(waves->totalKilledEnemy, 0);
}

TEST_F(AutoplayTest, HeadHiddenFromCoverMakesThePlayerLeanOut) {
    AutoPlayer* autoPlayer = StartScriptedPlayer(true);
    ASSERT_NE(autoPlayer, nullptr);
    InputControl* input = GameController::Instance()->inputControl.Get();
    ASSERT_NE(input, nullptr);
    bool ready = false;
    for (double t = 0.0; t < 40.0 && !ready; t += kFrame) {
        driver.StepFrames(1, kFrame);
        ready = input->playerState == PlayerState::Cover && !input->nextPath && autoPlayer->targetVisible;
    }
    ASSERT_TRUE(ready) << "settled at the first cover point with a soldier in sight";
    ASSERT_EQ(input->currentCover, Cover::Middle);

    // A wall just in front of the camera hides every head from the middle of
    // the cover; a step to either side clears it.
    GameObject* cam = &GameController::Instance()->fpsPlayer->CameraControlComponent->GetObject();
    Vec3 forward = cam->transform.Forward();
    GameObject& wall = world.CreateObject("Wall");
    wall.transform.SetPositionAndRotation(cam->transform.Position() + forward * 0.5f, LookRotation(forward));
    wall.AddComponent<BoxCollider>().size = Vec3{1.0f, 3.0f, 0.1f};

    bool leaned = false;
    for (double t = 0.0; t < 3.0 && !leaned; t += kFrame) {
        driver.StepFrames(1, kFrame);
        leaned = input->currentCover == Cover::Left || input->currentCover == Cover::Right;
    }
    EXPECT_TRUE(leaned) << "the player stayed behind the wall";
}

}  // namespace
}  // namespace fc::test
