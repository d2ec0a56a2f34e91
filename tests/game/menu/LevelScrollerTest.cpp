// The pager of menu lists on hand-made pages: which slot and scale each page
// takes for each move, the ends of the range (moves that change nothing but
// lay the pages out again), the page one past the end that is left alone,
// the log lines, and slots missing from the scene data.
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "engine/core/HeadlessDriver.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/ui/RectTransform.h"
#include "game/menu/Kestrion_LevelScroller.h"

namespace fc::test {
namespace {

constexpr float kFrame = 1.0f / 60.0f;

// Where a page starts, distinct per page, so a page that was laid out can
// be told from one that was left alone.
Vec2 HomeOf(int page) {
    return {1000.0f + 7.0f * static_cast<float>(page), 3.0f};
}
constexpr Vec3 kHomeScale{0.5f, 0.5f, 1.0f};

class LevelScrollerTest : public ::testing::Test {
  protected:
    LevelScrollerTest() { Log::SetEcho(false); }

    // `pages` pages at their home positions, slots (100 d, -d) and the
    // three scales 0.8, 1, 0.9.
    void Build(int pages, size_t slots) {
        scroller = &world.CreateObject("Pager").AddComponent<Kestrion_LevelScroller>();
        scroller->MoveOut = {-5000.0f, 40.0f, 0.0f};
        scroller->Scale1 = Vec3(0.8f);
        scroller->scale2 = Vec3(1.0f);
        scroller->scale3 = Vec3(0.9f);
        for (size_t d = 0; d < slots; ++d) {
            scroller->MoveLeft.push_back(
                {100.0f * static_cast<float>(d), -static_cast<float>(d), 0});
        }
        for (int i = 0; i < pages; ++i) {
            RectTransform& page =
                world.CreateObject("Page" + std::to_string(i)).AddComponent<RectTransform>();
            page.anchoredPosition = HomeOf(i);
            page.localScale = kHomeScale;
            scroller->ContentList.push_back(page);
        }
    }
    RectTransform& Page(int i) { return *scroller->ContentList[static_cast<size_t>(i)]; }
    void Run(float seconds) { driver.StepFrames(static_cast<int>(seconds / kFrame) + 2, kFrame); }

