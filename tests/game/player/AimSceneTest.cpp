// The aim of the gameplay scene as built for the game: a drag on the HUD's
// aim surface, and the gamepad's right stick through the same look, turn the
// player and the third-person camera with it.
#include <gtest/gtest.h>

#include <cmath>

#include "content/scenes/GameStart.h"
#include "engine/core/HeadlessDriver.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/platform/InputSystem.h"
#include "engine/ui/UiSystem.h"
#include "game/kit/KitCameraControl.h"
#include "game/mission/GameController.h"
#include "game/player/GamepadControls.h"
#include "game/player/SmoothMouseLook.h"
#include "game/player/UI_Aim.h"

namespace fc::test {
namespace {

constexpr float kFrame = 1.0f / 60.0f;

// Yaw of a rotation's forward, degrees, 0 along +Z and 90 along +X.
float Heading(Quat q) {
    Vec3 f = q * kForward;
    return glm::degrees(std::atan2(f.x, f.z));
}

// The gameplay scene, headless, with the interface reading the world's input.
class AimSceneTest : public ::testing::Test {
  protected:
    AimSceneTest() : input(Start()) {
        driver.StepFrames(3, kFrame);
        gc = GameController::Instance();
    }
    InputState& Start() {
        Log::SetEcho(false);
        world.MakeCurrent();
        StartGame(world, {.firstScene = 1});
        InputState& state = world.GetSystem<InputSystem>()->state;
        state.windowSize = {1920.0f, 1080.0f};
        world.AddSystem<UiSystem>().SetInput(&state);
        return state;
    }

    World world;
    InputState& input;
    HeadlessDriver driver{world};
    GameController* gc = nullptr;
};

TEST_F(AimSceneTest, ADragOnTheHudsAimSurfaceTurnsThePlayerAndTheCamera) {
    ASSERT_NE(gc, nullptr);
    UI_Aim* aim = gc->uiAim.Get();
    ASSERT_NE(aim, nullptr) << "the aim surface registers itself";
    SmoothMouseLook* look = aim->PlayerAim.Get();
    ASSERT_NE(look, nullptr);
    EXPECT_TRUE(look->OnUI);
    EXPECT_TRUE(look->thirdPerson) << "the scene starts in third person";
    GameObject* player = gc->FPSMAIN.Get();
    GameObject* rig = gc->mainCamera.Get();
    ASSERT_TRUE(player != nullptr && rig != nullptr);

    // Upper middle of the right two thirds: above the thumb buttons.
    const Vec2 at{1150.0f, 250.0f};
    ASSERT_EQ(world.GetSystem<UiSystem>()->HitTest(at), &aim->GetObject());
    const float heading = Heading(player->transform.Rotation());
    input.Push({kMousePointer, PointerPhase::Down, at, Vec2(0.0f)});
    driver.StepFrames(1, kFrame);
    input.Push({kMousePointer, PointerPhase::Move, at + Vec2(6.0f, 0.0f), Vec2(6.0f, 0.0f)});
    input.Push({kMousePointer, PointerPhase::Move, at, Vec2(-6.0f, 0.0f)});
    driver.StepFrames(2, kFrame);
    input.Push({kMousePointer, PointerPhase::Move, at + Vec2(25.0f, 0.0f), Vec2(25.0f, 0.0f)});
    driver.StepFrames(3, kFrame);
    input.Push({kMousePointer, PointerPhase::Up, at + Vec2(25.0f, 0.0f), Vec2(0.0f)});
    driver.StepFrames(2, kFrame);

    // 25 px at sensitivity 4: 10 degrees to the right.
    EXPECT_NEAR(std::remainder(Heading(player->transform.Rotation()) - heading, 360.0f), 10.0f,
                0.05f);
    EXPECT_NEAR(std::remainder(Heading(rig->transform.Rotation()) - heading, 360.0f), 10.0f, 0.05f);
    EXPECT_FALSE(look->canMouseLook) << "the finger lifted";
}

TEST_F(AimSceneTest, TheRightStickTurnsThePlayerAsADragDoes) {
    ASSERT_NE(gc, nullptr);
    ASSERT_NE(world.FindFirst<GamepadControls>(), nullptr) << "the scene holds the pad's controls";
    UI_Aim* aim = gc->uiAim.Get();
    ASSERT_NE(aim, nullptr);
    SmoothMouseLook* look = aim->PlayerAim.Get();
    GameObject* player = gc->FPSMAIN.Get();
    ASSERT_TRUE(look != nullptr && player != nullptr);
    const float sensitivity = look->sensitivityAmt;
    const float speed = world.FindFirst<GamepadControls>()->stickSpeed;

    // Full right for 12 frames: speed px/s x 0.2 s / 10 x sensitivity.
    const float heading = Heading(player->transform.Rotation());
    input.SetPadAxis("rightx", 1.0f);
    driver.StepFrames(12, kFrame);
    input.SetPadAxis("rightx", 0.0f);
    driver.StepFrames(3, kFrame);
    const float turned = speed * 12.0f * kFrame / 10.0f * sensitivity;
    EXPECT_NEAR(std::remainder(Heading(player->transform.Rotation()) - heading, 360.0f), turned,
                0.05f);

    // Then a 25 px drag to the left on the aim surface: 25 / 10 x sensitivity back.
    const Vec2 at{1150.0f, 250.0f};
    input.Push({kMousePointer, PointerPhase::Down, at, Vec2(0.0f)});
    driver.StepFrames(1, kFrame);
    input.Push({kMousePointer, PointerPhase::Move, at - Vec2(25.0f, 0.0f), Vec2(-25.0f, 0.0f)});
    driver.StepFrames(3, kFrame);
    input.Push({kMousePointer, PointerPhase::Up, at - Vec2(25.0f, 0.0f), Vec2(0.0f)});
    driver.StepFrames(2, kFrame);
    EXPECT_NEAR(std::remainder(Heading(player->transform.Rotation()) - heading, 360.0f),
                turned - 2.5f * sensitivity, 0.05f);
    EXPECT_FALSE(look->canMouseLook);
}

}  // namespace
}  // namespace fc::test
