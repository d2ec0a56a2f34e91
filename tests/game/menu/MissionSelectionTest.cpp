// The mission selection screen as the menu builds it, in a menu scene made
// here (the controller with five screens, the builder's screen as screen 2)
// and worked by taps: tiles locked by the stored progress, the pop-up for
// locked and open tiles, its growth (restarted, not sped up, by a second
// tap), the play button, and paging.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "content/scenes/GameplayScene.h"
#include "content/scenes/MissionSelectionScreen.h"
#include "engine/core/HeadlessDriver.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/prefs/PreferencesStore.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollBar.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiSystem.h"
#include "game/menu/AutoScrolling.h"
#include "game/menu/Kestrion_LevelScroller.h"
#include "game/menu/MainMenuController.h"
#include "game/menu/MissionDetail.h"
#include "game/menu/MissionSelection.h"
#include "game/mission/GameVocabulary.h"
#include "tests/game/screens/ScreenTaps.h"

namespace fc::test {
namespace {

constexpr float kFrame = 1.0f / 60.0f;
// Where the builder rests the pop-up: 30 units below the centre of 1920 x 1080.
const Vec2 kRestPosition{960.0f, 510.0f};

struct MenuOptions {
    int missions = 12;
    bool withController = true;
};

// Scene 0 "Menu": a canvas with the controller and the five screens (plain
// objects but for the mission selection); scene 1 the gameplay scene by name.
void BuildMenu(World& world, const MenuOptions& options) {
    GameObject& canvas = world.CreateObject("Canvas");
    canvas.AddComponent<RectTransform>();
    canvas.AddComponent<Canvas>();
    std::vector<Handle<GameObject>> screens;
    for (const char* name : {"Exit", "Home"}) {
        screens.emplace_back(world.CreateObject(name, &canvas.transform));
    }
    screens.emplace_back(BuildMissionSelectionScreen(world, canvas.transform, options.missions));
    for (const char* name : {"Store", "Loading"}) {
        screens.emplace_back(world.CreateObject(name, &canvas.transform));
    }
    for (size_t i : {0u, 2u, 3u, 4u}) screens[i]->SetActive(false);
    if (options.withController) canvas.AddComponent<MainMenuController>().screens = screens;
}

class MissionSelectionTest : public ::testing::Test {
  protected:
    MissionSelectionTest() {
        Log::SetEcho(false);
        ui.SetWindowSize({1920.0f, 1080.0f});
    }

    // Loads the menu with `unlocked` stored (none: fresh progress) and opens screen 2.
    void Open(std::optional<int> unlocked, MenuOptions options = {}) {
        if (unlocked) world.Prefs().WriteInt(prefkeys::kUnlockedMission, *unlocked);
        world.Scenes().SetBuildList(
            {{"Menu", [options](World& w) { BuildMenu(w, options); }},
             {kGameplaySceneName, [](World& w) { w.CreateObject("GameplayRoot"); }}});
        world.Scenes().LoadScene(0);
        driver.StepFrames(1, kFrame);
        root = world.FindObject("Canvas");
        ASSERT_NE(root, nullptr);
        menu = MainMenuController::Instance();
        screenObject = FindBelow(*root, "MissionSelectionScreen");
        ASSERT_NE(screenObject, nullptr);
        if (menu != nullptr) {
            menu->OnMissionButtonClick();
        } else {
            screenObject->SetActive(true);
        }
        driver.StepFrames(1, kFrame);
        screen = screenObject->GetComponent<MissionSelection>();
        ASSERT_NE(screen, nullptr);
    }

    GameObject& Find(const std::string& name) {
        GameObject* o = FindBelow(*screenObject, name);
        if (o == nullptr) ADD_FAILURE() << "no " << name;
        return o != nullptr ? *o : *screenObject;
    }
    MissionDetail& Tile(int no) {
        return *Find("MissionTile" + std::to_string(no)).GetComponent<MissionDetail>();
    }
    bool Tap(const std::string& name) { return TapButton(ui, *screenObject, name); }
    RectTransform& Panel() { return *Find("PopUp").GetComponent<RectTransform>(); }
    const std::string& PopUpTitle() { return Find("PopUpTitle").GetComponent<Text>()->text; }
    bool PlayShown() { return Find("PopUpPlayButton").ActiveInHierarchy(); }
    Vec2 TileCentre(int no) {
        return Tile(no).GetObject().GetComponent<RectTransform>()->CanvasPosition();
    }
    // Frames until the growth has ended; false when it is still going after 10 s.
    bool GrowToTheEnd() {
        for (int i = 0; i < 600 && screen->IsPopUpGrowing(); ++i) driver.StepFrames(1, kFrame);
        driver.StepFrames(1, kFrame);  // one layout at rest
        return !screen->IsPopUpGrowing();
    }

