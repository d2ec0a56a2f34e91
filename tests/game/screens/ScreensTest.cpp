// The result, pause and loading screens as the gameplay scene's builder
// makes them, in a small mission scene built in code: the reward step, the
// progress line, the slider, and what each button leaves behind.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "content/scenes/GameplayScreens.h"
#include "engine/core/HeadlessDriver.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/prefs/PreferencesStore.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiSystem.h"
#include "game/kit/KitPlayer.h"
#include "game/mission/GameController.h"
#include "game/mission/GameVocabulary.h"
#include "game/mission/LevelHandler.h"
#include "game/player/SmoothMouseLook.h"
#include "game/player/UI_Aim.h"
#include "game/ui/Loading.h"
#include "game/ui/MissionCompleted.h"
#include "game/ui/MissionFailed.h"
#include "game/ui/Paused.h"
#include "game/ui/UIController.h"
#include "tests/game/screens/ScreenTaps.h"

namespace fc::test {
namespace {

constexpr float kFrame = 1.0f / 60.0f;

// Notes the time scale at the moment its object is switched on.
class ActivationProbe : public Component {
  public:
    float timeScaleSeen = -1.0f;

  protected:
    void OnEnable() override { timeScaleSeen = GetTime().timeScale; }
};

// A mission scene without a route (Free: nothing starts): the controller,
// a level with its kill counts, the kit player, the aim, and the HUD's
// canvas with the four screens. Build index 1; 0 is a bare start-up scene,
// 2 and 3 bare environments.
void BuildMissionScene(World& world) {
    GameController& gc = world.CreateObject("GameController").AddComponent<GameController>();
    gc.pathType = PathType::Free;
    gc.currentLevel = world.CreateObject("Level").AddComponent<LevelHandler>();
    world.CreateObject("Player").AddComponent<KitPlayer>();
    SmoothMouseLook& look = world.CreateObject("Look").AddComponent<SmoothMouseLook>();
    GameObject& canvas = world.CreateObject("Canvas");
    canvas.AddComponent<RectTransform>();
    canvas.AddComponent<Canvas>();
    UIController& ui = canvas.AddComponent<UIController>();
    GameObject& aimSurface = world.CreateObject("AimSurface", &canvas.transform);
    aimSurface.AddComponent<RectTransform>().Stretch();
    aimSurface.AddComponent<UI_Aim>().PlayerAim = look;
    BuildGameplayScreens(world, canvas, ui);
}

class ScreensTest : public ::testing::Test {
  protected:
    ScreensTest() {
        Log::SetEcho(false);
        uiSystem = &world.AddSystem<UiSystem>();
        auto bare = [](const char* root) { return [root](World& w) { w.CreateObject(root); }; };
        world.Scenes().SetBuildList({{"Startup", bare("StartupRoot")},
                                     {"Mission", BuildMissionScene},
                                     {"EnvA", bare("EnvARoot")},
                                     {"EnvB", bare("EnvBRoot")}});
        LoadMission();
    }

    // A fresh load of the mission scene, as for every mission and restart.
    void LoadMission() {
        world.SetTimeScale(1.0f);
        world.Scenes().LoadScene(1);
        driver.StepFrames(2, kFrame);
        gc = GameController::Instance();
        ASSERT_NE(gc, nullptr);
        ui = gc->uiController.Get();
        ASSERT_NE(ui, nullptr);
        ASSERT_TRUE(ui->loading && ui->missionCompleted && ui->missionFailed && ui->pausePanel);
    }

    int ActiveStars() const {
        int n = 0;
        for (const Handle<UiImage>& s : ui->missionCompleted->stars)
            n += s && s->GetObject().ActiveSelf() ? 1 : 0;
        return n;
    }

    std::vector<std::string> LoadedNames() {
        std::vector<std::string> names;
        for (const SceneInfo& s : world.Scenes().LoadedScenes()) names.push_back(s.name);
        return names;
    }

