// The touch aim of the gameplay scene as built for the game: a drag on the
// HUD's aim surface turns the player and the third-person camera with it.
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

TEST(AimLookSceneTest, ADragOnTheHudsAimSurfaceTurnsThePlayerAndTheCamera) {
    Log::SetEcho(false);
    World world;
    world.MakeCurrent();
    StartGame(world, {.firstScene = 1});
    InputState& input = world.GetSystem<InputSystem>()->state;
    input.windowSize = {1920.0f, 1080.0f};
    world.AddSystem<UiSystem>().SetInput(&input);
    HeadlessDriver driver(world);
    driver.StepFrames(3, kFrame);

    GameController* gc = GameController::Instance();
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

}  // namespace
}  // namespace fc::test
