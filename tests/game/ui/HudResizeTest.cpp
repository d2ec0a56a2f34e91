// The gameplay HUD after the window changes size (a desktop window dragged,
// a phone turned): the size comes as a platform event through the
// dispatcher into the input the interface reads, and the very next press
// already finds the new layout. For every size each button lies inside the
// window, keeps its distance to its own corner (in canvas units), and a
// press on its middle lands on it; the aim surface keeps the right two
// thirds and the crosshair the middle.
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <optional>
#include <string>

#include "content/scenes/GameStart.h"
#include "engine/core/HeadlessDriver.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/platform/InputSystem.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiSystem.h"
#include "engine/window/EventDispatcher.h"
#include "game/mission/GameController.h"
#include "game/player/InputControl.h"
#include "game/ui/UIController.h"

namespace fc::test {
namespace {

constexpr float kFrame = 1.0f / 60.0f;
const char* const kButtons[] = {"FireButton",       "ZoomButton",       "ReloadButton",
                                "GrenadeButton",    "CoverButton",      "NextCoverButton",
                                "LeftCoverButton",  "RightCoverButton", "PauseButton",
                                "CameraModeButton", "PrevWeaponButton", "NextWeaponButton"};

struct Size {
    const char* what;
    Vec2 pixels;
};
const Size kSizes[] = {{"desktop 1280x720", {1280, 720}},
                       {"full HD 1920x1080", {1920, 1080}},
                       {"landscape phone 800x480", {800, 480}},
                       {"wide phone 2400x1080", {2400, 1080}},
                       {"phone turned upright 720x1280", {720, 1280}},
                       {"back to 1280x720", {1280, 720}}};

class HudResizeTest : public ::testing::Test {
  protected:
    HudResizeTest() {
        Log::SetEcho(false);
        world.MakeCurrent();
        ui = &world.AddSystem<UiSystem>();
        StartGame(world, {.firstScene = 1});
        input = &world.GetSystem<InputSystem>()->state;
        ui->SetInput(input);
        dispatcher.emplace(*input);
        Resize({1280, 720});
        driver.StepFrames(2, kFrame);
        if (GameController* gc = GameController::Instance()) hud = gc->uiController.Get();
    }
    ~HudResizeTest() override { Log::SetEcho(true); }

    void Resize(Vec2 pixels) {
        PlatformEvent e;
        e.kind = PlatformEventKind::Resized;
        e.size = pixels;
        e.drawableSize = pixels;
        dispatcher->Dispatch(e);
    }
    RectTransform* RectOf(const char* name) {
        GameObject* o = world.FindObject(name);
        return o != nullptr ? o->GetComponent<RectTransform>() : nullptr;
    }
    // The window corner the element is anchored to, in window pixels (+Y down).
    static Vec2 AnchorCorner(const RectTransform& rt, Vec2 window) {
        return {rt.anchorMin.x * window.x, (1.0f - rt.anchorMin.y) * window.y};
    }
    // Window pixels per canvas unit of the HUD's canvas (on the controller's object).
    float CanvasScale(Vec2 window) {
        const Canvas* canvas = hud != nullptr ? hud->GetObject().GetComponent<Canvas>() : nullptr;
        EXPECT_NE(canvas, nullptr);
        return canvas != nullptr ? canvas->ScaleFor(window) : 1.0f;
    }
    // A press as a frame of the window gives it: into the input, then the
    // interface's own step, which lays out before it routes.
    void Press(PointerPhase phase, Vec2 at) {
        input->BeginFrame();
        input->Push({1, phase, at, Vec2(0.0f)});
        ui->OnBeforeUpdate();
    }

    World world;
    HeadlessDriver driver{world};
    UiSystem* ui = nullptr;
    InputState* input = nullptr;
    std::optional<EventDispatcher> dispatcher;
    UIController* hud = nullptr;
};

TEST_F(HudResizeTest, ButtonsFollowEveryWindowSizeAtOnce) {
    ASSERT_NE(hud, nullptr);
    hud->SetCoverButton(true);                 // the lean buttons too
    std::map<std::string, Vec2> cornerOffset;  // canvas units, from the first size
    for (const Size& size : kSizes) {
        SCOPED_TRACE(size.what);
        const Vec2 window = size.pixels;
        Resize(window);
        ASSERT_EQ(ui->WindowSize(), window) << "the size reached the interface";
        ui->Layout();  // what the first press of the frame does first
        const float scale = CanvasScale(window);
        for (const char* name : kButtons) {
            SCOPED_TRACE(name);
            RectTransform* rt = RectOf(name);
            ASSERT_NE(rt, nullptr);
            const UiRect r = rt->WindowRect();
            EXPECT_GE(r.min.x, -0.5f);
            EXPECT_GE(r.min.y, -0.5f);
            EXPECT_LE(r.max.x, window.x + 0.5f);
            EXPECT_LE(r.max.y, window.y + 0.5f);
            ASSERT_EQ(rt->anchorMin, rt->anchorMax) << "anchored to one point";
            const Vec2 offset = (r.Center() - AnchorCorner(*rt, window)) / scale;
            auto [first, isNew] = cornerOffset.emplace(name, offset);
            if (!isNew) {
                EXPECT_NEAR(offset.x, first->second.x, 0.5f) << "keeps to its corner";
                EXPECT_NEAR(offset.y, first->second.y, 0.5f) << "keeps to its corner";
            }
            EXPECT_EQ(ui->HitTest(r.Center()), &rt->GetObject()) << "the press lands on it";
        }
        GameObject* surface = world.FindObject("AimSurface");
        ASSERT_NE(surface, nullptr);
        const UiRect aim = surface->GetComponent<RectTransform>()->WindowRect();
        EXPECT_NEAR(aim.min.x, window.x / 3.0f, 0.5f);
        EXPECT_NEAR(aim.max.x, window.x, 0.5f);
        const RectTransform* cross = RectOf("Crosshair");
        ASSERT_NE(cross, nullptr);
        EXPECT_NEAR(cross->WindowRect().Center().x, window.x / 2.0f, 0.5f);
        EXPECT_NEAR(cross->WindowRect().Center().y, window.y / 2.0f, 0.5f);
    }
}

// A press right after a resize, with no frame between, reaches the game:
// the interface lays out for the new size before routing it.
TEST_F(HudResizeTest, FirstPressAfterAResizeHitsTheMovedButton) {
    GameController* gc = GameController::Instance();
    ASSERT_NE(gc, nullptr);
    InputControl* control = gc->inputControl.Get();
    ASSERT_NE(control, nullptr);
    gc->gameType = GameType::FPS;  // the aim rules aside
    for (const Size& size : kSizes) {
        SCOPED_TRACE(size.what);
        // Where the fire button will be: laid out once for the new size,
        // then the window goes back, so the press alone must relayout.
        Resize(size.pixels);
        ui->Layout();
        const Vec2 at = RectOf("FireButton")->WindowRect().Center();
        Resize({1000, 1000});
        ui->Layout();
        Resize(size.pixels);
        Press(PointerPhase::Down, at);
        EXPECT_TRUE(control->fireHold);
        Press(PointerPhase::Up, at);
        EXPECT_FALSE(control->fireHold);
    }
}

}  // namespace
}  // namespace fc::test
