// The gamepad map: each control the help line lists, through the input state
// the window fills, makes its HUD call and nothing else; held controls let
// go on release; start pauses and resumes, and nothing else acts while time
// stands still. The right stick turns the look as a drag does: by the
// expected angle over frames, scaled by the time scale, not while paused.
#include <ostream>
#include <string>

#include "ControlsProbe.h"
#include "game/player/GamepadControls.h"
#include "game/player/SmoothMouseLook.h"
#include "game/ui/Paused.h"

namespace fc::test {
namespace {

struct PadCase {
    const char* control;  // a button name, or a trigger axis
    const char* call;     // the HUD call it stands for, for the case's name
    Start start;
    void (*onPress)(Controls&);              // what the press changes
    void (*onRelease)(Controls&) = nullptr;  // what the release changes after that
};

void PrintTo(const PadCase& c, std::ostream* os) {
    *os << '"' << c.control << "\" -> " << c.call;
}

std::string CaseName(const ::testing::TestParamInfo<PadCase>& info) {
    return std::string(info.param.control) + "_" + info.param.call;
}

bool IsTrigger(const char* control) {
    return std::string(control) == "righttrigger" || std::string(control) == "lefttrigger";
}

// The player world with the HUD, its pause screen and the look on the
// camera rig (touch input, as the gameplay scene has it), and the pad's
// controls on an object of their own, built after them as in the scene.
class GamepadFixture : public PlayerFixture {
  protected:
    GamepadFixture() {
        input->FPSPlayerComponent = gc->FPSMAIN->GetComponent<KitPlayer>();
        hud = gc->uiController.Get();
        GameObject& pause = world.CreateObject("PausePanel");
        pause.AddComponent<Paused>();
        pause.SetActive(false);
        hud->pausePanel = pause;
        look = &camera->GetObject().AddComponent<SmoothMouseLook>();
        look->OnUI = true;
        world.CreateObject("Gamepad").AddComponent<GamepadControls>();
        driver.StepFrames(1, kFrame);
    }
    InputState& Pad() { return world.GetSystem<InputSystem>()->state; }
    // One frame with the control going down (or up), as the window delivers it.
    void Press(const char* control, bool down) {
        if (IsTrigger(control)) {
            Pad().SetPadAxis(control, down ? 1.0f : 0.0f);
        } else {
            Pad().PushPadButton(control, down);
        }
        driver.StepFrames(1, kFrame);
    }
    bool PauseOpen() const { return hud->pausePanel->ActiveSelf(); }

