// The gameplay scene's HUD as built: every button big enough for a thumb
// and carrying its icon, the aim surface over the right two thirds, the
// crosshair at the centre, presses and releases of real pointers reaching
// the player's input, the lean buttons catching pointers only while shown,
// and the live health, ammunition and kill figures.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "content/scenes/GameStart.h"
#include "engine/core/HeadlessDriver.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/platform/InputSystem.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiSystem.h"
#include "game/kit/KitPlayer.h"
#include "game/kit/KitWeapon.h"
#include "game/kit/KitWeaponInventory.h"
#include "game/mission/GameController.h"
#include "game/player/InputControl.h"
#include "game/player/UI_Aim.h"
#include "game/ui/HudReadout.h"
#include "game/ui/UIController.h"

namespace fc::test {
namespace {

// Builds the gameplay scene in a 1280 by 720 window and drives its HUD as a player would. The
// fixture steps the world until the controller exists, then takes the HUD and the input from it.
// Tests send pointer events through UiSystem to the centres of named objects and read the result
// from input flags, panels or time scale. Rectangles come from the last layout, so Layout runs
// again after buttons are shown or hidden. Figures and focus losses are picked up by frames, so
// those tests step the driver before they look.
constexpr float kFrame = 1.0f / 60.0f;
const char* const kButtons[] = {"FireButton",       "ZoomButton",       "ReloadButton",
                                "GrenadeButton",    "CoverButton",      "NextCoverButton",
                                "LeftCoverButton",  "RightCoverButton", "PauseButton",
                                "CameraModeButton", "PrevWeaponButton", "NextWeaponButton"};

// Each test gets its own world and scene, so flags, time scale and panel states left by one test
// do not reach the next.
class HudLayoutTest : public ::testing::Test {
  protected:
    HudLayoutTest() {
        Log::SetEcho(false);
        world.MakeCurrent();
        ui = &world.AddSystem<UiSystem>();
        ui->SetWindowSize({1280.0f, 720.0f});
        StartGame(world, {.firstScene = 1});
        driver.StepFrames(2, kFrame);
        gc = GameController::Instance();
        // Fatal assertions cannot be used in a constructor, so a missing controller just leaves
        // the pointers null and the tests assert what they need. A non-null input or hud also
        // proves that gc was found.
        if (gc != nullptr) {
            hud = gc->uiController.Get();
            input = gc->inputControl.Get();
        }
        ui->Layout();
    }
    // A missing name is recorded as a failure, yet a reference still comes back, to a newly made
    // object, so callers need no null check on the object itself. Its components may still be
    // missing.
    GameObject& Named(const char* name) {
        GameObject* o = world.FindObject(name);
        if (o == nullptr) ADD_FAILURE() << "no " << name;
        return o != nullptr ? *o : world.CreateObject("missing");
    }
    // An object without a RectTransform gives (-1, -1), a point outside the window. Otherwise the
    // centre is in window coordinates, the same space that Pointer and HitTest take.
    Vec2 CentreOf(const char* name) {
        RectTransform* rt = Named(name).GetComponent<RectTransform>();
        return rt != nullptr ? rt->WindowRect().Center() : Vec2(-1.0f);
    }
    // The default id makes a Down and a later Up belong to the same finger. The event is routed at
    // once, with no frame stepped.
    void Pointer(PointerPhase phase, Vec2 at, int64_t id = 1) {
        PointerEvent e;
        e.pointerId = id;
        e.phase = phase;
        e.position = at;
        ui->RoutePointers({e});
    }

