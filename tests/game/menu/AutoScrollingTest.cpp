// The scroll-bar driver: button steps for lists of every length (one item
// gives an endless step that must clamp, never turn into NaN), the glide,
// the automatic stepper's swing and its turns, and a list that does not
// step by itself.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "engine/core/HeadlessDriver.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollBar.h"
#include "game/menu/AutoScrolling.h"

namespace fc::test {
namespace {

constexpr float kFrame = 1.0f / 60.0f;
constexpr float kInf = std::numeric_limits<float>::infinity();

class AutoScrollingTest : public ::testing::Test {
  protected:
    AutoScrollingTest() { Log::SetEcho(false); }

    // The driver on an inactive object, so its fields are set before it is enabled.
    AutoScrolling& Make(int32_t count, float scrollsteps = 0.0f, bool autoScroll = false,
                        float slideDelay = 1.0f) {
        GameObject& o = world.CreateObject("List");
        o.SetActive(false);
        o.AddComponent<RectTransform>();
        bar = &o.AddComponent<ScrollBar>();
        AutoScrolling& s = o.AddComponent<AutoScrolling>();
        s.ScrollBar = bar;
        s.count = count;
        s.scrollsteps = scrollsteps;
        s.IsAutoScroll = autoScroll;
        s.slideDelay = slideDelay;
        o.SetActive(true);
        return s;
    }
    // Steps whole frames up to `seconds` of game time since the start.
    void RunTo(double seconds) {
        while (world.GetTime().gameTime + kFrame * 0.5 < seconds) driver.StepFrames(1, kFrame);
    }

