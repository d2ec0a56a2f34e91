// The test level played headless by the touch player: only pointer events
// routed by the interface system reach the game (drags on the aim surface,
// presses of the HUD's buttons). It wins, and the mission-complete screen
// stores the rewards and unlocks the next mission.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdio>

#include "content/scenes/GameStart.h"
#include "engine/core/HeadlessDriver.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/prefs/PreferencesStore.h"
#include "engine/ui/UiSystem.h"
#include "game/kit/KitPlayer.h"
#include "game/mission/GameController.h"
#include "game/mission/GameVocabulary.h"
#include "game/mission/LevelHandler.h"
#include "game/mission/MissionPlay.h"
#include "game/player/AutoPlayer.h"
#include "game/player/InputControl.h"
#include "game/player/SmoothMouseLook.h"
#include "game/player/TouchAutoPlayer.h"
#include "game/player/UI_Aim.h"
#include "game/ui/MissionCompleted.h"
#include "game/ui/UIController.h"

namespace fc::test {
namespace {

constexpr float kFrame = 1.0f / 60.0f;
// Cap on the run in game time: at 60 frames a second it comes to about 14,400 frames. A player
// that is stuck ends here without MissionEnd::Complete, so the test fails instead of stepping
// forever.
constexpr double kRunSeconds = 240.0;

// What the touch player did through the HUD, seen from the game's side.
struct Seen {
    bool fireHeld = false;   // the fire button's hold reached the input controller
    bool zoomed = false;     // a zoom tap raised the sights
    bool leaned = false;     // a lean tap moved the player to a side of its cover
    bool looked = false;     // the aim surface passed a drag to the look
    // Changes add up without their sign, so a turn of 5 degrees right and 5 back left counts as
    // 10, not 0.
    float yawTravel = 0.0f;  // degrees the look's yaw moved, summed
};

// Fixture with the game started straight in a mission and an interface system to route the pointer
// events. StartTouchPlayer puts the player on, and Watch is meant to be called after each frame to
// collect what its presses did.
class TouchPlayTest : public ::testing::Test {
  protected:
    TouchPlayTest() {
        Log::SetEcho(false);
        world.MakeCurrent();
        // Written before StartGame, so the chosen mission is already in the store when the game
        // starts in it.
        world.Prefs().WriteInt(prefkeys::kCurrentMission, 1);
        StartGame(world, {.startInMission = true});
        ui = &world.AddSystem<UiSystem>();
    }
    // Steps frames until the mission's controller exists, for at most 5 seconds of game time
    // (about 300 frames), then puts the touch player on FPSMAIN. Returns null when either is
    // missing, so callers assert on the result before using it.
    TouchAutoPlayer* StartTouchPlayer() {
        for (double t = 0.0; t < 5.0 && GameController::Instance() == nullptr; t += kFrame) {
            driver.StepFrames(1, kFrame);
        }
        GameController* gc = GameController::Instance();
        if (gc == nullptr || !gc->FPSMAIN) return nullptr;
        return &gc->FPSMAIN->AddComponent<TouchAutoPlayer>();
    }
    // Folds one frame into the totals. The flags are only ever raised: a hold that lasts a few
    // frames still counts at the end of the mission, long after its release. A frame without the
    // input controller or the aim surface is skipped and leaves lastYaw as it was.
    void Watch(Seen& seen, float& lastYaw) {
        GameController* gc = GameController::Instance();
        InputControl* input = gc != nullptr ? gc->inputControl.Get() : nullptr;
        UI_Aim* aim = gc != nullptr ? gc->uiAim.Get() : nullptr;
        if (input == nullptr || aim == nullptr) return;
        seen.fireHeld = seen.fireHeld || input->fireHold;
        seen.zoomed = seen.zoomed || input->zoomHold;
        seen.leaned = seen.leaned || input->currentCover != Cover::Middle;
        seen.looked = seen.looked || aim->deltaOfPointer != Vec2(0.0f);
        if (const SmoothMouseLook* look = aim->PlayerAim.Get()) {
            seen.yawTravel += std::abs(look->rotationX - lastYaw);
            lastYaw = look->rotationX;
        }
    }
    World world;
    // Declared after the world because it is built from it; members are initialised in the order
    // of their declaration.
    HeadlessDriver driver{world};
    UiSystem* ui = nullptr;
};

TEST_F(TouchPlayTest, PointerEventsAloneWinMissionOneAndStoreTheRewards) {
    PreferencesStore& prefs = world.Prefs();
    // Read before the run, as the checks at the end compare differences. A key that is not stored
    // yet counts as its default.
    const int cashBefore = prefs.ReadInt(prefkeys::kTotalCash, prefkeys::kDefaultCash);
    const int goldBefore = prefs.ReadInt(prefkeys::kTotalGold, prefkeys::kDefaultGold);
    const int unlockedBefore =
        prefs.ReadInt(prefkeys::kUnlockedMission, prefkeys::kDefaultUnlocked);

    TouchAutoPlayer* touch = StartTouchPlayer();
    ASSERT_NE(touch, nullptr);
    EXPECT_EQ(world.FindFirst<AutoPlayer>(), nullptr) << "no player that calls the game directly";
    Seen seen;
    float lastYaw = 0.0f;
    MissionPlayHooks hooks;
    // Captures by reference, so seen and lastYaw must outlive the PlayMission call that runs the
    // hook.
    hooks.afterFrame = [&] { Watch(seen, lastYaw); };
    const MissionPlayResult result = PlayMission(world, kRunSeconds, kFrame, hooks);
    GameController* gc = GameController::Instance();
    ASSERT_NE(gc, nullptr);
    LevelHandler* level = gc->currentLevel.Get();
    ASSERT_NE(level, nullptr);
    ASSERT_EQ(result.end, MissionEnd::Complete)
        << level->levelKilledEnemies << " soldiers killed in " << result.frames << " frames";
    std::printf("touch play: won after %d frames (%.1f s of game time), %lld pointer events\n",
                result.frames, result.frames * static_cast<double>(kFrame),
                static_cast<long long>(touch->eventsSent));

    EXPECT_GT(touch->eventsSent, 0);
    EXPECT_TRUE(seen.fireHeld) << "the fire button was held";
    EXPECT_TRUE(seen.zoomed) << "the zoom button was tapped";
    EXPECT_TRUE(seen.looked) << "the aim surface was dragged";
    EXPECT_TRUE(seen.leaned) << "a lean button moved the player out of the middle of a cover";
    EXPECT_GT(seen.yawTravel, 10.0f) << "the drags turned the view";
    EXPECT_GT(level->headShotKilled, 0);

    // The reward step of the complete screen, paid once into the store.
    const UIController* hud = gc->uiController.Get();
    ASSERT_NE(hud, nullptr);
    const MissionCompleted* screen = hud->missionCompleted.Get();
    ASSERT_NE(screen, nullptr);
    ASSERT_TRUE(screen->GetObject().ActiveInHierarchy());
    // Worked out again from the level's counters and the hit points left, so the expected sums
    // follow how the run went instead of fixed numbers.
    const MissionCompleted::Reward reward = MissionCompleted::ComputeReward(
        level->levelKilledEnemies, level->headShotKilled, gc->fpsPlayer->hitPoints);
    EXPECT_GT(reward.cash, 0);
    EXPECT_GT(reward.gold, 0);
    EXPECT_EQ(screen->cash, reward.cash);
    EXPECT_EQ(screen->gold, reward.gold);
    // The fallback is 0 here and not the default, so a total that was never written cannot pass
    // for a stored one.
    EXPECT_EQ(prefs.ReadInt(prefkeys::kTotalCash, 0), cashBefore + reward.cash);
    EXPECT_EQ(prefs.ReadInt(prefkeys::kTotalGold, 0), goldBefore + reward.gold);
    EXPECT_EQ(prefs.ReadInt(prefkeys::kUnlockedMission, 0), unlockedBefore + 1);
    EXPECT_EQ(world.GetTime().timeScale, 0.0f) << "the complete screen stops game time";
}

TEST_F(TouchPlayTest, InterfaceGetsItsInputBackWhenTheTouchPlayerGoes) {
    InputState window;
    window.windowSize = Vec2(800.0f, 600.0f);
    ui->SetInput(&window);
    TouchAutoPlayer* touch = StartTouchPlayer();
    ASSERT_NE(touch, nullptr);
    touch->windowInput = &window;
    driver.StepFrames(2, kFrame);
    EXPECT_EQ(ui->WindowSize(), window.windowSize) << "the touch input follows the window's size";
    world.Destroy(*touch);
    driver.StepFrames(1, kFrame);
    // The size changes only after the touch player is gone, and no frame runs before the check. A
    // size copied earlier would still read 800x600; 640x480 can only come from the window's own
    // state.
    window.windowSize = Vec2(640.0f, 480.0f);
    EXPECT_EQ(ui->WindowSize(), window.windowSize) << "the window's input is read again";
}

}  // namespace
}  // namespace fc::test
