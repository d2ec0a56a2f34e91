// The input half: fire and grenade presses while crouched, zoom, reload,
// camera mode, the F key and the movement axes.
#include "PlayerFixture.h"

namespace fc::test {
namespace {

// Drives the input component by calling its handlers directly or by pushing key events into the
// world's input state, then steps the world and reads the hold and press flags left behind. The
// constructor hands it the player's KitPlayer before a case runs. Some flags change within the
// call, others only on a later frame or after a wait, so the number of frames stepped between call
// and check matters.
class CombatInputTest : public PlayerFixture {
protected:
    CombatInputTest() {
        input->FPSPlayerComponent = gc->FPSMAIN->GetComponent<KitPlayer>();
    }
    // Crouched as the kit's walker is; its body shows it in "MoveState".
    void Crouch() {
        // The walker's flag and the animator's value are set together so that both agree at once,
        // without a press or a frame.
        walker->crouched = true;
        animator->SetInteger("MoveState", 2);
    }
    InputState& Keys() { return world.GetSystem<InputSystem>()->state; }
};

TEST_F(CombatInputTest, WhileCrouchedFireAndGrenadeOnlyStandUp) {
    // Both passes share one world, so each must end with its button released and the player
    // standing.
    for (bool grenade : {false, true}) {
        Crouch();
        if (grenade) {
            input->SelectGrenade(true);
        } else {
            input->Fire(true);
        }
        EXPECT_TRUE(input->crouchHold) << "the stand-up press";
        EXPECT_FALSE(input->fireHold);
        EXPECT_FALSE(input->grenadeHold);
        // RunUntil gives the seconds that passed, here in 0.02 s frames, so 0.021 allows one frame
        // either way.
        double released = RunUntil([&] { return !input->crouchHold; }, 1.0);
        EXPECT_NEAR(released, 0.2, 0.021);
        EXPECT_FALSE(Crouched()) << "the toggle stood the player up";
        if (grenade) {
            input->SelectGrenade(true);
            EXPECT_TRUE(input->grenadeHold);
            input->SelectGrenade(false);
        } else {
            input->Fire(true);
            EXPECT_TRUE(input->fireHold) << "a press after standing fires";
            input->Fire(false);
        }
        driver.StepFrames(1, kFrame);  // the toggle sees the release before the next press
    }
}

TEST_F(CombatInputTest, ZoomReloadAndCameraMode) {
    Crouch();
    input->ZoomWeapon();
    EXPECT_FALSE(input->zoomHold) << "zoom does nothing while crouched";
    // Only the animator's value changes; walker->crouched is still true, so zoom goes by MoveState
    // and not by the flag.
    animator->SetInteger("MoveState", 0);
    input->ZoomWeapon();
    EXPECT_TRUE(input->zoomHold);

    input->RelodWeapon();
    driver.RunSeconds(0.6, kFrame);
    input->RelodWeapon();
    // 0.6 + 0.98 is 1.58 s after the first press, past its own 1 s, so the second press must have
    // restarted the wait; 0.04 s more crosses its end.
    driver.RunSeconds(0.98, kFrame);
    EXPECT_TRUE(input->reloadPress) << "held until 1 s after the second press";
    driver.RunSeconds(0.04, kFrame);
    EXPECT_FALSE(input->reloadPress);

    gc->gameType = GameType::TPS;
    camera->thirdPersonActive = true;
    input->ChangeGameType();
    EXPECT_EQ(gc->gameType, GameType::FPS);
    EXPECT_FALSE(camera->thirdPersonActive);
    input->ChangeGameType();
    EXPECT_EQ(gc->gameType, GameType::TPS);
    EXPECT_TRUE(camera->thirdPersonActive);
}

TEST_F(CombatInputTest, FKeyAndMovementAxes) {
    Keys().PushKey("f", true);
    driver.StepFrames(1, kFrame);
    EXPECT_TRUE(input->fireHold);
    input->Fire(false);  // the HUD button released while F is held
    driver.StepFrames(1, kFrame);
    EXPECT_FALSE(input->fireHold) << "the button release clears it";
    // F is still down, yet no new key event arrives: the key acts on its changes, so it neither
    // repeats the press nor cancels the button's.
    input->Fire(true);
    driver.StepFrames(3, kFrame);
    EXPECT_TRUE(input->fireHold) << "kept while nothing changes";
    Keys().PushKey("f", false);
    driver.StepFrames(1, kFrame);
    EXPECT_FALSE(input->fireHold) << "F going up clears it";

    struct Case {
        bool left, right, forward, back;
        float x, y;
    };
    // x is right minus left and y is forward minus back, so opposite holds cancel and a diagonal
    // stays (1, 1), not shortened to unit length. Each row sets all four holds, so nothing carries
    // over from the row before.
    for (const Case& c : {Case{true, true, false, false, 0, 0}, Case{true, false, false, false, -1, 0},
                          Case{false, true, true, false, 1, 1}, Case{false, false, true, true, 0, 0},
                          Case{false, false, false, true, 0, -1}}) {
        input->leftHold = c.left;
        input->rightHold = c.right;
        input->forwardHold = c.forward;
        input->backHold = c.back;
        driver.StepFrames(1, kFrame);
        EXPECT_EQ(input->moveX, c.x);
        EXPECT_EQ(input->moveY, c.y);
    }
}

}  // namespace
}  // namespace fc::test
