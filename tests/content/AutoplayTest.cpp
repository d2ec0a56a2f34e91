// The test level played headless by the scripted player: it wins by shooting
// heads with the kit's own gun, careful or aggressive (over twenty seeds), and
// a player who never fires loses.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "content/scenes/GameStart.h"
#include "engine/core/HeadlessDriver.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "game/kit/KitCameraControl.h"
#include "game/kit/KitPlayer.h"
#include "game/kit/KitWeapon.h"
#include "game/kit/KitWeaponInventory.h"
#include "game/mission/GameController.h"
#include "game/mission/LevelHandler.h"
#include "game/mission/MissionPlay.h"
#include "game/mission/WavesManager.h"
#include "game/player/AutoPlayer.h"
#include "game/player/InputControl.h"
#include "tests/support/MissionObjects.h"

namespace fc::test {
namespace {

constexpr float kFrame = 1.0f / 60.0f;
constexpr double kRunSeconds = 240.0;
constexpr MissionEnd kComplete = MissionEnd::Complete;
constexpr MissionEnd kFailed = MissionEnd::Failed;

class AutoplayTest : public ::testing::Test {
  protected:
    explicit AutoplayTest(uint32_t seed = 5489u) : world(seed) {
        Log::SetEcho(false);
        world.MakeCurrent();
        StartGame(world, {.startInMission = true});
    }
    // Runs until the gameplay scene is up, then puts the scripted player on
    // the player's object.
    AutoPlayer* StartScriptedPlayer(bool fires, bool fireOnTheMove = false) {
        for (double t = 0.0; t < 5.0 && GameController::Instance() == nullptr; t += kFrame) {
            driver.StepFrames(1, kFrame);
        }
        GameController* gc = GameController::Instance();
        if (gc == nullptr || !gc->FPSMAIN) return nullptr;
        AutoPlayer& autoPlayer = gc->FPSMAIN->AddComponent<AutoPlayer>();
        autoPlayer.fires = fires;
        autoPlayer.fireOnTheMove = fireOnTheMove;
        return &autoPlayer;
    }
    // How the mission ended, TimeUp when time ran out; `eachFrame` runs
    // after every frame. The HUD's result screen opens with the end.
    MissionEnd RunToOutcome(const std::function<void()>& eachFrame = {}) {
        MissionPlayHooks hooks;
        hooks.afterFrame = eachFrame;
        const MissionEnd end = PlayMission(world, kRunSeconds, kFrame, hooks).end;
        GameController* gc = GameController::Instance();
        const UIController* hud = gc != nullptr ? gc->uiController.Get() : nullptr;
        if (end != MissionEnd::TimeUp && hud != nullptr) {
            EXPECT_EQ(ScreenOpen(hud->missionCompleted), end == kComplete) << "complete screen";
            EXPECT_EQ(ScreenOpen(hud->missionFailed), end == kFailed) << "failed screen";
        }
        if (end != MissionEnd::TimeUp) {
            EXPECT_NE(hud, nullptr) << "the HUD is registered";
        }
        return end;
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
    // Crouched, the wall hides the head; this player stands in the open.
    InputControl* input = gc->inputControl.Get();
    for (double t = 0.0;
         t < 10.0 && !(input->playerState == PlayerState::Cover && !input->nextPath); t += kFrame) {
        driver.StepFrames(1, kFrame);
    }
    if (input->IsCrouch()) {
        input->Crouch(true);
        driver.StepFrames(1, kFrame);
        input->Crouch(false);
    }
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
        ready = input->playerState == PlayerState::Cover && !input->nextPath &&
                autoPlayer->targetVisible;
    }
    ASSERT_TRUE(ready) << "settled at the first cover point with a soldier in sight";
    ASSERT_EQ(input->currentCover, Cover::Middle);

    // A wall just in front of the camera hides every head from the middle of
    // the cover; a step to either side clears it.
    GameObject* cam = &GameController::Instance()->fpsPlayer->CameraControlComponent->GetObject();
    Vec3 forward = cam->transform.Forward();
    GameObject& wall = world.CreateObject("Wall");
    wall.transform.SetPositionAndRotation(cam->transform.Position() + forward * 0.5f,
                                          LookRotation(forward));
    wall.AddComponent<BoxCollider>().size = Vec3{1.0f, 3.0f, 0.1f};

    bool leaned = false;
    for (double t = 0.0; t < 3.0 && !leaned; t += kFrame) {
        driver.StepFrames(1, kFrame);
        leaned = input->currentCover == Cover::Left || input->currentCover == Cover::Right;
    }
    EXPECT_TRUE(leaned) << "the player stayed behind the wall";
}

// The aggressive player fires while running, sliding and leaning, so a
// point's last soldier often dies before the player has settled there (in
// nineteen of these twenty seeds, at least once).
class AggressiveAutoplayTest : public AutoplayTest, public ::testing::WithParamInterface<uint32_t> {
  protected:
    AggressiveAutoplayTest() : AutoplayTest(GetParam()) {}
};

TEST_P(AggressiveAutoplayTest, FiringOnTheMoveWinsMissionOne) {
    LogCapture log;
    ASSERT_NE(StartScriptedPlayer(true, true), nullptr);
    GameController* gc = GameController::Instance();
    LevelHandler* level = gc->currentLevel.Get();
    ASSERT_NE(level, nullptr);
    InputControl* input = gc->inputControl.Get();
    // Shots fired on the way to a point (running, sliding in) and while
    // moving to another position of it (leaning out).
    KitWeaponInventory* inventory = gc->fpsPlayer->PlayerWeaponsComponent.Get();
    ASSERT_NE(inventory, nullptr);
    int shotsRunning = 0, shotsLeaning = 0, lastBullets = -1;
    auto watch = [&] {
        const KitWeapon* weapon = inventory->CurrentWeapon();
        int bullets = weapon != nullptr ? weapon->bulletsLeft : -1;
        bool shot = lastBullets >= 0 && bullets >= 0 && bullets < lastBullets;
        lastBullets = bullets;
        if (!shot) return;
        PlayerState st = input->playerState;
        if (st == PlayerState::Run || st == PlayerState::Slide) ++shotsRunning;
        if (st == PlayerState::Aiming) ++shotsLeaning;
    };
    ASSERT_EQ(RunToOutcome(watch), kComplete) << level->levelKilledEnemies << " soldiers killed";
    EXPECT_EQ(level->levelKilledEnemies, 14);
    EXPECT_TRUE(log.HasLine("Cover point 3 reached"));
    EXPECT_GT(shotsRunning, 0) << "this player shoots on the run";
    EXPECT_GT(shotsLeaning, 0) << "and while leaning out";
}

INSTANTIATE_TEST_SUITE_P(Seeds, AggressiveAutoplayTest, ::testing::Range(0u, 20u));

}  // namespace
}  // namespace fc::test
