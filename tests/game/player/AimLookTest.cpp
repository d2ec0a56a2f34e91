// The touch aim: the HUD's cover and fire aim rules, a drag on the aim
// surface turning the look (sensitivity, slow motion, pause, inverted
// pitch), the yaw remainder and the recoil-shifted pitch limits, the stored
// sensitivity, the snap after the kit moved the player, and the kit's side:
// camera mode, re-aim, the player turned by the look, sights and recoil.
#include <cmath>
#include <string>

#include "../kit/KitFixture.h"
#include "../mission/MissionFixture.h"
#include "engine/platform/InputSystem.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiSystem.h"
#include "game/player/SmoothMouseLook.h"
#include "game/player/UI_Aim.h"
#include "tests/support/HandBuiltPlayer.h"
#include "tests/support/MissionObjects.h"

namespace fc::test {
namespace {

// Degrees between the forward directions of two rotations.
float AngleBetween(Quat a, Quat b) {
    // Only the forward directions are compared, so a roll about the view axis does not show in the
    // result. A test that cares about roll has to check it separately.
    Vec3 u = a * kForward;
    Vec3 v = b * kForward;
    // atan2 keeps small angles exact where acos of a dot near 1 does not.
    return glm::degrees(std::atan2(glm::length(glm::cross(u, v)), glm::dot(u, v)));
}

// Yaw of a rotation's forward, degrees, 0 along +Z and 90 along +X.
float Heading(Quat q) {
    // Passing x before z makes the angle a compass heading: a forward of (1, 0, 0) gives atan2(1,
    // 0), which is 90. The result lies between -180 and 180, so differences taken across that seam
    // need a wrap such as std::remainder.
    Vec3 f = q * kForward;
    return glm::degrees(std::atan2(f.x, f.z));
}

// A mission world with the hand-built route player, its look on the camera
// (touch input) and, over the right two thirds of a 1920 x 1080 window, the
// aim surface.
class AimLookTest : public MissionFixture {
  protected:
    // In window pixels. The surface spans x from 640 to 1920, so this point is well inside it and
    // leaves room for the drags used here on either side.
    static constexpr Vec2 kOnSurface{1500.0f, 540.0f};

    // The UI system gets a pointer to the same InputState that Push writes to, so a single pushed
    // event serves both the UI and the look's own pointer axes.
    AimLookTest() {
        world.AddSystem<InputSystem>();
        ui = &world.AddSystem<UiSystem>();
        ui->SetInput(&Input());
        Input().windowSize = {1920.0f, 1080.0f};
        AddSoundController();
    }

    // Without the surface, `aim` stays null and BeginDrag cannot work. Such tests drive the look
    // through Feed instead. The two frames at the end run before a test reads any state.
    void Build(bool withSurface = true) {
        world.BeginBuild(world.Scenes().ActiveScene());
        gc = &AddMissionController(world);
        HandBuiltPlayer p = AddHandBuiltPlayer(world, *gc);
        root = p.root;
        camera = p.camera;
        input = p.input;
        animator = p.animator;
        gc->mainCamera = camera->GetObject();
        look = &camera->GetObject().AddComponent<SmoothMouseLook>();
        look->OnUI = true;
        if (withSurface) {
            GameObject& canvasObject = world.CreateObject("Canvas");
            canvasObject.AddComponent<RectTransform>();
            canvasObject.AddComponent<Canvas>();
            GameObject& surface = world.CreateObject("AimSurface", &canvasObject.transform);
            RectTransform& rect = surface.AddComponent<RectTransform>();
            // The anchors run from one third of the width to the right edge, and the zero
            // sizeDelta adds nothing to them: 640 to 1920 px in a 1920 px wide window, over the
            // full height.
            rect.anchorMin = Vec2(1.0f / 3.0f, 0.0f);
            rect.anchorMax = Vec2(1.0f, 1.0f);
            rect.sizeDelta = Vec2(0.0f);
            aim = &surface.AddComponent<UI_Aim>();
        }
        world.EndBuild();
        Step(2);
    }