    World world;
    // Built from world, so it must stay declared after it; members are initialised in declaration
    // order and destroyed in reverse.
    HeadlessDriver driver{world};
    // The raw pointers below own nothing; what they point to belongs to the world's scene and
    // systems.
    UiSystem* ui = nullptr;
    GameController* gc = nullptr;
    UIController* hud = nullptr;
    InputControl* input = nullptr;
};

TEST_F(HudLayoutTest, EveryButtonIsThumbSizedAndCarriesAnIcon) {
    ASSERT_NE(hud, nullptr);
    hud->SetCoverButton(true);  // the lean buttons too
    for (const char* name : kButtons) {
        SCOPED_TRACE(name);
        GameObject& button = Named(name);
        ASSERT_NE(button.GetComponent<Button>(), nullptr);
        const Vec2 size = button.GetComponent<RectTransform>()->sizeDelta;
        EXPECT_GE(std::min(size.x, size.y), 120.0f) << "reference units: 9 mm on a 6-inch phone";
        const UiImage* face = button.GetComponent<UiImage>();
        ASSERT_NE(face, nullptr);
        EXPECT_TRUE(face->sprite) << "a round face, not a bare rectangle";
        std::vector<UiImage*> images;
        button.GetComponentsInChildren(images, true);
        // Fatal because images[1] is read next. The check relies on the button's own image coming
        // first and the child's icon second.
        ASSERT_EQ(images.size(), 2u) << "the face and its icon";
        EXPECT_TRUE(images[1]->sprite);
        EXPECT_FALSE(images[1]->raycastTarget) << "the icon lets the press through to the face";
    }
}

TEST_F(HudLayoutTest, AimSurfaceSpansTheRightTwoThirdsUnderTheButtons) {
    ASSERT_NE(gc, nullptr);
    GameObject& surface = Named("AimSurface");
    ASSERT_NE(surface.GetComponent<UI_Aim>(), nullptr);
    EXPECT_EQ(gc->uiAim.Get(), surface.GetComponent<UI_Aim>()) << "registered as the aim";
    const UiRect r = surface.GetComponent<RectTransform>()->WindowRect();
    // The left edge sits at 1280 / 3 = 426.67, so the probe at x = 800 is on the surface and the
    // one at x = 200 is off it.
    EXPECT_NEAR(r.min.x, 1280.0f / 3.0f, 0.5f);
    EXPECT_NEAR(r.max.x, 1280.0f, 0.5f);
    EXPECT_NEAR(r.min.y, 0.0f, 0.5f);
    EXPECT_NEAR(r.max.y, 720.0f, 0.5f);
    EXPECT_EQ(ui->HitTest({800.0f, 360.0f}), &surface) << "the open middle of the view aims";
    EXPECT_EQ(ui->HitTest(CentreOf("FireButton")), &Named("FireButton")) << "buttons lie above";
    EXPECT_EQ(ui->HitTest({200.0f, 360.0f}), nullptr) << "the left third does not aim";
    EXPECT_EQ(ui->HitTest(CentreOf("Crosshair")), &surface) << "the crosshair lets drags through";
    const Vec2 cross = CentreOf("Crosshair");
    EXPECT_NEAR(cross.x, 640.0f, 0.5f);
    EXPECT_NEAR(cross.y, 360.0f, 0.5f);
}

// The pointer to member lets one loop read a different InputControl flag for each button.
struct HoldCase {
    const char* button;
    bool InputControl::*flag;
};

TEST_F(HudLayoutTest, HoldButtonsAreTrueWhileAFingerIsDown) {
    ASSERT_NE(input, nullptr);
    gc->gameType = GameType::FPS;  // the aim rules aside
    for (const HoldCase& c : {HoldCase{"FireButton", &InputControl::fireHold},
                              HoldCase{"CoverButton", &InputControl::crouchHold},
                              HoldCase{"NextWeaponButton", &InputControl::selectNextPress},
                              HoldCase{"PrevWeaponButton", &InputControl::selectPrevPress},
                              HoldCase{"GrenadeButton", &InputControl::grenadeHold}}) {
        SCOPED_TRACE(c.button);
        const Vec2 at = CentreOf(c.button);
        Pointer(PointerPhase::Down, at);
        // Read straight after routing, with no frame between, so the flag has to be set by the
        // press itself and not by a later update.
        EXPECT_TRUE(input->*c.flag) << "on press";
        Pointer(PointerPhase::Up, at);
        EXPECT_FALSE(input->*c.flag) << "on release";
    }
}

TEST_F(HudLayoutTest, TapButtonsActOnRelease) {
    ASSERT_NE(input, nullptr);
    auto tap = [this](const char* name) {
        const Vec2 at = CentreOf(name);
        Pointer(PointerPhase::Down, at);
        Pointer(PointerPhase::Up, at);
    };
    // Kept so that the check is for a flip, whatever state the zoom starts in; the camera mode
    // below is checked the same way.
    const bool zoom = input->zoomHold;
    tap("ZoomButton");
    EXPECT_NE(input->zoomHold, zoom);
    tap("ReloadButton");
    // Still true after the finger is up, unlike the hold flags; no frame has run since the tap.
    EXPECT_TRUE(input->reloadPress);
    const GameType mode = gc->gameType;
    tap("CameraModeButton");
    EXPECT_NE(gc->gameType, mode);
    // Either outcome passes: the cover point has already advanced, or the request is still queued
    // for a later frame.
    tap("NextCoverButton");
    EXPECT_TRUE(input->currentPoint > 0 || input->PendingNextRequests() > 0)
        << "the run to the next cover was asked for";
    ASSERT_TRUE(hud->pausePanel);
    EXPECT_FALSE(hud->pausePanel->ActiveSelf());
    // Kept for last, since it sets the time scale to 0 and opens a screen that the other taps
    // would then have to work under.
    tap("PauseButton");
    EXPECT_TRUE(hud->pausePanel->ActiveSelf());
    EXPECT_FLOAT_EQ(world.GetTime().timeScale, 0.0f);
}

TEST_F(HudLayoutTest, LeanButtonsCatchPointersOnlyWhileShown) {
    ASSERT_NE(hud, nullptr);
    ASSERT_TRUE(hud->leftCoverButton && hud->rightCoverButton);
    EXPECT_FALSE(hud->leftCoverButton->ActiveSelf()) << "hidden until in cover";
    hud->SetCoverButton(true);
    ui->Layout();
    // Both centres are taken while the buttons are shown and used again after hiding, so the same
    // two points are probed both times.
    const Vec2 left = CentreOf("LeftCoverButton");
    const Vec2 right = CentreOf("RightCoverButton");
    EXPECT_EQ(ui->HitTest(left), hud->leftCoverButton.Get());
    EXPECT_EQ(ui->HitTest(right), hud->rightCoverButton.Get());
    EXPECT_LT(left.x, right.x) << "left lean on the left";
    hud->SetCoverButton(false);
    ui->Layout();
    // Only the hidden button itself is ruled out, because something lying beneath, such as the aim
    // surface, may catch the pointer there.
    EXPECT_NE(ui->HitTest(left), hud->leftCoverButton.Get());
    EXPECT_NE(ui->HitTest(right), hud->rightCoverButton.Get());
}

TEST_F(HudLayoutTest, FiguresFollowHealthAmmunitionAndWeapon) {
    ASSERT_NE(gc, nullptr);
    HudReadout* readout = hud->GetObject().GetComponent<HudReadout>();
    ASSERT_NE(readout, nullptr);
    KitPlayer* player = gc->fpsPlayer.Get();
    KitWeapon* weapon = player->PlayerWeaponsComponent->CurrentWeapon();
    ASSERT_NE(weapon, nullptr);
    // From a health of 100, 15.5 damage leaves 84.5: the text rounds up to 85 while the bar keeps
    // the exact share, 0.845.
    player->ApplyDamage(15.5f, Handle<GameObject>(), false);
    // Set directly on the weapon, without a shot or a reload; the readout must show them after the
    // single frame below.
    weapon->bulletsLeft = 3;
    weapon->ammo = 21;
    driver.StepFrames(1, kFrame);
    EXPECT_EQ(readout->healthText->text, "85") << "rounded up: alive reads above 0";
    EXPECT_NEAR(readout->healthBar->fillAmount, 0.845f, 1e-4f);
    EXPECT_EQ(readout->ammoText->text, "3 / 21");
    EXPECT_EQ(readout->killText->text, "0");
    EXPECT_EQ(hud->weaponIndex, static_cast<int>(weapon->weaponType)) << "the kit's selection";
    ASSERT_TRUE(hud->iconImage);
    // weaponIndex is also the position in weaponIcons, so the index and the picture shown must
    // change together.
    EXPECT_EQ(hud->iconImage->sprite, hud->weaponIcons[static_cast<size_t>(hud->weaponIndex)]);
}

// Going to the background or losing the window's focus pauses a running
// mission once; a game already standing still is left alone.
TEST_F(HudLayoutTest, LosingTheFocusOpensThePauseScreenWhileTheMissionRuns) {
    ASSERT_NE(hud, nullptr);
    // A reference to the live input state. focusLosses is a running count, so the test raises it
    // to report a loss and does not reset it.
    InputState& state = world.GetSystem<InputSystem>()->state;
    GameObject* pause = hud->pausePanel.Get();
    ASSERT_NE(pause, nullptr);
    driver.StepFrames(1, kFrame);
    EXPECT_FALSE(pause->ActiveSelf()) << "no loss, no pause";
    ++state.focusLosses;
    driver.StepFrames(1, kFrame);
    EXPECT_TRUE(pause->ActiveSelf());
    EXPECT_FLOAT_EQ(world.GetTime().timeScale, 0.0f);

    // Only the panel is closed; the time scale stays 0 from the pause above, which is the state
    // the next loss must leave alone.
    pause->SetActive(false);  // a result screen holds time instead
    ++state.focusLosses;
    driver.StepFrames(1, kFrame);
    EXPECT_FALSE(pause->ActiveSelf()) << "time already stands";

    // Time runs again with no new loss. The one counted while time stood must already be used up,
    // or the screen would open now, long after the event.
    world.SetTimeScale(1.0f);
    driver.StepFrames(1, kFrame);
    EXPECT_FALSE(pause->ActiveSelf()) << "an old loss is not acted on later";
    // The third loss, and the second to open the screen: one arriving while time runs still pauses
    // after an ignored one.
    ++state.focusLosses;
    driver.StepFrames(1, kFrame);
    EXPECT_TRUE(pause->ActiveSelf()) << "each new loss pauses again";
}

}  // namespace
}  // namespace fc::test