    World world;
    HeadlessDriver driver{world};
    UiSystem* uiSystem = nullptr;
    GameController* gc = nullptr;
    UIController* ui = nullptr;
};

TEST(LoadingText, PercentWithTwoDigitsAtLeast) {
    struct Case {
        float progress;
        const char* text;
    };
    const Case cases[] = {
        {0.0f, "00 %"},
        {0.05f, "05 %"},
        {0.07f, "07 %"},
        {0.45f, "45 %"},
        {0.9f, "90 %"},
        {1.0f, "100 %"},
        {0.994f, "99 %"},
        {0.996f, "100 %"},
        {0.004f, "00 %"},
        // Out of range or not a number: held to the range.
        {-0.3f, "00 %"},
        {1.7f, "100 %"},
        {std::numeric_limits<float>::quiet_NaN(), "00 %"},
        {std::numeric_limits<float>::infinity(), "100 %"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.progress);
        EXPECT_EQ(Loading::PercentText(c.progress), c.text);
    }
}

TEST_F(ScreensTest, RewardStepPaysUnlocksShowsStarsAndStopsTime) {
    struct Case {
        int kills, heads;
        float hp;
        int current, unlocked;
        int cash, gold, stars, unlockedAfter;
    };
    const Case cases[] = {
        {12, 3, 85.0f, 1, 1, 1800, 15, 3, 2},
        {8, 0, 20.0f, 1, 1, 400, 16, 0, 2},
        {10, 1, 50.0f, 1, 1, 500, 5, 1, 2},
        // The health borders: 30 is still one star's base, 70 two stars'.
        {4, 2, 30.0f, 1, 1, 400, 10, 1, 2},
        {4, 2, 30.5f, 1, 1, 400, 10, 2, 2},
        {4, 2, 70.0f, 1, 1, 400, 10, 2, 2},
        {4, 2, 70.5f, 1, 1, 400, 10, 3, 2},
        // No kills: nothing paid; the stars still follow the health.
        {0, 0, 100.0f, 1, 1, 0, 0, 2, 2},
        // Replaying an older mission pays but unlocks nothing; the highest
        // unlocked mission raises the count by exactly one.
        {5, 0, 90.0f, 2, 4, 250, 10, 2, 4},
        {5, 0, 90.0f, 4, 4, 250, 10, 2, 5},
        // Counts too large for the rewards: paid up to the 32-bit limit.
        {std::numeric_limits<int>::max(), std::numeric_limits<int>::max(), 90.0f, 1, 1,
         std::numeric_limits<int>::max(), std::numeric_limits<int>::max(), 3, 2},
        // A stored count at the top of the range stays there.
        {1, 0, 90.0f, std::numeric_limits<int>::max(), std::numeric_limits<int>::max(), 50, 2, 2,
         std::numeric_limits<int>::max()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message()
                     << c.kills << " kills, " << c.heads << " head shots, " << c.hp
                     << " hp, mission " << c.current << " of " << c.unlocked);
        PreferencesStore& prefs = world.Prefs();
        prefs.WriteInt(prefkeys::kCurrentMission, c.current);
        prefs.WriteInt(prefkeys::kUnlockedMission, c.unlocked);
        prefs.WriteInt(prefkeys::kTotalCash, 300);
        prefs.WriteInt(prefkeys::kTotalGold, 20);
        LoadMission();
        gc->currentLevel->levelKilledEnemies = c.kills;
        gc->currentLevel->headShotKilled = c.heads;
        gc->fpsPlayer->hitPoints = c.hp;

        ui->OnMissionComplete();
        MissionCompleted& screen = *ui->missionCompleted;
        EXPECT_EQ(screen.cash, c.cash);
        EXPECT_EQ(screen.gold, c.gold);
        EXPECT_EQ(screen.cashText->text, std::to_string(c.cash));
        EXPECT_EQ(screen.goldText->text, std::to_string(c.gold));
        EXPECT_EQ(ActiveStars(), c.stars);
        // The saved totals add the rewards, held at the 32-bit limit.
        const int64_t top = std::numeric_limits<int>::max();
        EXPECT_EQ(prefs.ReadInt(prefkeys::kTotalCash),
                  std::min<int64_t>(300 + int64_t{c.cash}, top));
        EXPECT_EQ(prefs.ReadInt(prefkeys::kTotalGold),
                  std::min<int64_t>(20 + int64_t{c.gold}, top));
        EXPECT_EQ(prefs.ReadInt(prefkeys::kUnlockedMission), c.unlockedAfter);
        EXPECT_EQ(prefs.ReadInt(prefkeys::kCurrentMission), c.current)
            << "the menu chooses the next";
        EXPECT_EQ(world.GetTime().timeScale, 0.0f);
    }
}

TEST_F(ScreensTest, ResultStepsRunOncePerSceneLoad) {
    gc->currentLevel->levelKilledEnemies = 2;
    ui->OnMissionComplete();
    ui->OnMissionFailed();
    EXPECT_EQ(world.Prefs().ReadInt(prefkeys::kTotalCash), 100 + 100);
    EXPECT_EQ(world.Prefs().ReadInt(prefkeys::kUnlockedMission), 2);

    // Shown again in the same load (hidden by hand, time running): no
    // second payment, and game time is not stopped again.
    ui->missionCompleted->GetObject().SetActive(false);
    ui->missionFailed->GetObject().SetActive(false);
    world.SetTimeScale(1.0f);
    ui->OnMissionComplete();
    ui->OnMissionFailed();
    EXPECT_EQ(world.Prefs().ReadInt(prefkeys::kTotalCash), 200);
    EXPECT_EQ(world.Prefs().ReadInt(prefkeys::kTotalGold), 10 + 4);
    EXPECT_EQ(world.Prefs().ReadInt(prefkeys::kUnlockedMission), 2);
    EXPECT_EQ(world.GetTime().timeScale, 1.0f);

    // A new load pays again, also for a mission completed before.
    LoadMission();
    gc->currentLevel->levelKilledEnemies = 2;
    ui->OnMissionComplete();
    EXPECT_EQ(world.Prefs().ReadInt(prefkeys::kTotalCash), 300);
}

TEST_F(ScreensTest, FailedScreenStopsTimeAndStoresNothing) {
    gc->currentLevel->levelKilledEnemies = 9;
    ui->OnMissionFailed();
    EXPECT_EQ(world.GetTime().timeScale, 0.0f);
    for (const char* key : {prefkeys::kTotalCash, prefkeys::kTotalGold, prefkeys::kUnlockedMission})
        EXPECT_FALSE(world.Prefs().HasKey(key)) << key;
}

// Every way off a screen: time back to 1 before the loading screen opens,
// then the load of the start-up scene (home, next) or of the mission with
// its environment, merged into one scene by the new HUD (restart).
TEST_F(ScreensTest, EveryButtonRestoresTimeBeforeItsLoad) {
    enum class Screen { Pause, Complete, Failed };
    struct Case {
        Screen screen;
        const char* button;
        bool restart;
    };
    const Case cases[] = {
        {Screen::Pause, "RestartButton", true},    {Screen::Pause, "HomeButton", false},
        {Screen::Complete, "RestartButton", true}, {Screen::Complete, "HomeButton", false},
        {Screen::Complete, "NextButton", false},   {Screen::Failed, "RestartButton", true},
        {Screen::Failed, "HomeButton", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << static_cast<int>(c.screen) << " " << c.button);
        LoadMission();
        GameObject* screen = nullptr;
        switch (c.screen) {
            case Screen::Pause:
                ui->OnPauseButtonClick();
                screen = ui->pausePanel.Get();
                break;
            case Screen::Complete:
                ui->OnMissionComplete();
                screen = &ui->missionCompleted->GetObject();
                break;
            case Screen::Failed:
                ui->OnMissionFailed();
                screen = &ui->missionFailed->GetObject();
                break;
        }
        ASSERT_NE(screen, nullptr);
        ASSERT_EQ(world.GetTime().timeScale, 0.0f);
        driver.StepFrames(1, kFrame);  // lays the screen out
        ActivationProbe& probe = ui->loading->GetObject().AddComponent<ActivationProbe>();
        Handle<GameController> oldController = gc;
        LogCapture log;
        ASSERT_TRUE(TapButton(*uiSystem, *screen, c.button));
        EXPECT_EQ(probe.timeScaleSeen, 1.0f) << "time runs again before the load starts";
        EXPECT_TRUE(ui->loading->isLoading);
        EXPECT_EQ(log.HasLine("Level No.1"), c.restart);

        driver.StepFrames(SceneManager::kBackgroundFrames + 1, kFrame);
        EXPECT_FALSE(oldController) << "the old scene is gone";
        if (c.restart) {
            EXPECT_EQ(LoadedNames(), std::vector<std::string>{"Mission"}) << "environment merged";
            EXPECT_NE(world.FindObject("EnvARoot"), nullptr);
            EXPECT_NE(GameController::Instance(), nullptr);
        } else {
            EXPECT_EQ(LoadedNames(), std::vector<std::string>{"Startup"});
        }
        EXPECT_EQ(world.GetTime().timeScale, 1.0f);
    }
}

TEST_F(ScreensTest, LoadingScreenFollowsTheBackgroundLoad) {
    Loading& loading = *ui->loading;
    // Reads the screen after its update in every frame, the last frame
    // before the new scene replaces it included.
    struct Recorder : Component {
        Handle<Loading> screen;
        std::vector<std::string>* texts = nullptr;
        std::vector<float>* fills = nullptr;
        void OnLateUpdate() override {
            texts->push_back(screen->loadingText->text);
            fills->push_back(screen->loadingBar->fillAmount);
        }
    };
    std::vector<std::string> texts;
    std::vector<float> fills;
    Recorder& recorder = loading.GetObject().AddComponent<Recorder>();
    recorder.screen = loading;
    recorder.texts = &texts;
    recorder.fills = &fills;
    ui->LoadingLevel(0);
    ASSERT_TRUE(loading.GetObject().ActiveInHierarchy());
    driver.StepFrames(SceneManager::kBackgroundFrames + 2, kFrame);
    EXPECT_EQ(texts, (std::vector<std::string>{"00 %", "25 %", "50 %", "75 %"}));
    EXPECT_EQ(fills, (std::vector<float>{0.0f, 0.25f, 0.5f, 0.75f}));
    EXPECT_EQ(LoadedNames(), std::vector<std::string>{"Startup"});
}

TEST_F(ScreensTest, LoadingWithoutTextLeavesTheBarAlone) {
    Loading& loading = *ui->loading;
    UiImage& bar = *loading.loadingBar;
    Text& text = *loading.loadingText;
    loading.loadingText = nullptr;
    bar.fillAmount = 0.0f;
    text.text = "untouched";
    ui->LoadingLevel(0);
    driver.StepFrames(3, kFrame);
    EXPECT_EQ(bar.fillAmount, 0.0f);
    EXPECT_EQ(text.text, "untouched");
}

TEST_F(ScreensTest, PauseSliderFollowsAndSetsTheAimSensitivity) {
    SmoothMouseLook& look = *gc->uiAim->PlayerAim;
    ui->OnPauseButtonClick();
    Paused& paused = *ui->pausePanel->GetComponent<Paused>();
    Slider& slider = *paused.sensitivitySlider;
    // Nothing stored: the aim's own 4, over sensSpeed 5; placing the slider stores nothing.
    EXPECT_FLOAT_EQ(slider.Value(), 0.8f);
    EXPECT_FALSE(world.Prefs().HasKey(prefkeys::kSensitivity));

    slider.SetValue(0.5f);
    EXPECT_FLOAT_EQ(look.sensitivity, 2.5f);
    EXPECT_FLOAT_EQ(look.sensitivityAmt, 2.5f);
    EXPECT_FLOAT_EQ(world.Prefs().ReadFloat(prefkeys::kSensitivity, 0.0f), 2.5f);

    driver.StepFrames(1, kFrame);
    ASSERT_TRUE(TapButton(*uiSystem, paused.GetObject(), "ResumeButton"));
    EXPECT_FALSE(paused.GetObject().ActiveSelf());
    EXPECT_EQ(world.GetTime().timeScale, 1.0f);
    EXPECT_EQ(LoadedNames(), std::vector<std::string>{"Mission"}) << "resume loads nothing";

    // Reopened, the slider stays where it was left.
    world.Prefs().WriteFloat(prefkeys::kSensitivity, 4.5f);
    ui->OnPauseButtonClick();
    EXPECT_FLOAT_EQ(slider.Value(), 0.5f);

    // A new load places it from the store again.
    LoadMission();
    ui->OnPauseButtonClick();
    EXPECT_FLOAT_EQ(ui->pausePanel->GetComponent<Paused>()->sensitivitySlider->Value(), 0.9f);
}

TEST_F(ScreensTest, ScreensStartClosedAndEveryButtonTakesAFinger) {
    std::vector<GameObject*> screens = {ui->pausePanel.Get(), &ui->missionCompleted->GetObject(),
                                        &ui->missionFailed->GetObject(), &ui->loading->GetObject()};
    EXPECT_EQ(ActiveStars(), 0);
    for (GameObject* s : screens) {
        SCOPED_TRACE(s->name);
        EXPECT_FALSE(s->ActiveSelf());
        s->SetActive(true);
    }
    world.SetTimeScale(1.0f);
    driver.StepFrames(1, kFrame);
    // At the canvas' reference height every button is at least 120 units each way.
    const float unitsPerPixel = 1080.0f / uiSystem->WindowSize().y;
    for (GameObject* s : screens) {
        std::vector<Button*> buttons;
        s->GetComponentsInChildren(buttons);
        for (Button* b : buttons) {
            SCOPED_TRACE(s->name + "/" + b->GetObject().name);
            const Vec2 size = b->GetObject().GetComponent<RectTransform>()->WindowRect().Size();
            EXPECT_GE(size.x * unitsPerPixel, 120.0f);
            EXPECT_GE(size.y * unitsPerPixel, 120.0f);
        }
    }
}

}  // namespace
}  // namespace fc::test