    World world;
    HeadlessDriver driver{world};
    Kestrion_LevelScroller* scroller = nullptr;
};

struct MoveCase {
    const char* name;
    int pages;
    int32_t startIndex;
    bool left;  // LeftMove, else RightMove
    int32_t wantIndex;
    const char* wantLine;  // "" for none
};

constexpr int32_t kLowest = std::numeric_limits<int32_t>::min();
constexpr int32_t kHighest = std::numeric_limits<int32_t>::max();

const MoveCase kMoveCases[] = {
    {"LeftAdvances", 4, 0, true, 1, "Left = 1"},
    {"LeftFromMinusOne", 4, -1, true, 0, "Left = 0"},
    {"LeftAtTheLastPageOnlyLaysOut", 4, 2, true, 2, ""},
    {"LeftWithTwoPagesStopsAtZero", 2, 0, true, 0, ""},
    {"LeftWithOnePageNeverMoves", 1, -1, true, -1, ""},
    {"RightGoesBack", 4, 2, false, 1, "Right = 1"},
    {"RightFromZeroToMinusOne", 4, 0, false, -1, "Right = -1"},
    {"RightAtMinusOneOnlyLaysOut", 4, -1, false, -1, ""},
    {"LeftFromFarBelowTheRange", 3, kLowest, true, kLowest + 1, "Left = -2147483647"},
    {"RightFromFarAboveTheRange", 3, kHighest, false, kHighest - 1, "Right = 2147483646"},
};

class LevelScrollerMoveTest : public LevelScrollerTest,
                              public ::testing::WithParamInterface<MoveCase> {};

// After the tweens: d < 0 at MoveOut, 0 <= d < pages at slot d with the
// scale of d (0, 1, 2; further pages keep theirs), d >= pages untouched.
TEST_P(LevelScrollerMoveTest, LaysEveryPageOutByItsOffset) {
    const MoveCase& c = GetParam();
    Build(c.pages, static_cast<size_t>(c.pages));
    scroller->CurrentIndex = c.startIndex;
    LogCapture log;
    if (c.left) {
        scroller->LeftMove();
    } else {
        scroller->RightMove();
    }
    EXPECT_EQ(scroller->CurrentIndex, c.wantIndex);
    const std::string want = c.wantLine;
    if (want.empty()) {
        EXPECT_TRUE(log.Entries().empty()) << log.Entries().front().text;
    } else {
        EXPECT_EQ(log.CountLine(want), 1u);
        EXPECT_EQ(log.Entries().size(), 1u);
    }
    Run(Kestrion_LevelScroller::kMoveSeconds);
    for (int i = 0; i < c.pages; ++i) {
        SCOPED_TRACE("page " + std::to_string(i));
        const int64_t d = static_cast<int64_t>(i) - c.wantIndex;
        Vec2 wantAt = HomeOf(i);
        Vec3 wantScale = kHomeScale;
        if (d < 0) {
            wantAt = Vec2(scroller->MoveOut);
        } else if (d < c.pages) {
            wantAt = Vec2(scroller->MoveLeft[static_cast<size_t>(d)]);
            if (d == 0) wantScale = scroller->Scale1;
            if (d == 1) wantScale = scroller->scale2;
            if (d == 2) wantScale = scroller->scale3;
        }
        EXPECT_EQ(Page(i).anchoredPosition, wantAt);
        EXPECT_EQ(Page(i).localScale, wantScale);
    }
}

INSTANTIATE_TEST_SUITE_P(Moves, LevelScrollerMoveTest, ::testing::ValuesIn(kMoveCases),
                         [](const auto& p) { return std::string(p.param.name); });

// Scales end after 0.15 s, moves after 0.25 s, both linear from where the page was.
// (A move that has ended lands exactly on its slot.)
TEST_F(LevelScrollerTest, ScalesTakeFifteenHundredthsAndMovesAQuarterSecond) {
    Build(2, 2);
    scroller->CurrentIndex = -1;
    scroller->LeftMove();  // page 0 to slot 0 at scale 0.8
    const Vec2 from = HomeOf(0);
    const Vec2 to = Vec2(scroller->MoveLeft[0]);
    driver.StepFrames(10, kFrame);  // past 0.15 s
    EXPECT_EQ(Page(0).localScale, scroller->Scale1);
    const float share = 10.0f * kFrame / Kestrion_LevelScroller::kMoveSeconds;
    EXPECT_NEAR(Page(0).anchoredPosition.x, from.x + (to.x - from.x) * share, 0.5f);
    driver.StepFrames(6, kFrame);  // past 0.25 s
    EXPECT_EQ(Page(0).anchoredPosition, to);
}

// A slot missing from the scene data leaves its page in place, with one
// error line however often it is met; the other pages still move.
TEST_F(LevelScrollerTest, AMissingSlotLeavesThePageWithOneErrorLine) {
    Build(3, 1);
    scroller->CurrentIndex = 0;
    LogCapture log;
    scroller->LeftMove();  // index 1: page 0 out, page 1 to slot 0, page 2 needs slot 1
    scroller->LeftMove();
    scroller->RightMove();
    scroller->LeftMove();
    Run(Kestrion_LevelScroller::kMoveSeconds);
    EXPECT_EQ(Page(0).anchoredPosition, Vec2(scroller->MoveOut));
    EXPECT_EQ(Page(1).anchoredPosition, Vec2(scroller->MoveLeft[0]));
    EXPECT_EQ(Page(2).anchoredPosition, HomeOf(2));
    size_t errors = 0;
    for (const LogEntry& e : log.Entries()) errors += e.isError ? 1 : 0;
    EXPECT_EQ(errors, 1u);
    EXPECT_TRUE(log.HasErrorContaining("no MoveLeft slot 1"));
}

// A page removed from the scene is skipped; the rest are laid out.
TEST_F(LevelScrollerTest, ARemovedPageIsSkipped) {
    Build(3, 3);
    world.Destroy(Page(1).GetObject());
    driver.StepFrames(1, kFrame);
    scroller->CurrentIndex = -1;
    scroller->LeftMove();
    scroller->RightMove();
    Run(Kestrion_LevelScroller::kMoveSeconds);
    EXPECT_EQ(Page(0).anchoredPosition, Vec2(scroller->MoveLeft[1]));
    EXPECT_FALSE(scroller->ContentList[1]);
}

}  // namespace
}  // namespace fc::test
