// The HUD controller: what each button handler does to the player's input,
// the third-person aim rules of the cover and fire buttons (the sniper
// exception), the weapon icon, the lean buttons, the pause, the screens and
// loads it opens, the saved totals and the scene merge on start.
#include <limits>

#include "../player/PlayerFixture.h"
#include "engine/prefs/PreferencesStore.h"
#include "engine/ui/UiImage.h"
#include "game/ui/Loading.h"

namespace fc::test {
namespace {

// Adds the HUD to the player fixture, whose constructor runs first, so gc is already set when hud
// is taken from it. Most tests call a handler directly and read the result off the input at once,
// without stepping a frame.
class UIControllerTest : public PlayerFixture {
  protected:
    UIControllerTest() { hud = gc->uiController.Get(); }
    // Sets the posture through the animator's MoveState (2 crouched, 0 standing) and leaves the
    // input's crouch flag alone, so a case can combine any posture with any button.
    void SetCrouched(bool crouched) { animator->SetInteger("MoveState", crouched ? 2 : 0); }

    UIController* hud = nullptr;
};

// ---------------------------------------------------------------- handlers

struct FlagCase {
    const char* name;
    void (*press)(UIController&, bool);  // the handler, with true (press) or false (release)
    // The input field the handler must write, as a pointer to member, so one loop can check a
    // different flag for each button.
    bool InputControl::*flag;
};

TEST_F(UIControllerTest, HoldButtonsWriteTrueOnPressAndFalseOnRelease) {
    const FlagCase cases[] = {
        {"fire", [](UIController& u, bool d) { u.OnFireButtonClick(d); }, &InputControl::fireHold},
        {"cover", [](UIController& u, bool d) { u.OnCoverButtonClick(d); },
         &InputControl::crouchHold},
        {"next weapon", [](UIController& u, bool d) { u.OnNextWeaponButtonClick(d); },
         &InputControl::selectNextPress},
        {"previous weapon", [](UIController& u, bool d) { u.OnPrevWeaponButtonClick(d); },
         &InputControl::selectPrevPress},
        {"grenade", [](UIController& u, bool d) { u.OnGrenadeButtonClick(d); },
         &InputControl::grenadeHold},
    };
    // First person is needed for the zoomHold check below: in third person a fire press raises the
    // aim, as the FireRaisesTheAim case shows.
    gc->gameType = GameType::FPS;
    for (const FlagCase& c : cases) {
        SCOPED_TRACE(c.name);
        c.press(*hud, true);
        EXPECT_TRUE(input->*c.flag);
        c.press(*hud, false);
        EXPECT_FALSE(input->*c.flag);
        EXPECT_FALSE(input->zoomHold) << "first person: the aim is never touched";
    }
    // Opened after the loop, which presses the same button, so the line found comes from the press
    // below.
    LogCapture log;
    hud->OnNextWeaponButtonClick(true);
    EXPECT_TRUE(log.HasLine("next weapon"));
}

TEST_F(UIControllerTest, TapButtonsCallTheirOperation) {
    // The toggles are pressed twice, to show that the second press undoes the first.
    hud->OnZoomButtonClick();
    EXPECT_TRUE(input->zoomHold) << "zoom toggles the sights";
    hud->OnZoomButtonClick();
    EXPECT_FALSE(input->zoomHold);
    hud->OnReloadButtonClick();
    EXPECT_TRUE(input->reloadPress) << "reload holds the kit's reload press";
    // Compared with the mode found here instead of a named one, so the test holds whichever mode
    // the fixture starts in.
    const GameType before = gc->gameType;
    hud->OnGameTypeButtonClick();
    EXPECT_NE(gc->gameType, before) << "camera mode toggles";
    hud->OnGameTypeButtonClick();
    EXPECT_EQ(gc->gameType, before);
}

// The lean buttons move one position at a time: from the middle, left gives Left, and right from
// there gives Middle, not Right. currentCover changes with the press itself, while the body still
// has to get there, so the test waits for InCover before the next press.
TEST_F(UIControllerTest, CoverButtonsLeanAndAdvance) {
    ArriveAtFirstPoint();
    hud->OnLeftCoverButtonClick();
    EXPECT_EQ(input->currentCover, Cover::Left);
    ASSERT_GT(RunUntil([&] { return InCover(); }), 0.0);
    hud->OnRightCoverButtonClick();
    EXPECT_EQ(input->currentCover, Cover::Middle) << "right from the left position";
    ASSERT_GT(RunUntil([&] { return InCover(); }), 0.0);
    hud->OnNextCoverButtonClick();
    EXPECT_EQ(input->currentPoint, 1) << "on to the next cover point";
}

// Handlers reach the input through the controller on every press: without
// one (between scenes) a press does nothing and breaks nothing.
TEST_F(UIControllerTest, PressesWithoutAnInputControllerDoNothing) {
    // Only the controller's handle is emptied. The component itself stays, so input can still be
    // read below to show that no press reached it.
    gc->inputControl = Handle<InputControl>();
    hud->OnFireButtonClick(true);
    hud->OnCoverButtonClick(true);
    hud->OnNextCoverButtonClick();
    hud->OnGrenadeButtonClick(true);
    EXPECT_FALSE(input->fireHold);
    EXPECT_FALSE(input->crouchHold);
    EXPECT_FALSE(input->grenadeHold);
}

// ---------------------------------------------------------------- aim rules

struct AimCase {
    const char* name;
    GameType mode;
    bool fireButton;  // else the cover button
    bool press;       // else release
    bool crouched;
    bool zoomBefore;
    // Handed to ChangeWeaponIcon, which keeps it as the HUD's weaponIndex. In the cases below 7 is
    // the sniper and 8 the launcher.
    int weaponSlot;
    bool zoomAfter;
};

// GoogleTest finds this by the argument's namespace and prints the case's name in place of its raw
// bytes.
void PrintTo(const AimCase& c, std::ostream* os) {
    *os << c.name;
}

class AimRuleTest : public UIControllerTest, public ::testing::WithParamInterface<AimCase> {};

// Sets mode, weapon, posture and aim before the one press or release, so the handler sees exactly
// the row's state. For the crouched sniper row: slot 7, MoveState 2 and zoomHold false, then a
// cover press sets crouchHold and leaves zoomHold false.
TEST_P(AimRuleTest, CoverAndFireButtonsSwitchTheAimOnlyInThirdPerson) {
    const AimCase& c = GetParam();
    gc->gameType = c.mode;
    // Called for the slot it records, not for the picture: weaponIndex is set even when the slot
    // has no icon.
    hud->ChangeWeaponIcon(c.weaponSlot);
    SetCrouched(c.crouched);
    input->zoomHold = c.zoomBefore;
    if (c.fireButton) {
        hud->OnFireButtonClick(c.press);
    } else {
        hud->OnCoverButtonClick(c.press);
        EXPECT_EQ(input->crouchHold, c.press) << "the crouch flag follows the button";
    }
    EXPECT_EQ(input->zoomHold, c.zoomAfter);
}

constexpr GameType FPS = GameType::FPS;
constexpr GameType TPS = GameType::TPS;
// Names for the button and press columns. The columns after them stay plain values, in the order
// crouched, zoomBefore, weaponSlot, zoomAfter.
constexpr bool kFire = true, kCover = false, kPress = true, kRelease = false;

// In first person the aim keeps its value. In third person a cover press while standing drops it,
// and while crouched raises it, except with slot 7, where it stays as it was: off stays off, on
// stays on. A fire press raises it in either posture, with the sniper too. Releasing either button
// changes nothing. The lambda at the end turns each name into part of the test's name, so names
// must be unique and made of letters and digits.
INSTANTIATE_TEST_SUITE_P(
    Rules, AimRuleTest,
    ::testing::Values(
        AimCase{"FirstPersonCoverCrouched", FPS, kCover, kPress, true, false, 2, false},
        AimCase{"FirstPersonCoverStandingAiming", FPS, kCover, kPress, false, true, 2, true},
        AimCase{"FirstPersonFire", FPS, kFire, kPress, false, false, 2, false},
        AimCase{"CoverStandingAimingDropsTheAim", TPS, kCover, kPress, false, true, 2, false},
        AimCase{"CoverCrouchedRaisesTheAim", TPS, kCover, kPress, true, false, 2, true},
        AimCase{"CoverCrouchedWithTheSniperDoesNot", TPS, kCover, kPress, true, false, 7, false},
        AimCase{"CoverCrouchedWithTheLauncherDoes", TPS, kCover, kPress, true, false, 8, true},
        AimCase{"CoverStandingNotAimingStaysOff", TPS, kCover, kPress, false, false, 2, false},
        AimCase{"CoverCrouchedAimingStaysOn", TPS, kCover, kPress, true, true, 7, true},
        AimCase{"CoverReleaseChangesNothing", TPS, kCover, kRelease, false, true, 2, true},
        AimCase{"FireRaisesTheAim", TPS, kFire, kPress, false, false, 2, true},
        AimCase{"FireCrouchedRaisesTheAim", TPS, kFire, kPress, true, false, 7, true},
        AimCase{"FireReleaseNeverClears", TPS, kFire, kRelease, false, true, 2, true},
        AimCase{"FireReleaseDoesNotRaise", TPS, kFire, kRelease, false, false, 2, false}),
    [](const ::testing::TestParamInfo<AimCase>& p) { return std::string(p.param.name); });

// ---------------------------------------------------------------- icon, lean, pause

TEST_F(UIControllerTest, WeaponIconChangesOnlyForASlotWithAPicture) {
    auto pistol = std::make_shared<Image>();
    auto rifle = std::make_shared<Image>();
    // The index is the slot: 2 and 4 have a picture, 3 is an empty entry, and 9 and -1 lie outside
    // the list.
    hud->weaponIcons = {nullptr, nullptr, pistol, nullptr, rifle};
    UiImage& icon = world.CreateObject("Icon").AddComponent<UiImage>();
    hud->iconImage = icon;
    struct Case {
        int slot;
        std::shared_ptr<const Image> shown;
    };
    // The order matters, as a slot without a picture keeps the one shown before it: after 4 the
    // rifle stays through 3, 9 and -1. The last case shows that a valid slot still changes the
    // icon afterwards.
    for (const Case& c : {Case{2, pistol}, Case{4, rifle}, Case{3, rifle}, Case{9, rifle},
                          Case{-1, rifle}, Case{2, pistol}}) {
        SCOPED_TRACE(c.slot);
        hud->ChangeWeaponIcon(c.slot);
        EXPECT_EQ(hud->weaponIndex, c.slot) << "the slot is kept even without a picture";
        // Compares the pointers, which tells the two images apart although both are default-made.
        EXPECT_EQ(icon.sprite, c.shown);
    }
}

TEST_F(UIControllerTest, SetCoverButtonShowsAndHidesBothLeanButtons) {
    ASSERT_TRUE(LeanButtonsShown(*hud, false));
    hud->SetCoverButton(true);
    EXPECT_TRUE(LeanButtonsShown(*hud, true));
    hud->SetCoverButton(false);
    EXPECT_TRUE(LeanButtonsShown(*hud, false));
    // With the right button's handle empty, the left one must still be switched on.
    hud->rightCoverButton = Handle<GameObject>();
    hud->SetCoverButton(true);
    EXPECT_TRUE(hud->leftCoverButton->ActiveSelf()) << "a missing button is skipped";
}

TEST_F(UIControllerTest, PauseOpensThePanelAndStopsTimeUntilTheScreenRestoresIt) {
    GameObject& panel = world.CreateObject("Pause");
    // Hidden first, so that finding it active below proves the press opened it.
    panel.SetActive(false);
    hud->pausePanel = panel;
    hud->OnPauseButtonClick();
    EXPECT_TRUE(panel.ActiveSelf());
    EXPECT_FLOAT_EQ(world.GetTime().timeScale, 0.0f) << "at once";
    const double before = world.GetTime().gameTime;
    // Ten frames are stepped while the scale is 0, and the game clock must not move in any of
    // them.
    driver.StepFrames(10, kFrame);
    EXPECT_DOUBLE_EQ(world.GetTime().gameTime, before) << "nothing of the HUD restores time";
}

TEST_F(UIControllerTest, ResultAndLoadingScreensOpenOnTheirCalls) {
    EXPECT_FALSE(ScreenOpen(hud->missionCompleted));
    hud->OnMissionFailed();
    EXPECT_TRUE(ScreenOpen(hud->missionFailed));
    EXPECT_FALSE(ScreenOpen(hud->missionCompleted));
    hud->OnMissionComplete();
    EXPECT_TRUE(ScreenOpen(hud->missionCompleted));

    // Replaces the build list, so index 0 below means this small scene, whose one object marks
    // that it was loaded.
    world.Scenes().SetBuildList({{"Startup", [](World& w) { w.CreateObject("StartupMark"); }}});
    hud->LoadingLevel(0);
    ASSERT_TRUE(hud->loading);
    EXPECT_TRUE(hud->loading->GetObject().ActiveSelf());
    EXPECT_TRUE(hud->loading->isLoading);
    // The complete screen opened above stops game time, so it is set running again before the load
    // is stepped.
    world.SetTimeScale(1.0f);
    driver.StepFrames(SceneManager::kBackgroundFrames, kFrame);
    EXPECT_NE(world.FindObject("StartupMark"), nullptr)
        << "the start-up scene replaced the mission";
    EXPECT_EQ(GameController::Instance(), nullptr);
}

// ---------------------------------------------------------------- saved totals

TEST_F(UIControllerTest, TotalsAddToTheStoredValueFromTheirDefaults) {
    // The literal numbers pin the defaults themselves; reading them from the shared constants
    // would let a changed default go unnoticed.
    EXPECT_EQ(hud->GetTotalCash(), 100) << "default";
    EXPECT_EQ(hud->GetTotalGold(), 10) << "default";
    // The setters add their argument to the total instead of replacing it: gold goes 10 + 5 = 15,
    // and cash 300 - 500 = -200, then -200 + 1800 = 1600.
    hud->SetTotalGold(5);
    EXPECT_EQ(world.Prefs().ReadInt("TotalGold", 0), 15) << "added to the default";
    world.Prefs().WriteInt("TotalCash", 300);
    hud->SetTotalCash(-500);
    EXPECT_EQ(world.Prefs().ReadInt("TotalCash", 0), -200) << "no lower bound";
    EXPECT_EQ(hud->GetTotalCash(), -200);
    hud->SetTotalCash(1800);
    EXPECT_EQ(hud->GetTotalCash(), 1600);
}

// Both limits are crossed by a small step: kMax - 10 + 50 would be 40 above the largest value and
// stays at kMax, and kMin + 1 - 2 would be one below the smallest and stays at kMin. A plain
// int32_t sum could not be relied on here, since signed overflow is undefined in C++.
TEST_F(UIControllerTest, TotalsStopAtTheIntegerLimitsInsteadOfWrapping) {
    constexpr int32_t kMax = std::numeric_limits<int32_t>::max();
    constexpr int32_t kMin = std::numeric_limits<int32_t>::min();
    world.Prefs().WriteInt("TotalCash", kMax - 10);
    LogCapture log;
    hud->SetTotalCash(50);
    EXPECT_EQ(hud->GetTotalCash(), kMax);
    EXPECT_TRUE(log.HasLine("Saved total TotalCash reached its limit " + std::to_string(kMax)));
    world.Prefs().WriteInt("TotalGold", kMin + 1);
    hud->SetTotalGold(-2);
    EXPECT_EQ(hud->GetTotalGold(), kMin);
}

// ---------------------------------------------------------------- scene merge

TEST(UIControllerMerge, StartMergesTheSecondLoadedSceneIntoTheFirst) {
    Log::SetEcho(false);
    // Each pass builds its own World, so the second starts with no scene left over from the first.
    for (bool withEnvironment : {false, true}) {
        SCOPED_TRACE(withEnvironment ? "gameplay and environment" : "gameplay alone");
        World world;
        world.MakeCurrent();
        HeadlessDriver driver(world);
        world.Scenes().SetBuildList(
            {{"Gameplay", [](World& w) { w.CreateObject("HUD").AddComponent<UIController>(); }},
             {"Environment", [](World& w) { w.CreateObject("Rock"); }}});
        world.Scenes().LoadScene(0);
        // Additive keeps the gameplay scene loaded beside the new one, which gives the HUD's start
        // a second scene to merge.
        if (withEnvironment) world.Scenes().LoadScene(1, LoadMode::Additive);
        LogCapture log;
        // Nothing calls the merge directly; it happens while these frames run the controller's
        // start.
        driver.StepFrames(2, 0.02f);
        const std::vector<SceneInfo>& loaded = world.Scenes().LoadedScenes();
        ASSERT_EQ(loaded.size(), 1u) << "one scene after the HUD's start";
        EXPECT_EQ(loaded[0].name, "Gameplay");
        if (withEnvironment) {
            const GameObject* rock = world.FindObject("Rock");
            ASSERT_NE(rock, nullptr);
            // The scene count alone would also fit an environment that was simply unloaded. The
            // rock still existing, now under the gameplay scene's id, shows it was moved.
            EXPECT_EQ(rock->Scene(), loaded[0].id) << "the environment's objects moved over";
        }
        // With the gameplay scene alone there is nothing to merge, and that must pass without a
        // log line too.
        EXPECT_TRUE(log.Entries().empty()) << "no complaint either way";
    }
}

}  // namespace
}  // namespace fc::test