    UIController* hud = nullptr;
    SmoothMouseLook* look = nullptr;
};

class GamepadControlsTest : public ControlsProbe<GamepadFixture>,
                            public ::testing::WithParamInterface<PadCase> {};

TEST_P(GamepadControlsTest, PressMakesItsHudCallAndNothingElse) {
    const PadCase& c = GetParam();
    Reach(c.start);
    if (HasFatalFailure()) return;
    Controls expected = Read();
    driver.StepFrames(1, kFrame);
    ASSERT_EQ(Read(), expected) << "settled before the control goes down";
    c.onPress(expected);
    Press(c.control, true);
    EXPECT_EQ(Read(), expected) << "after pressing " << c.control;
    if (c.onRelease != nullptr) c.onRelease(expected);
    Press(c.control, false);
    EXPECT_EQ(Read(), expected) << "after releasing " << c.control;
}

// The same press with the game paused changes nothing; a release passes.
TEST_P(GamepadControlsTest, PressWhilePausedDoesNothing) {
    const PadCase& c = GetParam();
    Reach(c.start);
    if (HasFatalFailure()) return;
    Press("start", true);
    Press("start", false);
    ASSERT_TRUE(PauseOpen());
    const Controls paused = Read();
    Press(c.control, true);
    Press(c.control, false);
    EXPECT_EQ(Read(), paused);
}

void OffToTheNextPoint(Controls& c) {
    c.point = 1;
    c.crouch = true;  // leaving cover crouched starts with the stand-up press
}

using C = Controls;
INSTANTIATE_TEST_SUITE_P(
    Controls, GamepadControlsTest,
    ::testing::Values(
        PadCase{"dpleft", "OnLeftCoverButtonClick", Start::InCover,
                [](C& c) { c.cover = Cover::Left; }},
        PadCase{"dpright", "OnRightCoverButtonClick", Start::InCover,
                [](C& c) { c.cover = Cover::Right; }},
        PadCase{"dpdown", "MiddleCover", Start::LeanedRight, [](C& c) { c.cover = Cover::Middle; }},
        PadCase{"a", "OnNextCoverButtonClick", Start::InCover, OffToTheNextPoint},
        // In third person firing from the hip raises the aim, which stays raised.
        PadCase{"righttrigger", "OnFireButtonClick", Start::Standing,
                [](C& c) { c.fire = c.zoom = true; }, [](C& c) { c.fire = false; }},
        PadCase{"lefttrigger", "OnZoomButtonClick", Start::Standing, [](C& c) { c.zoom = true; }},
        PadCase{"x", "OnReloadButtonClick", Start::Standing, [](C& c) { c.reload = true; }},
        PadCase{"y", "OnGameTypeButtonClick", Start::Standing,
                [](C& c) {
                    c.gameType = c.gameType == GameType::TPS ? GameType::FPS : GameType::TPS;
                    c.thirdPerson = c.gameType == GameType::TPS;
                }},
        PadCase{"b", "OnCoverButtonClick", Start::Standing, [](C& c) { c.crouch = true; },
                [](C& c) { c.crouch = false; }},
        PadCase{"dpup", "OnGrenadeButtonClick", Start::Standing, [](C& c) { c.grenade = true; },
                [](C& c) { c.grenade = false; }},
        PadCase{"rightshoulder", "OnNextWeaponButtonClick", Start::Standing,
                [](C& c) { c.nextWeapon = true; }, [](C& c) { c.nextWeapon = false; }},
        PadCase{"leftshoulder", "OnPrevWeaponButtonClick", Start::Standing,
                [](C& c) { c.previousWeapon = true; }, [](C& c) { c.previousWeapon = false; }}),
    CaseName);

// Start opens the pause screen and stops time; start again resumes.
TEST_F(GamepadFixture, StartPausesAndResumes) {
    Press("start", true);
    EXPECT_TRUE(PauseOpen());
    EXPECT_EQ(world.GetTime().timeScale, 0.0f);
    Press("start", false);
    Press("start", true);
    EXPECT_FALSE(PauseOpen());
    EXPECT_EQ(world.GetTime().timeScale, 1.0f);
}

// Fire held when the game is paused is let go by a release during the
// pause, so it is not still firing on resume.
TEST_F(GamepadFixture, TriggerLetGoDuringThePauseStopsTheFire) {
    Pad().SetPadAxis("righttrigger", 0.9f);
    driver.StepFrames(1, kFrame);
    ASSERT_TRUE(input->fireHold);
    Press("start", true);
    Pad().SetPadAxis("righttrigger", 0.0f);
    driver.StepFrames(1, kFrame);
    EXPECT_FALSE(input->fireHold);
}

// The trigger fires past half its travel and lets go only below 0.3: a
// trigger resting between the two keeps what it was doing.
TEST_F(GamepadFixture, TriggerPullsPastHalfAndLetsGoBelowThePressPoint) {
    const struct {
        float pull;
        bool fire;
    } steps[] = {{0.4f, false}, {0.6f, true}, {0.4f, true}, {0.2f, false}, {0.45f, false}};
    for (const auto& s : steps) {
        SCOPED_TRACE(s.pull);
        Pad().SetPadAxis("righttrigger", s.pull);
        driver.StepFrames(1, kFrame);
        EXPECT_EQ(input->fireHold, s.fire);
    }
}

// The right stick held for a number of frames turns the look as a drag of
// stickSpeed x tilt x |tilt| pixels per second would: at sensitivity 4 and
// 300 px/s, full tilt is 300 x 0.02 / 10 x 4 = 2.4 degrees a 0.02 s frame.
// Pushed up it raises the pitch; slow motion scales it as it scales a drag;
// paused it does nothing; let go, the look stops.
TEST_F(GamepadFixture, StickHeldTurnsTheLookByTheExpectedAngle) {
    struct Hold {
        const char* what;
        float x, y;  // stick tilt, +y pulled toward the player
        float timeScale;
        bool pause;        // opened with start first
        float yaw, pitch;  // degrees expected over the frames
    };
    constexpr int kFrames = 10;
    const Hold holds[] = {
        {"full right", 1.0f, 0.0f, 1.0f, false, 24.0f, 0.0f},
        {"full left", -1.0f, 0.0f, 1.0f, false, -24.0f, 0.0f},
        {"half right: a quarter of the speed", 0.5f, 0.0f, 1.0f, false, 6.0f, 0.0f},
        {"full up", 0.0f, -1.0f, 1.0f, false, 0.0f, 24.0f},
        {"full right in slow motion", 1.0f, 0.0f, 0.5f, false, 12.0f, 0.0f},
        {"full right while paused", 1.0f, 0.0f, 1.0f, true, 0.0f, 0.0f},
    };
    look->sensitivity = look->sensitivityAmt = 4.0f;
    for (const Hold& h : holds) {
        SCOPED_TRACE(h.what);
        if (h.pause) {
            Press("start", true);
            Press("start", false);
        } else {
            world.SetTimeScale(h.timeScale);
        }
        look->rotationX = look->rotationY = 0.0f;
        Pad().SetPadAxis("rightx", h.x);
        Pad().SetPadAxis("righty", h.y);
        driver.StepFrames(kFrames, kFrame);
        Pad().SetPadAxis("rightx", 0.0f);
        Pad().SetPadAxis("righty", 0.0f);
        // The look takes each frame's delta in the frame after it.
        driver.StepFrames(1, kFrame);
        EXPECT_NEAR(look->rotationX, h.yaw, 1e-3f);
        EXPECT_NEAR(look->rotationY, h.pitch, 1e-3f);
        driver.StepFrames(5, kFrame);
        EXPECT_NEAR(look->rotationX, h.yaw, 1e-3f) << "the stick let go";
        EXPECT_FALSE(look->canMouseLook) << "no finger on the aim surface";
        if (h.pause) {
            Press("start", true);
            Press("start", false);
        }
        world.SetTimeScale(1.0f);
    }
}

}  // namespace
}  // namespace fc::test