    World world;
    HeadlessDriver driver{world};
    ScrollBar* bar = nullptr;
};

struct StepCase {
    const char* name;
    int32_t count;
    float scrollsteps;
    const char* presses;       // 'N' next, 'P' previous
    std::vector<float> wantK;  // after each press
};

// k after each press, kept within 0..1 and never NaN.
TEST_F(AutoScrollingTest, ButtonStepsForListsOfEveryLength) {
    const StepCase cases[] = {
        {"FiveItemsStepAQuarter",
         5,
         0.0f,
         "NNPNNNN",
         {0.25f, 0.5f, 0.25f, 0.5f, 0.75f, 1.0f, 1.0f}},
        {"TwoItemsGoEndToEnd", 2, 0.0f, "NNPP", {1.0f, 1.0f, 0.0f, 0.0f}},
        {"OneItemStepsEndlesslyAndClamps", 1, 0.0f, "NNPNP", {1.0f, 1.0f, 0.0f, 1.0f, 0.0f}},
        {"OneItemWithAnAddedStepStillClamps", 1, 0.5f, "NP", {1.0f, 0.0f}},
        {"NoItemsStepBackwards", 0, 0.0f, "NPP", {0.0f, 1.0f, 1.0f}},
        {"AddedStepCountsToo", 5, 0.25f, "NP", {0.5f, 0.0f}},
        // inf - inf: the step is not a number, so k stays where it was.
        {"EndlessStepCancelledOutLeavesK", 1, -kInf, "NP", {0.0f, 0.0f}},
    };
    for (const StepCase& c : cases) {
        SCOPED_TRACE(c.name);
        AutoScrolling& s = Make(c.count, c.scrollsteps);
        EXPECT_EQ(s.n, static_cast<float>(c.count) - 1.0f);
        const std::string presses = c.presses;
        for (size_t i = 0; i < presses.size(); ++i) {
            if (presses[i] == 'N') {
                s.NextButton();
            } else {
                s.PreviousButton();
            }
            EXPECT_TRUE(s.ButtonClicked);
            EXPECT_EQ(s.k, c.wantK[i]) << "press " << i;
        }
        // The glide toward k stays a number too.
        driver.StepFrames(3, kFrame);
        EXPECT_TRUE(std::isfinite(bar->Value()));
        world.Destroy(s.GetObject());
        driver.StepFrames(1, kFrame);
    }
}

// Each frame closes a tenth of the gap; a drag takes over and holds k at the bar.
TEST_F(AutoScrollingTest, TheBarGlidesATenthOfTheGapPerFrameUntilADrag) {
    AutoScrolling& s = Make(1);  // endless step: k goes straight to 1
    s.NextButton();
    float want = 0.0f;
    for (int frame = 0; frame < 5; ++frame) {
        driver.StepFrames(1, kFrame);
        want += (1.0f - want) * 0.1f;
        EXPECT_FLOAT_EQ(bar->Value(), want) << "frame " << frame;
    }
    s.ContentDrag();
    EXPECT_FALSE(s.ButtonClicked);
    EXPECT_EQ(s.k, bar->Value());
    const float held = bar->Value();
    driver.StepFrames(10, kFrame);
    EXPECT_EQ(bar->Value(), held);
}

TEST_F(AutoScrollingTest, WithoutAutoScrollNothingMovesUntilAPress) {
    AutoScrolling& s = Make(5, 0.0f, false, 0.5f);
    RunTo(10.0);
    EXPECT_EQ(bar->Value(), 0.0f);
    EXPECT_EQ(s.k, 0.0f);
    EXPECT_EQ(s.index, 1);
    EXPECT_FALSE(s.ButtonClicked);
    EXPECT_EQ(world.Delayed().PendingCount(), 0u);
}

// Sampled half an interval after each step time: four steps forward, a
// rest, four back, a rest, forward again.
struct SwingCase {
    const char* name;
    int32_t count;
    std::vector<float> wantK;  // at 1.5 s, 2.5 s, ...
    std::vector<int32_t> wantIndex;
};

TEST_F(AutoScrollingTest, TheAutomaticStepperSwingsFourStepsEachWay) {
    const SwingCase cases[] = {
        {"FiveItems",
         5,
         {0.25f, 0.5f, 0.75f, 1.0f, 1.0f, 0.75f, 0.5f, 0.25f, 0.0f, 0.0f, 0.25f},
         {2, 3, 4, 5, 5, 4, 3, 2, 1, 1, 2}},
        {"OneItemSwingsBetweenTheEnds",
         1,
         {1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 1.0f},
         {2, 3, 4, 5, 5, 4, 3, 2, 1, 1, 2}},
    };
    for (const SwingCase& c : cases) {
        SCOPED_TRACE(c.name);
        World fresh;
        HeadlessDriver freshDriver(fresh);
        GameObject& o = fresh.CreateObject("List");
        o.SetActive(false);
        AutoScrolling& s = o.AddComponent<AutoScrolling>();
        s.count = c.count;
        s.IsAutoScroll = true;
        s.slideDelay = 1.0f;
        o.SetActive(true);
        for (size_t i = 0; i < c.wantK.size(); ++i) {
            const double at = 1.5 + static_cast<double>(i);
            while (fresh.GetTime().gameTime + kFrame * 0.5 < at) freshDriver.StepFrames(1, kFrame);
            EXPECT_EQ(s.k, c.wantK[i]) << "at " << at << " s";
            EXPECT_EQ(s.index, c.wantIndex[i]) << "at " << at << " s";
        }
    }
}

// Enabled twice, two chains step side by side; the turn cancels the other
// chain's pending step, so from then on there is one step per interval.
TEST_F(AutoScrollingTest, TheTurnLeavesOneChainOfSteps) {
    AutoScrolling& s = Make(5, 0.0f, true, 1.0f);
    RunTo(0.5);
    s.SetEnabled(false);
    s.SetEnabled(true);  // a second chain, half an interval behind
    RunTo(2.75);
    EXPECT_EQ(s.index, 5);  // steps at 1, 1.5, 2, 2.5
    EXPECT_EQ(s.k, 1.0f);
    // The turn at 3 cancels the step due at 3.5; back steps at 4, 5, 6, 7.
    const float wantK[] = {1.0f, 0.75f, 0.5f, 0.25f, 0.0f};
    for (int i = 0; i < 5; ++i) {
        RunTo(3.75 + i);
        EXPECT_EQ(s.k, wantK[i]) << "at " << 3.75 + i << " s";
    }
    EXPECT_EQ(s.index, 1);
}

// Game time: a paused game holds the stepper.
TEST_F(AutoScrollingTest, APausedGameHoldsTheStepper) {
    AutoScrolling& s = Make(5, 0.0f, true, 1.0f);
    world.SetTimeScale(0.0f);
    driver.StepFrames(300, kFrame);
    EXPECT_EQ(s.k, 0.0f);
    world.SetTimeScale(1.0f);
    RunTo(1.5);
    EXPECT_EQ(s.k, 0.25f);
}

}  // namespace
}  // namespace fc::test
