// The camera rig: first person at the head, third person behind and above
// the shoulder, switched by thirdPersonActive; the short pull-back of the
// third-person camera that the cover moves ask for.
#include "KitFixture.h"

namespace fc::test {
namespace {

// Checks the kit's camera rig by setting fields on its camera control, stepping a frame and
// comparing the rig's transform with a position worked out from the player. Each change is
// followed by a step before the transform is read. The tests begin with Build, which has already
// run the first frame, except the last one, which puts together its own controller and player.
class KitCameraTest : public KitFixture {};

TEST_F(KitCameraTest, FirstPersonSitsAtTheHeadThirdPersonBehindTheShoulder) {
    Build();
    root->transform.SetPositionAndRotation({5.0f, 0.0f, 2.0f}, AngleAxis(90.0f, kUp));  // facing +X
    camera->zoomDistance = 3.0f;
    camera->offset = {0.5f, 0.3f};
    struct Case {
        bool thirdPerson;
        // Called after the step, so the first-person cases use the head's position in the same
        // frame as the camera's. A value stored up front could miss a move of the head.
        std::function<Vec3()> expect;
    };
    GameObject* head = body->head.Get();
    ASSERT_NE(head, nullptr);
    const Case cases[] = {
        {false,
         [&] {
             return head->transform.Position() + root->transform.Rotation() * camera->eyeOffset;
         }},
        // Facing +X: right is -Z, behind is -X.
        {true, [&] { return Vec3(5.0f - 3.0f, camera->shoulderHeight + 0.3f, 2.0f - 0.5f); }},
        {false,
         [&] {
             return head->transform.Position() + root->transform.Rotation() * camera->eyeOffset;
         }},
    };
    for (const Case& c : cases) {
        camera->thirdPersonActive = c.thirdPerson;
        Step(1);
        Vec3 at = camera->GetTransform().Position();
        Vec3 want = c.expect();
        EXPECT_NEAR(glm::length(at - want), 0.0f, 1e-3f) << "third person " << c.thirdPerson;
        EXPECT_NEAR(glm::dot(camera->GetTransform().Forward(), kRight), 1.0f, 1e-4f)
            << "looks where the player faces";
    }
}

TEST_F(KitCameraTest, PitchTiltsTheViewWithinItsLimitsAndOrbitsTheThirdPersonCamera) {
    Build();
    camera->thirdPersonActive = true;
    camera->AddLook(0.0f, 200.0f);
    EXPECT_FLOAT_EQ(camera->pitch, camera->maximumPitch);
    camera->pitch = 30.0f;  // looking down
    Step(1);
    Vec3 forward = camera->GetTransform().Forward();
    // At 30 degrees down the forward vector's y is -sin 30 = -0.5, just past this limit.
    EXPECT_LT(forward.y, -0.49f);
    Vec3 pivot = root->transform.Position() + kUp * camera->shoulderHeight + kUp * camera->offset.y;
    // The rise over the pivot is the distance times sin 30, so a camera 3 m behind stands 1.5 m
    // higher.
    EXPECT_GT(camera->GetTransform().Position().y, pivot.y + 1.0f)
        << "looking down lifts the camera behind";
}

TEST_F(KitCameraTest, PullBackMovesTheCameraOutForItsTimeThenBackToWhereItWas) {
    Build();
    camera->thirdPersonActive = true;
    ASSERT_EQ(input->FPSPlayerComponent.Get(), player);
    // How far behind the player's body the camera actually stands.
    auto behind = [&] {
        return glm::dot(root->transform.Position() - camera->GetTransform().Position(),
                        root->transform.Forward());
    };
    struct Case {
        const char* what;
        float distance;
    };
    // The second distance differs from the first, so a pull-back that returned to a fixed 3 m
    // would fail here.
    for (const Case& c : {Case{"the kit's distance", 3.0f}, Case{"a scene's own distance", 4.5f}}) {
        SCOPED_TRACE(c.what);
        camera->zoomDistance = c.distance;
        Step(1);
        ASSERT_NEAR(behind(), c.distance, 1e-3f);
        input->SetCameraBackward();
        Step(1);
        EXPECT_NEAR(behind(), c.distance + input->backwardDistance, 1e-3f) << "pulled back";
        // With the frame above, this stops just short of backwardTime. The next 0.15 s crosses it,
        // so the two checks stand on either side of the return.
        Run(input->backwardTime - 0.1);
        EXPECT_NEAR(behind(), c.distance + input->backwardDistance, 1e-3f) << "still out";
        Run(0.15);
        EXPECT_FLOAT_EQ(camera->zoomDistance, c.distance) << "the recorded distance comes back";
        EXPECT_NEAR(behind(), c.distance, 1e-3f) << "the camera is back where it was";
        Run(1.0);
        EXPECT_NEAR(behind(), c.distance, 1e-3f) << "and stays";
    }
}

TEST_F(KitCameraTest, ControllerInThirdPersonModeSwitchesTheRigsCameraControl) {
    // The scene hands the rig to the controller, which finds the control on it at creation.
    world.BeginBuild(world.Scenes().ActiveScene());
    // Build is not used because it sets gameType to FPS. This controller keeps its default type,
    // and the rig must end up in third person.
    GameObject& gcObject = world.CreateObject("GameController");
    GameController& g = gcObject.AddComponent<GameController>();
    GameObject& p = BuildPlayer(world);
    g.mainCamera = p.GetComponentInChildren<KitCameraControl>(true)->GetObject();
    world.EndBuild();
    Step(1);
    EXPECT_TRUE(p.GetComponentInChildren<KitCameraControl>()->thirdPersonActive);
}

}  // namespace
}  // namespace fc::test