    InputState& Input() { return world.GetSystem<InputSystem>()->state; }
    void Step(int frames = 1) { driver.StepFrames(frames, kFrame); }
    // The delta is taken from the last pushed position, so finger_ must be updated after the event
    // is built. Deltas then always agree with the positions, even over several events in one
    // frame.
    void Push(PointerPhase phase, Vec2 at) {
        Input().Push({kMousePointer, phase, at, at - finger_});
        finger_ = at;
    }
    // Presses on the surface and moves past the drag threshold and back, so
    // the drag has begun and the finger rests where it went down.
    void BeginDrag() {
        // The press gets a frame of its own before the moves. The two moves carry +6 and -6 px and
        // cancel out, so the yaw a test set beforehand is unchanged when the real drag starts.
        Push(PointerPhase::Down, kOnSurface);
        Step();
        Push(PointerPhase::Move, kOnSurface + Vec2(6.0f, 0.0f));
        Push(PointerPhase::Move, kOnSurface);
        Step(2);
        // A failed ASSERT here returns from this helper only; the calling test carries on.
        ASSERT_TRUE(look->canMouseLook) << "the drag has begun";
    }
    // One frame in which the finger moves by `pixels` (window pixels, +Y down),
    // then frames with the finger still, so the look has taken the move
    // whatever the order of the two components' updates.
    void DragBy(Vec2 pixels) {
        Push(PointerPhase::Move, finger_ + pixels);
        Step(3);
    }
    void EndDrag() {
        Push(PointerPhase::Up, finger_);
        Step(2);
    }
    // The look's own input, as the aim surface hands it over.
    void Feed(Vec2 pixels) {
        // Y has the opposite sign to Push: a positive y raises the pitch here, while window pixels
        // grow downwards. canMouseLook is left on, so a test that needs the view at rest must
        // clear it itself.
        look->canMouseLook = true;
        look->setMouseData(pixels);
        Step();
    }
    // Posture is set on the animator and not through crouchHold, so a case can choose the posture
    // and the button's flag independently of each other.
    void Crouched(bool crouched) { animator->SetInteger("MoveState", crouched ? 2 : 0); }

    UiSystem* ui = nullptr;
    GameController* gc = nullptr;
    GameObject* root = nullptr;
    KitCameraControl* camera = nullptr;
    InputControl* input = nullptr;
    Animator* animator = nullptr;
    SmoothMouseLook* look = nullptr;
    UI_Aim* aim = nullptr;

