// Tweens of anchored position and scale: linear, exactly on the target at
// the end, advanced by game time, replaced and cancelled.
#include "UiFixture.h"

#include <string>

#include "engine/ui/Tween.h"

namespace fc::test {
namespace {

// Starts tweens on one page element, steps the headless driver by whole 1/60 s frames and compares
// the element's position and scale with values worked out by hand. The page begins 400 units left
// of the canvas centre with scale 1, which the expected numbers build on. Tween starts and cancels
// the motions, while the world's TweenRunner reports which are still running. No pointer input is
// involved, so the driver is stepped directly.
class TweenTest : public UiFixture {
  protected:
    RectTransform& page = Element("Page", {0.5f, 0.5f}, {300.0f, 300.0f}, {-400.0f, 0.0f});
};

struct LandingCase {
    const char* name;
    float seconds;
    int framesBefore;  // frames after which the tween is still short of the target
};

class TweenLandingTest : public TweenTest, public ::testing::WithParamInterface<LandingCase> {};

// Checks both sides of the landing frame: for 0.25 s, 14 frames leave the page short and the 15th
// lands it.
TEST_P(TweenLandingTest, MoveLandsExactlyOnTheTargetAfterItsTime) {
    const LandingCase& c = GetParam();
    const Vec2 target{123.456f, -78.9f};
    int completed = 0;
    TweenId id = Tween::Move(page, target, c.seconds, [&] { ++completed; });
    driver.StepFrames(c.framesBefore, kFrame);
    EXPECT_NE(page.anchoredPosition, target);
    EXPECT_TRUE(TweenRunner::Of(world).IsRunning(id));
    driver.StepFrames(1, kFrame);
    // Exact equality, so a last step that only came close through rounding would fail.
    EXPECT_EQ(page.anchoredPosition, target) << "bit for bit";
    EXPECT_EQ(completed, 1);
    EXPECT_FALSE(TweenRunner::Of(world).IsRunning(id));
    // Extra frames must neither push the page past the target nor call the completion callback
    // again.
    driver.StepFrames(3, kFrame);
    EXPECT_EQ(page.anchoredPosition, target);
    EXPECT_EQ(completed, 1);
}

// 0.25 s is exactly 15 frames; 0.35 s ends inside frame 21; 0.1 s inside frame 6.
INSTANTIATE_TEST_SUITE_P(Durations, TweenLandingTest,
                         ::testing::Values(LandingCase{"WholeFrames", 0.25f, 14},
                                           LandingCase{"MidFrame", 0.35f, 20},
                                           LandingCase{"Short", 0.1f, 5}),
                         [](const auto& c) { return std::string(c.param.name); });

TEST_F(TweenTest, MotionIsLinearInGameTime) {
    Tween::Move(page, {400.0f, 200.0f}, 1.0f);
    Tween::Scale(page, Vec3(0.0f), 0.5f);
    driver.StepFrames(15, kFrame);  // a quarter second
    // A quarter of the way from -400 to 400 is -200, and from 0 to 200 is 50. The scale tween
    // lasts half as long, so it is already halfway.
    EXPECT_NEAR(page.anchoredPosition.x, -200.0f, 1e-2f);
    EXPECT_NEAR(page.anchoredPosition.y, 50.0f, 1e-2f);
    EXPECT_NEAR(page.localScale.x, 0.5f, 1e-4f);
    // Paused: nothing moves.
    world.SetTimeScale(0.0f);
    driver.StepFrames(30, kFrame);
    EXPECT_NEAR(page.anchoredPosition.x, -200.0f, 1e-2f);
    world.SetTimeScale(1.0f);
    // Only 30 unpaused frames count, half a second: the scale has finished at exactly zero and the
    // move is halfway.
    driver.StepFrames(15, kFrame);
    EXPECT_EQ(page.localScale, Vec3(0.0f));
    EXPECT_NEAR(page.anchoredPosition.x, 0.0f, 1e-2f);
}

TEST_F(TweenTest, TimeBeforeTheStartIsNotCounted) {
    // Started inside a frame's update: that frame's time is not part of it.
    struct Starter : Component {
        RectTransform* target = nullptr;
        void OnUpdate() override {
            if (target != nullptr) Tween::Move(*target, {0.0f, 600.0f}, 0.1f);
            // Cleared so that later updates do not start the move afresh, which would keep it from
            // ever landing.
            target = nullptr;
        }
    };
    world.CreateObject("Starter").AddComponent<Starter>().target = &page;
    driver.StepFrames(1, kFrame);
    EXPECT_EQ(page.anchoredPosition, Vec2(-400.0f, 0.0f));
    // 0.1 s takes six frames after the starting one. Were the starting frame counted, the page
    // would already have landed here and the next check would fail.
    driver.StepFrames(5, kFrame);
    EXPECT_NE(page.anchoredPosition, Vec2(0.0f, 600.0f));
    driver.StepFrames(1, kFrame);
    EXPECT_EQ(page.anchoredPosition, Vec2(0.0f, 600.0f));
}

TEST_F(TweenTest, ANewMoveReplacesTheRunningOneAndCancelStopsInPlace) {
    TweenRunner& runner = TweenRunner::Of(world);
    Tween::Move(page, {400.0f, 0.0f}, 0.5f);
    driver.StepFrames(10, kFrame);
    Vec2 midway = page.anchoredPosition;
    // Starts from where the first move left the page, about a third of the way, and keeps x fixed,
    // so any sideways drift would reveal the old move still running.
    TweenId second = Tween::Move(page, midway + Vec2(0.0f, 100.0f), 0.5f);
    EXPECT_EQ(runner.RunningCount(), 1u);
    driver.StepFrames(15, kFrame);
    EXPECT_NEAR(page.anchoredPosition.x, midway.x, 1e-3f) << "the first move no longer runs";
    // 15 frames are half of 0.5 s, so y has covered 50 of its 100 units.
    EXPECT_NEAR(page.anchoredPosition.y, 50.0f, 1e-2f);
    Tween::Cancel(page, second);
    Vec2 stopped = page.anchoredPosition;
    driver.StepFrames(30, kFrame);
    EXPECT_EQ(page.anchoredPosition, stopped);
    EXPECT_EQ(runner.RunningCount(), 0u);

    Tween::Scale(page, Vec3(2.0f), 0.5f);
    Tween::Move(page, Vec2(0.0f), 0.5f);
    // Move and scale run side by side on one element, and this drops both at once.
    Tween::CancelAll(page);
    EXPECT_EQ(runner.RunningCount(), 0u);
    // An element removed mid-tween simply drops its tween.
    Tween::Move(page, Vec2(0.0f), 0.5f);
    // The page reference must not be used after this, so only the runner's count is checked.
    world.Destroy(page.GetObject());
    driver.StepFrames(2, kFrame);
    EXPECT_EQ(runner.RunningCount(), 0u);
}

}  // namespace
}  // namespace fc::test