    World world;
    UiSystem& ui = world.AddSystem<UiSystem>();
    HeadlessDriver driver{world};
    GameObject* root = nullptr;
    GameObject* screenObject = nullptr;
    MissionSelection* screen = nullptr;
    MainMenuController* menu = nullptr;
};

// ---------------------------------------------------------------- tiles

struct ProgressCase {
    const char* name;
    std::optional<int> stored;
    int highestOpen;  // tiles 1..highestOpen open, the rest locked
};

class MissionTileStateTest : public MissionSelectionTest,
                             public ::testing::WithParamInterface<ProgressCase> {};

TEST_P(MissionTileStateTest, TilesUpToTheUnlockedMissionAreOpen) {
    const ProgressCase& c = GetParam();
    Open(c.stored);
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(menu->missionSelection.Get(), screen);
    EXPECT_EQ(screen->unlockedMission, c.stored.value_or(1));
    EXPECT_EQ(screen->currentMission, 1);  // "CurrentMission" absent
    for (int no = 1; no <= 12; ++no) {
        SCOPED_TRACE("tile " + std::to_string(no));
        MissionDetail& tile = Tile(no);
        const bool open = no <= c.highestOpen;
        EXPECT_EQ(tile.isLocked, !open);
        EXPECT_EQ(tile.titleText->text, open ? "MISSION " + std::to_string(no) : "Locked");
        EXPECT_EQ(tile.iconImage->sprite, open ? tile.unlockSprite : tile.lockSprite);
    }
    EXPECT_NE(Tile(1).lockSprite, Tile(1).unlockSprite);
}

const ProgressCase kProgressCases[] = {
    {"FreshProgressOpensMissionOne", std::nullopt, 1},
    {"ThreeUnlocked", 3, 3},
    {"AllUnlocked", 12, 12},
    {"MoreUnlockedThanThereAre", std::numeric_limits<int>::max(), 12},
    {"NoneUnlocked", 0, 0},
    {"NegativeProgressLocksAll", -7, 0},
};
INSTANTIATE_TEST_SUITE_P(Progress, MissionTileStateTest, ::testing::ValuesIn(kProgressCases),
                         [](const auto& c) { return std::string(c.param.name); });

// ---------------------------------------------------------------- pop-up

TEST_F(MissionSelectionTest, ALockedTileSaysLockedWithoutPlayAndStoresNothing) {
    Open(std::nullopt);
    ASSERT_TRUE(Tap("MissionTile2"));
    EXPECT_TRUE(Find("PopUp").ActiveInHierarchy());
    EXPECT_EQ(PopUpTitle(), "LOCKED");
    EXPECT_FALSE(PlayShown());
    EXPECT_EQ(screen->currentMission, 2);
    EXPECT_EQ(Find("PopUpBackground").GetComponent<UiImage>()->sprite, Tile(2).bgSprite);
    ASSERT_TRUE(GrowToTheEnd());
    EXPECT_FALSE(PlayShown());
    EXPECT_FALSE(world.Prefs().HasKey(prefkeys::kCurrentMission));
}

// "MISSION :" and the number, no space; the close button lets the next tile be tapped.
TEST_F(MissionSelectionTest, AnOpenTileNamesItsMissionAndOffersPlay) {
    Open(12);
    for (int no : {1, 5, 10, 7}) {
        SCOPED_TRACE("tile " + std::to_string(no));
        ASSERT_TRUE(Tap("MissionTile" + std::to_string(no)));
        EXPECT_EQ(PopUpTitle(), "MISSION :" + std::to_string(no));
        EXPECT_TRUE(PlayShown());
        ASSERT_TRUE(GrowToTheEnd());
        ASSERT_TRUE(Tap("PopUpCloseButton"));
        EXPECT_FALSE(Find("PopUp").ActiveSelf());
        driver.StepFrames(1, kFrame);
    }
    // Tiles shown on the second page carry the snow picture, the first page the desert.
    EXPECT_NE(Tile(11).bgSprite, Tile(10).bgSprite);
    EXPECT_EQ(Tile(1).bgSprite, Tile(10).bgSprite);
}

struct GrowthCase {
    const char* name;
    float speed;
    int frames;  // 1 / speed seconds of 60 Hz frames
};

class PopUpGrowthTest : public MissionSelectionTest,
                        public ::testing::WithParamInterface<GrowthCase> {};

// From the tile at scale 0 to the rest position at scale 1 in 1 / speed s,
// halfway at half the time.
TEST_P(PopUpGrowthTest, GrowsFromTheTileToItsRestInOneOverSpeedSeconds) {
    const GrowthCase& c = GetParam();
    Open(3);
    screen->missionPopUp.speed = c.speed;
    const Vec2 tile = TileCentre(1);
    ASSERT_TRUE(Tap("MissionTile1"));
    EXPECT_EQ(Vec2(screen->missionPopUp.startPosition), tile);
    EXPECT_EQ(screen->missionPopUp.startScale, Vec3(0.0f));
    EXPECT_FLOAT_EQ(Panel().localScale.x, kFrame * c.speed);  // the first step runs at the tap
    driver.StepFrames(c.frames / 2 - 1, kFrame);
    EXPECT_NEAR(Panel().localScale.x, 0.5f, 1e-4f);
    const Vec2 middle = (tile + kRestPosition) * 0.5f;
    EXPECT_NEAR(Panel().CanvasPosition().x, middle.x, 0.05f);
    EXPECT_NEAR(Panel().CanvasPosition().y, middle.y, 0.05f);
    driver.StepFrames(c.frames / 2 - 2, kFrame);
    EXPECT_TRUE(screen->IsPopUpGrowing());
    EXPECT_LT(Panel().localScale.x, 1.0f);
    driver.StepFrames(4, kFrame);  // a frame to spare for the sum of frame times
    EXPECT_FALSE(screen->IsPopUpGrowing());
    EXPECT_EQ(Panel().localScale, Vec3(1.0f));
    EXPECT_EQ(Vec2(screen->missionPopUp.endPosition), kRestPosition);
    EXPECT_NEAR(Panel().CanvasPosition().x, kRestPosition.x, 1e-3f);
    EXPECT_NEAR(Panel().CanvasPosition().y, kRestPosition.y, 1e-3f);
}

const GrowthCase kGrowthCases[] = {
    {"OneSecond", 1.0f, 60},
    {"HalfASecond", 2.0f, 30},
    {"AThirdOfASecond", 3.0f, 20},
};
INSTANTIATE_TEST_SUITE_P(Speeds, PopUpGrowthTest, ::testing::ValuesIn(kGrowthCases),
                         [](const auto& c) { return std::string(c.param.name); });

// The second tap starts again from its own tile at scale 0, and only one
// run advances the clock: a frame still adds one frame's time.
TEST_F(MissionSelectionTest, ASecondTapRestartsTheGrowthAtItsOwnPace) {
    Open(std::nullopt);
    const float step = kFrame * screen->missionPopUp.speed;  // the clock's advance per frame
    ASSERT_TRUE(Tap("MissionTile1"));
    driver.StepFrames(4, kFrame);
    EXPECT_NEAR(screen->lerpTime, 5.0f * step, 1e-5f);
    const Vec2 second = TileCentre(10);
    ASSERT_TRUE(Tap("MissionTile10"));  // bottom right, clear of the small panel
    EXPECT_EQ(screen->currentMission, 10);
    EXPECT_EQ(PopUpTitle(), "LOCKED");
    EXPECT_EQ(Vec2(screen->missionPopUp.startPosition), second);
    EXPECT_NEAR(screen->lerpTime, step, 1e-6f);
    EXPECT_NEAR(Panel().localScale.x, step, 1e-6f);
    driver.StepFrames(8, kFrame);
    EXPECT_NEAR(screen->lerpTime, 9.0f * step, 1e-5f);
    EXPECT_NEAR(Panel().localScale.x, 9.0f * step, 1e-5f);
    ASSERT_TRUE(GrowToTheEnd());
    EXPECT_EQ(Panel().localScale, Vec3(1.0f));
}

// A tile lying exactly where the pop-up rests: the growth still runs to full size.
TEST_F(MissionSelectionTest, ATileAtTheRestPositionStillGrowsToFullSize) {
    Open(3);
    const Vec2 tile = TileCentre(3);
    Panel().anchoredPosition += tile - kRestPosition;  // the rest put on tile 3's middle
    ASSERT_TRUE(Tap("MissionTile3"));
    EXPECT_EQ(screen->missionPopUp.startPosition, screen->missionPopUp.endPosition);
    driver.StepFrames(5, kFrame);
    EXPECT_TRUE(screen->IsPopUpGrowing());
    ASSERT_TRUE(GrowToTheEnd());
    EXPECT_EQ(Panel().localScale, Vec3(1.0f));
}

// An endless speed in a paused game would give 0 x inf: the panel holds at
// scale 0 with every number finite, and completes at the first running frame.
TEST_F(MissionSelectionTest, AnEndlessSpeedWhilePausedStaysANumber) {
    Open(3);
    screen->missionPopUp.speed = std::numeric_limits<float>::infinity();
    world.SetTimeScale(0.0f);
    driver.StepFrames(1, kFrame);
    ASSERT_TRUE(Tap("MissionTile2"));
    driver.StepFrames(3, kFrame);
    EXPECT_EQ(screen->lerpTime, 0.0f);
    EXPECT_EQ(Panel().localScale, Vec3(0.0f));
    EXPECT_TRUE(std::isfinite(Panel().anchoredPosition.x));
    EXPECT_TRUE(std::isfinite(Panel().anchoredPosition.y));
    world.SetTimeScale(1.0f);
    ASSERT_TRUE(GrowToTheEnd());
    EXPECT_EQ(Panel().localScale, Vec3(1.0f));
}

// ---------------------------------------------------------------- play

TEST_F(MissionSelectionTest, PlayStoresTheMissionAndTheMenuStartsIt) {
    Open(3);
    ASSERT_NE(menu, nullptr);
    ASSERT_TRUE(Tap("MissionTile3"));
    ASSERT_TRUE(GrowToTheEnd());
    EXPECT_FALSE(world.Prefs().HasKey(prefkeys::kCurrentMission));
    ASSERT_TRUE(Tap("PopUpPlayButton"));
    EXPECT_EQ(world.Prefs().ReadInt(prefkeys::kCurrentMission), 3);
    EXPECT_EQ(menu->currentIndex, MainMenuController::kLoadingScreen);
    driver.StepFrames(1, kFrame);
    ASSERT_EQ(world.Scenes().LoadedScenes().size(), 1u);
    EXPECT_EQ(world.Scenes().LoadedScenes().front().name, kGameplaySceneName);
}

TEST_F(MissionSelectionTest, PlayWithoutAMenuStillStoresTheMission) {
    MenuOptions options;
    options.withController = false;
    Open(3, options);
    ASSERT_TRUE(Tap("MissionTile2"));
    ASSERT_TRUE(GrowToTheEnd());
    ASSERT_TRUE(Tap("PopUpPlayButton"));
    EXPECT_EQ(world.Prefs().ReadInt(prefkeys::kCurrentMission), 2);
}

// ---------------------------------------------------------------- pages

// Twenty missions make two pages: the right arrow brings the second page
// (tiles 11 to 20) in front and the bar to its end; more presses change
// nothing; the left arrow brings the first page back. (The pager leaves the
// last page where it is then; the first page covers it.)
TEST_F(MissionSelectionTest, TheArrowsPageThroughTheMissions) {
    MenuOptions options;
    options.missions = 20;
    Open(20, options);
    auto& pager = *Find("MissionPages").GetComponent<Kestrion_LevelScroller>();
    auto& bar = *Find("PageScrollBar").GetComponent<ScrollBar>();
    EXPECT_EQ(pager.CurrentIndex, -1);
    LogCapture log;
    ASSERT_TRUE(Tap("PageRightButton"));
    EXPECT_TRUE(log.HasLine("Left = 0"));
    driver.StepFrames(20, kFrame);
    ASSERT_TRUE(Tap("MissionTile11"));
    EXPECT_EQ(PopUpTitle(), "MISSION :11");
    ASSERT_TRUE(GrowToTheEnd());
    ASSERT_TRUE(Tap("PopUpCloseButton"));
    log.Clear();
    ASSERT_TRUE(Tap("PageRightButton"));
    EXPECT_EQ(pager.CurrentIndex, 0);
    EXPECT_TRUE(log.Entries().empty());
    driver.StepFrames(120, kFrame);
    EXPECT_NEAR(bar.Value(), 1.0f, 1e-3f);
    ASSERT_TRUE(Tap("PageLeftButton"));
    EXPECT_TRUE(log.HasLine("Right = -1"));
    driver.StepFrames(20, kFrame);
    ASSERT_TRUE(Tap("MissionTile1"));
    EXPECT_EQ(PopUpTitle(), "MISSION :1");
    driver.StepFrames(120, kFrame);
    EXPECT_NEAR(bar.Value(), 0.0f, 1e-3f);
}

TEST_F(MissionSelectionTest, OnePageHasNoArrowsAndNoBar) {
    MenuOptions options;
    options.missions = 1;
    Open(std::nullopt, options);
    EXPECT_EQ(FindBelow(*screenObject, "PageRightButton"), nullptr);
    EXPECT_EQ(FindBelow(*screenObject, "PageScrollBar"), nullptr);
    EXPECT_EQ(FindBelow(*screenObject, "MissionTile2"), nullptr);
    EXPECT_EQ(screen->missions.size(), 1u);
}

TEST_F(MissionSelectionTest, TheContentHasOneTilePerLevelFile) {
    World world2;
    GameObject& canvas = world2.CreateObject("Canvas");
    canvas.AddComponent<RectTransform>();
    canvas.AddComponent<Canvas>();
    GameObject& built = BuildMissionSelectionScreen(world2, canvas.transform);
    EXPECT_EQ(built.GetComponent<MissionSelection>()->missions.size(), MissionLevelFiles().size());
}

}  // namespace
}  // namespace fc::test