  private:
    // Last pushed pointer position in window pixels. It carries over between drags, including
    // moves made with the finger up.
    Vec2 finger_{0.0f};
};

TEST_F(AimLookTest, CoverAndFireButtonsRaiseAndDropTheAimOnlyInThirdPerson) {
    Build();
    UIController& hud = *gc->uiController;
    enum class Button { Cover, Fire };
    struct Case {
        const char* what;
        GameType mode;
        Button button;
        bool press;
        bool crouched;
        bool zoomBefore;
        // Weapon slot written to the HUD's weaponIndex. 7 is the sniper rifle, which cover must
        // not raise; 4 stands for a weapon without that exception.
        int slot;
        bool zoomAfter;
    };
    const Case cases[] = {
        {"first person: cover while crouched leaves the aim down", GameType::FPS, Button::Cover,
         true, true, false, 4, false},
        {"first person: cover while standing leaves the aim up", GameType::FPS, Button::Cover, true,
         false, true, 4, true},
        {"first person: fire leaves the aim down", GameType::FPS, Button::Fire, true, false, false,
         4, false},
        {"third person: cover while standing and aiming drops the aim", GameType::TPS,
         Button::Cover, true, false, true, 4, false},
        {"third person: cover while standing, no aim, changes nothing", GameType::TPS,
         Button::Cover, true, false, false, 4, false},
        {"third person: cover while crouched raises the aim", GameType::TPS, Button::Cover, true,
         true, false, 4, true},
        {"third person: cover while crouched with the sniper rifle does not", GameType::TPS,
         Button::Cover, true, true, false, 7, false},
        {"third person: cover while standing with the sniper still drops the aim", GameType::TPS,
         Button::Cover, true, false, true, 7, false},
        {"third person: cover while crouched and aiming keeps it", GameType::TPS, Button::Cover,
         true, true, true, 4, true},
        {"third person: releasing cover changes nothing", GameType::TPS, Button::Cover, false, true,
         false, 4, false},
        {"third person: fire raises the aim", GameType::TPS, Button::Fire, true, false, false, 4,
         true},
        {"third person: fire raises it with the sniper rifle too", GameType::TPS, Button::Fire,
         true, false, false, 7, true},
        {"third person: releasing fire never drops it", GameType::TPS, Button::Fire, false, false,
         true, 4, true},
        {"third person: releasing fire does not raise it", GameType::TPS, Button::Fire, false,
         false, false, 4, false},
    };
    // All cases share one player and HUD, so everything a rule depends on is written anew at the
    // top of each pass.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        gc->gameType = c.mode;
        Crouched(c.crouched);
        input->zoomHold = c.zoomBefore;
        // Starts as the opposite of what the cover button should write. A press begins from false,
        // so the check below cannot pass on a value that was already there.
        input->crouchHold = !c.press;
        hud.weaponIndex = c.slot;
        if (c.button == Button::Cover) {
            hud.OnCoverButtonClick(c.press);
            EXPECT_EQ(input->crouchHold, c.press) << "the cover button writes the crouch flag";
        } else {
            // The line above turned crouch on for release cases; the fire button is tested with it
            // off.
            input->crouchHold = false;
            hud.OnFireButtonClick(c.press);
        }
        EXPECT_EQ(input->zoomHold, c.zoomAfter);
        // Both holds are dropped before the frames run, so neither a held crouch nor a held
        // trigger leaks into the next case.
        input->crouchHold = false;
        input->fireHold = false;
        Step(20);  // any stand-up press runs out
    }
}

TEST_F(AimLookTest, ADragOnTheSurfaceTurnsTheLookBySensitivityAndTimeScale) {
    struct Case {
        const char* what;
        float timeScale;
        Vec2 pixels;  // window pixels, +Y down
        // When false, the look reads the pointer axes itself and ignores the delta the surface
        // hands over. Both routes must give the same degrees per pixel.
        bool onUI;
        bool invert;
        float yaw, pitch;  // expected change, degrees
    };
    // The expected change is pixels x 0.1 x sensitivity x time scale: 10 px at sensitivity 4 gives
    // 4 degrees, and at half speed 2. Up is negative in window pixels but positive in pitch,
    // unless inverted.
    const Case cases[] = {
        {"10 px right at sensitivity 4", 1.0f, {10.0f, 0.0f}, true, false, 4.0f, 0.0f},
        {"slow motion halves it", 0.5f, {10.0f, 0.0f}, true, false, 2.0f, 0.0f},
        {"paused: nothing", 0.0f, {10.0f, -10.0f}, true, false, 0.0f, 0.0f},
        {"10 px up raises the pitch", 1.0f, {0.0f, -10.0f}, true, false, 0.0f, 4.0f},
        {"inverted: up lowers it", 1.0f, {0.0f, -10.0f}, true, true, 0.0f, -4.0f},
        {"the pointer axes instead of the surface's delta",
         1.0f,
         {-10.0f, 0.0f},
         false,
         false,
         -4.0f,
         0.0f},
    };
    Build();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        look->OnUI = c.onUI;
        look->invertVerticalLook = c.invert;
        look->rotationX = look->rotationY = 0.0f;
        BeginDrag();
        // Changed only once the drag has begun, so the opening press and its cancelling moves run
        // at normal speed in each case, the paused one included.
        world.SetTimeScale(c.timeScale);
        DragBy(c.pixels);
        // DragBy runs three frames for one move. A delta applied again on the still frames would
        // show up here as 8 or 12 degrees instead of 4.
        EXPECT_NEAR(look->rotationX, c.yaw, 1e-4f);
        EXPECT_NEAR(look->rotationY, c.pitch, 1e-4f);
        EXPECT_NEAR(look->horizontalDelta, 0.0f, 1e-4f) << "the finger has stopped since";
        // Normal speed is back before the finger lifts, so the end of the drag and the move after
        // it are not masked by a pause.
        world.SetTimeScale(1.0f);
        EndDrag();
        EXPECT_FALSE(look->canMouseLook);
        DragBy(c.pixels);  // a move with no drag under way
        EXPECT_NEAR(look->rotationX, c.yaw, 1e-4f) << "no drag, no look";
    }
}

