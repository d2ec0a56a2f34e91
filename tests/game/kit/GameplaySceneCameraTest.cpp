// The camera of the gameplay scene as shipped: the scene's over-the-shoulder
// offsets survive the start of the route (the kit camera keeps them, the body
// stays off the centre of the view), the slide uses its own offset, and head
// bobbing runs on the rig during the first run until the player settles.
#include <gtest/gtest.h>

#include <functional>

#include "content/scenes/GameStart.h"
#include "engine/core/HeadlessDriver.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/physics/PhysicsWorld.h"
#include "game/kit/KitCameraControl.h"
#include "game/kit/KitPlayer.h"
#include "game/mission/CoverPoint.h"
#include "game/mission/GameController.h"
#include "game/player/CameraHandler.h"
#include "game/player/InputControl.h"

namespace fc::test {
namespace {

constexpr float kFrame = 1.0f / 60.0f;

class GameplaySceneCameraTest : public ::testing::Test {
  protected:
    GameplaySceneCameraTest() {
        Log::SetEcho(false);
        world.MakeCurrent();
        StartGame(world, {.firstScene = 1});
        Step();
        gc = GameController::Instance();
    }
    void Step() { driver.StepFrames(1, kFrame); }
    bool RunUntil(const std::function<bool()>& done, double seconds) {
        for (double t = 0.0; t < seconds; t += kFrame) {
            Step();
            if (done()) return true;
        }
        return false;
    }
    // The scene's objects, once it has started.
    bool Find() {
        if (gc == nullptr) return false;
        input = gc->inputControl.Get();
        player = gc->fpsPlayer.Get();
        camera = player != nullptr ? player->CameraControlComponent.Get() : nullptr;
        return input != nullptr && camera != nullptr;
    }
    bool Started() const { return input->playerState != PlayerState::Idle; }
    static bool Same(Vec2 a, Vec2 b) { return glm::length(a - b) < 1e-6f; }

    World world;
    HeadlessDriver driver{world};
    GameController* gc = nullptr;
    InputControl* input = nullptr;
    KitPlayer* player = nullptr;
    KitCameraControl* camera = nullptr;
};

TEST_F(GameplaySceneCameraTest,
       TheScenesShoulderOffsetHoldsAfterTheRouteStartsAndKeepsTheBodyOffCentre) {
    ASSERT_TRUE(Find());
    const InputControl::OffSets scene = input->offSets;
    ASSERT_GE(scene.currentOffSet.x, 0.5f) << "over the right shoulder";
    ASSERT_FALSE(Same(scene.slideOffSet, Vec2(0.0f)));
    ASSERT_TRUE(RunUntil([&] { return Started(); }, 3.0))
        << "StartPath runs a second after the start";
    EXPECT_TRUE(Same(input->offSets.currentOffSet, scene.currentOffSet));
    EXPECT_TRUE(Same(camera->offset, scene.currentOffSet));
    EXPECT_TRUE(camera->thirdPersonActive) << "the default camera";

    // The view's centre line passes beside the body: the player's own
    // colliders are not the first thing it meets.
    Step();
    const Transform& view = camera->GetTransform();
    PhysicsWorld* physics = PhysicsWorld::Of(world);
    ASSERT_NE(physics, nullptr);
    std::vector<RaycastHit> hits;
    physics->RaycastAll(view.Position(), view.Forward(), 10.0f, kAllLayers, hits);
    for (const RaycastHit& hit : hits) {
        const GameObject* o = hit.gameObject.Get();
        EXPECT_FALSE(o != nullptr && o->transform.IsChildOf(player->GetTransform()))
            << "the crosshair lies on the player's " << o->name;
    }
}

TEST_F(GameplaySceneCameraTest, TheSlideTakesItsOffsetAndSettlingRestoresTheShoulderOne) {
    ASSERT_TRUE(Find());
    const InputControl::OffSets scene = input->offSets;
    ASSERT_TRUE(RunUntil([&] { return input->playerState == PlayerState::Slide; }, 30.0));
    ASSERT_FALSE(input->coverPoints.empty());
    ASSERT_TRUE(input->coverPoints[0]->isSlideOffset) << "the first point of mission 1 slides";
    EXPECT_TRUE(Same(camera->offset, scene.slideOffSet));
    ASSERT_TRUE(RunUntil([&] { return input->playerState == PlayerState::Cover; }, 5.0));
    EXPECT_TRUE(Same(camera->offset, scene.currentOffSet));
}

TEST_F(GameplaySceneCameraTest, HeadBobbingMovesTheRigDuringTheFirstRunAndStopsInCover) {
    ASSERT_TRUE(Find());
    ASSERT_TRUE(RunUntil([&] { return Started(); }, 3.0));
    CameraHandler* bob = gc->cameraHandler.Get();
    ASSERT_NE(bob, nullptr) << "the handler registers itself";
    EXPECT_EQ(&bob->GetObject(), &camera->GetObject()) << "on the camera rig";
    ASSERT_TRUE(bob->isBobbing);
    // While running the camera stands off the control's placement by the bob,
    // up and down, never more than its amplitude (no drift frame on frame).
    float lowest = 0.0f;
    float highest = 0.0f;
    for (int i = 0; i < 90 && input->playerState == PlayerState::Run; ++i) {
        Step();
        float dy = camera->GetTransform().Position().y - camera->DesiredPosition().y;
        lowest = std::min(lowest, dy);
        highest = std::max(highest, dy);
    }
    EXPECT_GT(highest, 0.5f * bob->bobbingAmount);
    EXPECT_LT(lowest, -0.5f * bob->bobbingAmount);
    EXPECT_LE(highest, bob->bobbingAmount + 1e-4f);
    EXPECT_GE(lowest, -bob->bobbingAmount - 1e-4f);

    ASSERT_TRUE(RunUntil([&] { return input->playerState == PlayerState::Cover; }, 30.0));
    EXPECT_FALSE(bob->isBobbing) << "settling switches bobbing off";
    Step();
    EXPECT_LT(glm::length(camera->GetTransform().Position() - camera->DesiredPosition()), 1e-4f);
}

}  // namespace
}  // namespace fc::test