TEST_F(AimLookTest, YawWrapsByTheRemainderAndPitchStopsAtLimitsShiftedByRecoil) {
    // The limits are tested on the look alone: Feed hands it large inputs directly, with no
    // pointer or drag threshold involved.
    Build(false);
    struct Case {
        const char* what;
        float yaw, pitch, recoilY;
        Vec2 pixels;  // look input x 10
        // inputYAfter is the pitch plus the recoil still pending, which is the angle the 85 degree
        // stops apply to. With pitch 75 and recoil 10 it is 85.
        float yawAfter, pitchAfter, recoilAfter, inputYAfter, horizontalDelta;
    };
    // Input turns into degrees at 0.4 per unit. With 10 degrees of recoil pending, 70 + 8 would be
    // 78 but stops at 85 - 10 = 75; downwards, -80 - 20 would be -100 but stops at -85 - 10 = -95.
    // In the folded case the sum also ends at 85, but all of it sits in the pitch and the recoil
    // is zero.
    const Case cases[] = {
        {"yaw 366 + 4 reaches 370 and becomes 10",
         366.0f,
         0.0f,
         0.0f,
         {10.0f, 0.0f},
         10.0f,
         0.0f,
         0.0f,
         0.0f,
         4.0f},
        {"yaw -366 - 4 becomes -10",
         -366.0f,
         0.0f,
         0.0f,
         {-10.0f, 0.0f},
         -10.0f,
         0.0f,
         0.0f,
         0.0f,
         -4.0f},
        {"pitch stops at 85", 0.0f, 80.0f, 0.0f, {0.0f, 100.0f}, 0.0f, 85.0f, 0.0f, 85.0f, 0.0f},
        {"and at -85", 0.0f, -80.0f, 0.0f, {0.0f, -100.0f}, 0.0f, -85.0f, 0.0f, -85.0f, 0.0f},
        {"pending recoil lowers the upper stop",
         0.0f,
         70.0f,
         10.0f,
         {0.0f, 20.0f},
         0.0f,
         75.0f,
         10.0f,
         85.0f,
         0.0f},
        {"and the lower one",
         0.0f,
         -80.0f,
         10.0f,
         {0.0f, -50.0f},
         0.0f,
         -95.0f,
         10.0f,
         -85.0f,
         0.0f},
        {"recoil beyond the room left is folded into the pitch",
         0.0f,
         0.0f,
         80.0f,
         {0.0f, 20.0f},
         0.0f,
         85.0f,
         0.0f,
         85.0f,
         0.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        look->rotationX = c.yaw;
        look->rotationY = c.pitch;
        look->recoilY = c.recoilY;
        Feed(c.pixels);
        EXPECT_NEAR(look->rotationX, c.yawAfter, 1e-3f);
        EXPECT_NEAR(look->rotationY, c.pitchAfter, 1e-3f);
        EXPECT_NEAR(look->recoilY, c.recoilAfter, 1e-3f);
        EXPECT_NEAR(look->inputY, c.inputYAfter, 1e-3f);
        EXPECT_NEAR(look->horizontalDelta, c.horizontalDelta, 1e-3f);
    }
    // The angle is reduced by the remainder of 360 before it is clamped: 725 becomes 5. Taking off
    // a single turn would leave 365, which the clamp would cut to 360.
    EXPECT_FLOAT_EQ(SmoothMouseLook::ClampAngle(725.0f, -360.0f, 360.0f), 5.0f);
    EXPECT_FLOAT_EQ(SmoothMouseLook::ClampAngle(-30.0f, -20.0f, 20.0f), -20.0f);
}

TEST_F(AimLookTest, FirstPersonSnapsWithinATenthOfASecondOfTheKitMovingThePlayer) {
    Build(false);
    gc->gameType = GameType::FPS;
    // The look does not choose its own mode; it gets it from the camera control, which takes a
    // frame.
    camera->thirdPersonActive = false;
    Step();
    ASSERT_FALSE(look->thirdPerson) << "the camera control hands over its first-person mode";
    // The route turns the player: the camera control re-aims the look there.
    root->transform.SetRotation(AngleAxis(90.0f, kUp));
    Step();
    EXPECT_NEAR(look->playerMovedTime, world.GetTime().gameTime, 1e-9);
    // The player's new heading goes into originalRotation, and the look's own yaw starts again
    // from zero on top of it. Had it gone into both, the view would turn twice.
    EXPECT_FLOAT_EQ(look->rotationX, 0.0f);
    EXPECT_NEAR(Heading(look->originalRotation), 90.0f, 1e-3f);
    EXPECT_LT(AngleBetween(camera->GetTransform().Rotation(), AngleAxis(90.0f, kUp)), 0.01f)
        << "an idle look: the camera follows the player at once";

    struct Case {
        double sinceMove;  // seconds
        bool snaps;
    };
    // The ages 0.09 and 0.2 lie on either side of the tenth of a second and avoid the exact
    // boundary, where rounding of the frame time could decide the outcome.
    for (const Case& c : {Case{0.0, true}, Case{0.09, true}, Case{0.2, false}, Case{1.0, false}}) {
        SCOPED_TRACE("seconds since the move " + std::to_string(c.sinceMove));
        // Puts the camera exactly on its target, so any angle left later comes from the feed
        // alone. xQuaternion is reset along with rotationX because TargetRotation is read before
        // another frame has run.
        look->rotationX = 0.0f;
        look->xQuaternion = IdentityRotation();
        camera->GetTransform().SetRotation(look->TargetRotation());
        Step();
        // Feed advances one frame before the look compares times, so kFrame is added in advance.
        // With 0.09, the look sees an age of 0.09 s in the frame that takes the input.
        look->playerMovedTime = world.GetTime().gameTime + kFrame - c.sinceMove;
        Feed(Vec2(300.0f, 0.0f));  // 120 degrees of yaw in one frame
        float left = AngleBetween(camera->GetTransform().Rotation(), look->TargetRotation());
        if (c.snaps) {
            EXPECT_LT(left, 0.01f);
        } else {
            EXPECT_GT(left, 30.0f) << "smoothing only part of the way";
        }
        // AngleBetween cannot see roll, hence the check on z. The remainder lets an angle such as
        // 359.9999 count as zero.
        Vec3 euler = camera->GetTransform().EulerAnglesWorld();
        EXPECT_NEAR(std::remainder(euler.z, 360.0f), 0.0f, 1e-3f) << "no roll";
        // The finger lifts: the view stays where it is.
        look->canMouseLook = false;
        // In the smoothed cases the camera is still over 30 degrees short of its target here.
        // Lifting the finger must leave it there, not let it finish the turn.
        Quat frozen = camera->GetTransform().Rotation();
        Step(3);
        EXPECT_LT(AngleBetween(camera->GetTransform().Rotation(), frozen), 1e-3f);
    }
}

TEST_F(AimLookTest, TheStoredSensitivityIsReadOnStartAndWrittenOnChange) {
    struct Case {
        const char* what;
        bool stored;
        // Ignored when `stored` is false.
        float value;
        float expect;
        bool refused;
    };
    const Case cases[] = {
        {"none stored: the component's own", false, 0.0f, 4.0f, false},
        {"stored 2.5", true, 2.5f, 2.5f, false},
        {"stored negative: refused", true, -3.0f, 4.0f, true},
        {"stored huge: refused", true, 1e20f, 4.0f, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case needs a world of its own, since the stored value is read when the look starts.
        // The log capture is set up before that, so it catches the refusal.
        World w;
        LogCapture log;
        // Has to be written before the first frame, or the look would start with its own default.
        if (c.stored) w.Prefs().WriteFloat(prefkeys::kSensitivity, c.value);
        w.BeginBuild(w.Scenes().ActiveScene());
        SmoothMouseLook& l = w.CreateObject("Look").AddComponent<SmoothMouseLook>();
        w.EndBuild();
        HeadlessDriver(w).StepFrames(1, kFrame);
        EXPECT_FLOAT_EQ(l.sensitivity, c.expect);
        EXPECT_FLOAT_EQ(l.sensitivityAmt, c.expect);
        EXPECT_EQ(log.HasErrorContaining("\"Sensitivity\""), c.refused);
        // This holds for refused values too: a bad entry is reported and passed over, but stays in
        // the preferences until a new sensitivity is set.
        EXPECT_EQ(w.Prefs().HasKey(prefkeys::kSensitivity), c.stored) << "reading stores nothing";
        l.SetSensitiviy(6.0f);
        EXPECT_FLOAT_EQ(w.Prefs().ReadFloat(prefkeys::kSensitivity, 0.0f), 6.0f);
        EXPECT_FLOAT_EQ(l.getSensitivity(), 6.0f);
        EXPECT_FLOAT_EQ(l.sensitivityAmt, 6.0f);
    }
}

TEST_F(AimLookTest, TheSurfaceRegistersAndAHiddenSurfaceStopsTheLook) {
    Build();
    EXPECT_EQ(gc->uiAim.Get(), aim);
    EXPECT_EQ(aim->PlayerAim.Get(), look);
    BeginDrag();
    // Each move carries 5 px, as Push measures from the previous position: 10 px in all, or 4
    // degrees. Keeping only the last move would give 2.
    Push(PointerPhase::Move, kOnSurface + Vec2(5.0f, 0.0f));
    Push(PointerPhase::Move, kOnSurface + Vec2(10.0f, 0.0f));  // two moves in one frame
    Step(3);
    EXPECT_NEAR(look->rotationX, 4.0f, 1e-4f) << "a frame's moves add up, each counted once";
    // Hiding the surface must end the look at once; the next check runs without a frame in
    // between. The 10 px fed afterwards would otherwise bring the yaw to 8.
    aim->GetObject().SetActive(false);
    EXPECT_FALSE(look->canMouseLook);
    look->setMouseData(Vec2(10.0f, 0.0f));
    Step(3);
    EXPECT_NEAR(look->rotationX, 4.0f, 1e-4f) << "no end of drag comes; the look stops anyway";
}

// The kit's whole player with the look on its camera rig, as the gameplay
// scene builds it.
class AimKitTest : public KitFixture {
  protected:
    // Builds no aim surface; the tests feed the look directly. The camera is fetched during the
    // build because the look has to be added to its object, while the inventory and sights are
    // only looked up after EndBuild.
    void BuildWithLook() {
        world.BeginBuild(world.Scenes().ActiveScene());
        gc = &world.CreateObject("GameController").AddComponent<GameController>();
        gc->gameType = GameType::TPS;
        world.CreateObject("HUD").AddComponent<UIController>();
        root = &BuildPlayer(world);
        input = &root->AddComponent<InputControl>();
        gc->FPSMAIN = *root;
        player = root->GetComponent<KitPlayer>();
        camera = player->CameraControlComponent.Get();
        gc->mainCamera = camera->GetObject();
        look = &camera->GetObject().AddComponent<SmoothMouseLook>();
        look->OnUI = true;
        world.EndBuild();
        inventory = player->PlayerWeaponsComponent.Get();
        sights = camera->GetObject().GetComponent<KitIronsights>();
        Step(2);
    }
    // The input is zeroed after one frame so that it counts once. The second frame lets the player
    // and camera take up the new look before looking is switched off.
    void Feed(Vec2 pixels) {
        look->canMouseLook = true;
        look->setMouseData(pixels);
        Step(1);
        look->setMouseData(Vec2(0.0f));
        Step(1);
        look->canMouseLook = false;
    }
    SmoothMouseLook* look = nullptr;
};

TEST_F(AimKitTest, TheCameraFollowsTheLookInBothModesAndTheLookTurnsThePlayer) {
    BuildWithLook();
    EXPECT_EQ(look->FPSPlayerComponent.Get(), player);
    EXPECT_EQ(look->playerObj.Get(), root);
    // Both modes run on the same player, and the first pass leaves it turned by 20 degrees, so the
    // starting heading is read again in each pass.
    for (bool third : {true, false}) {
        SCOPED_TRACE(third ? "third person" : "first person");
        camera->thirdPersonActive = third;
        Step(1);
        EXPECT_EQ(look->thirdPerson, third);
        EXPECT_EQ(look->tpIdleCamRotate, third);
        float heading = Heading(root->transform.Rotation());
        Feed(Vec2(50.0f, 25.0f));  // 20 degrees right, 10 up
        EXPECT_NEAR(Heading(root->transform.Rotation()), heading + 20.0f, 0.01f);
        // The camera's pitch has the opposite sign to the look's: rotationY of +10 appears as -10.
        // Adding 5 degrees of pending recoil takes it to -15.
        EXPECT_NEAR(camera->pitch, -10.0f, 0.01f) << "the camera looks up with the look";
        Vec3 forward = camera->GetTransform().Forward();
        if (third) {
            EXPECT_NEAR(glm::degrees(std::asin(forward.y)), 10.0f, 0.01f);
            EXPECT_NEAR(Heading(camera->GetTransform().Rotation()), heading + 20.0f, 0.01f);
        }
        look->recoilY = 5.0f;
        Step(1);
        EXPECT_NEAR(camera->pitch, -15.0f, 0.2f) << "pending recoil tilts the view up";
        // Recoil and pitch are levelled for the next pass, which again expects exactly 10 degrees
        // up. Yaw needs no reset because it is measured against the fresh heading.
        look->recoilY = 0.0f;
        look->rotationY = 0.0f;
    }
}

TEST_F(AimKitTest, SightsLowerTheSensitivityAndShotsKickTheAim) {
    BuildWithLook();
    look->SetSensitiviy(4.0f);
    KitWeapon* w = inventory->WeaponAt(static_cast<int>(WeaponType::MP5));
    ASSERT_NE(w, nullptr);
    // Marks the weapon as owned before the change is requested; the assertion below confirms that
    // it really came to hand.
    w->haveWeapon = w->addsToTotalWeaps = true;
    inventory->ChangeWeapon(static_cast<int>(WeaponType::MP5));
    Step(2);
    ASSERT_EQ(inventory->CurrentWeapon(), w);
    input->zoomHold = true;
    Step(2);
    ASSERT_TRUE(sights->IsAiming());
    // Aiming divides only the sensitivity in use, so a zoom of 2 would turn 4 into 2. The base
    // value is untouched, and the full 4 returns when the aim drops.
    EXPECT_NEAR(look->sensitivityAmt, 4.0f / w->sightsZoom, 1e-5f);
    input->zoomHold = false;
    Step(2);
    EXPECT_FLOAT_EQ(look->sensitivityAmt, 4.0f);

    // Cleared so that the value after the shot is exactly one kick. It is read before any frame
    // runs, since the kick starts to fall back with time.
    look->recoilY = 0.0f;
    ASSERT_TRUE(w->Fire());
    EXPECT_FLOAT_EQ(look->recoilY, w->recoilKick);
    Run(1.0);
    EXPECT_FLOAT_EQ(look->recoilY, 0.0f) << "the held weapon lets the kick fall back";
}

}  // namespace
}  // namespace fc::test
