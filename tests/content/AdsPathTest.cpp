// Ads in the game as shipped, headless: the start-up scene's ad manager and
// its settings, the developer's test panel against the local ad service,
// and a run from the splash through the menu to a mission and home in which
// every request fills, recording every ad the service shows.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "content/scenes/GameStart.h"
#include "content/scenes/StartupScene.h"
#include "content/scenes/TestAdsPanel.h"
#include "engine/ads/AdService.h"
#include "engine/ads/AdServiceConfig.h"
#include "engine/core/HeadlessDriver.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/platform/Application.h"
#include "engine/prefs/PreferencesStore.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/ads/AdsManager.h"
#include "game/ads/CorvoAdsImplementation.h"
#include "game/ads/TestAds.h"
#include "game/kit/KitPlayer.h"
#include "game/menu/MainMenuController.h"
#include "game/menu/MissionSelection.h"
#include "game/mission/GameController.h"
#include "game/ui/Paused.h"
#include "game/ui/UIController.h"
#include "tests/support/MissionObjects.h"

namespace fc::test {
namespace {

constexpr float kFrame = 1.0f / 60.0f;

// Every request fills, no show fails, and ads are quick to load and close.
AdServiceSettings FillEverything() {
    AdServiceSettings s;
    s.fillRate = 1.0f;
    s.showFailureRate = 0.0f;
    s.loadDelay = 0.1f;
    s.interstitialCloseDelay = 1.0f;
    s.rewardedLength = 3.0f;
    s.rewardedSkipAfter = 1.0f;
    return s;
}

// The game started at the start-up scene (into the main menu), with the
// service's settings replaced once the start-up scene has applied the
// shipped ones, and every ad screen that opens recorded with the step of the
// run that was under way and the game time.
class AdsGameTest : public ::testing::Test {
  protected:
    struct Shown {
        std::string placement;
        std::string step;
        double gameTime;
    };

    AdsGameTest() {
        Log::SetEcho(false);
        GameStartOptions start;
        start.startInMission = false;
        StartGame(world, start);
        Frames(2);  // the start-up scene is built at the end of the first frame
        EXPECT_TRUE(Service().SetSettings(FillEverything()));
        Service().SetShowObserver([this](const std::string& placement) {
            shown.push_back({placement, step, world.GetTime().gameTime});
        });
    }

    AdService& Service() { return AdService::Of(world); }
    void Frames(int n) { driver.StepFrames(n, kFrame); }
    // Frames worth `s` seconds of real time (game time too, unless paused).
    void Seconds(double s) { driver.RunSeconds(s, kFrame); }
    bool Until(const std::function<bool()>& done, double seconds) {
        return StepUntil(world, done, seconds, kFrame) >= 0.0;
    }
    // Closes the interstitial showing with its own close button once it appears.
    void CloseInterstitial() {
        ASSERT_TRUE(Service().IsShowing());
        ASSERT_TRUE(Until([this] { return Service().CloseButton() != nullptr; }, 5.0));
        Service().CloseButton()->onClick.Invoke();
        ASSERT_TRUE(Until([this] { return !Service().IsShowing(); }, 1.0));
        Frames(3);  // the finish report and the next request
    }
    std::vector<Shown> ShownOf(const std::string& placement) const {
        std::vector<Shown> out;
        for (const Shown& s : shown) {
            if (s.placement == placement) out.push_back(s);
        }
        return out;
    }

    World world;
    HeadlessDriver driver{world};
    std::string step = "start-up";
    std::vector<Shown> shown;
};

TEST_F(AdsGameTest, StartUpMakesOneKeptManagerWithItsAdapterAndTheShippedSettings) {
    AdsManager* manager = AdsManager::Instance();
    ASSERT_NE(manager, nullptr);
    EXPECT_EQ(manager->GetObject().Scene(), SceneManager::kKeptScene);
    CorvoAdsImplementation* adapter = manager->GetObject().GetComponent<CorvoAdsImplementation>();
    ASSERT_NE(adapter, nullptr) << "the adapter sits on the manager's object";
    AdServiceConfig shipped;
    std::vector<std::string> errors;
    ASSERT_TRUE(LoadAdServiceConfig(AdsConfigPath(), shipped, errors)) << errors.front();
    EXPECT_TRUE(shipped.testMode) << "the shipped game labels every ad as a test ad";
    EXPECT_EQ(adapter->ANDROIDID, shipped.gameId);
    EXPECT_TRUE(adapter->TEST_MODE);
    EXPECT_EQ(manager->platformCode, static_cast<int>(Application::Platform()));
    EXPECT_NE(manager->platformCode, AdsManager::kDevelopmentPlatformA);
    EXPECT_NE(manager->platformCode, AdsManager::kDevelopmentPlatformB);
    ASSERT_TRUE(Until([] { return MainMenuController::Instance() != nullptr; }, 2.0));
    EXPECT_TRUE(manager->IsAdsDate()) << "the local clock reads a day past the first ads day";
    EXPECT_GE(manager->currentDateTime.year, 2024);
    Seconds(1.0);  // the network is started half a second after the manager
    EXPECT_TRUE(Service().IsTestMode());

    // Home again: the next start-up finds the manager and makes no other.
    world.Scenes().LoadScene(0);
    Frames(3);
    std::vector<AdsManager*> all;
    world.FindAll(all, true);
    ASSERT_EQ(all.size(), 1u);
    EXPECT_EQ(all[0], manager);
}

struct PanelCase {
    const char* caption;
    std::function<bool(AdService&)> effect;  // the service's state after the press
};

TEST_F(AdsGameTest, TestPanelButtonsDriveTheManagerIntoTheService) {
    ASSERT_TRUE(Until([] { return MainMenuController::Instance() != nullptr; }, 2.0));
    Seconds(2.0);  // interstitial and rewarded video loaded
    TestAds& panel = BuildTestAdsPanel(world);
    world.KeepAcrossLoads(panel.GetObject());
    std::vector<Button*> buttons;
    panel.GetObject().GetComponentsInChildren(buttons);
    const char* captions[] = {"Button_ShowBanner",       "Button_HideBanner",
                              "Button_ShowRectangle",    "Button_HideRectangel",
                              "Button_ShowInterstitial", "Button_ShowCorvoInterstitial",
                              "Button_ShowRewarded"};
    ASSERT_EQ(buttons.size(), std::size(captions));
    for (size_t i = 0; i < buttons.size(); ++i) {
        std::vector<Text*> texts;
        buttons[i]->GetObject().GetComponentsInChildren(texts);
        ASSERT_EQ(texts.size(), 1u);
        EXPECT_EQ(texts[0]->text, captions[i]) << "in a column, in the panel's order";
    }
    auto press = [&](size_t i) {
        step = captions[i];
        buttons[i]->onClick.Invoke();
        Frames(3);
    };
    press(4);
    EXPECT_EQ(Service().ShowingPlacement(), "Interstitial_Android");
    CloseInterstitial();
    press(5);
    EXPECT_FALSE(Service().IsShowing()) << "within 15 s of the last interstitial";
    press(6);
    EXPECT_EQ(Service().ShowingPlacement(), "Rewarded_Android");
    ASSERT_TRUE(Until([this] { return !Service().IsShowing(); }, 5.0));
    // No banner network is listed, so the banner buttons show none; the
    // rectangle has no adapter at all.
    for (size_t i : {0u, 1u, 2u, 3u}) {
        press(i);
        EXPECT_FALSE(Service().IsBannerVisible()) << captions[i];
        EXPECT_FALSE(Service().IsShowing()) << captions[i];
    }
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_EQ(shown[0].step, "Button_ShowInterstitial");
    EXPECT_EQ(shown[1].step, "Button_ShowRewarded");
}

// Splash -> menu -> mission -> home -> menu, with every step that may ask for
// an interstitial taken once inside the 15 s interval and once after it.
// Interstitials open only at the steps that ask, never two within 15 s of
// game time; each watched (or skipped) rewarded video pays 50 gold once.
TEST_F(AdsGameTest, SplashMenuMissionHomeShowsInterstitialsOnlyWhereAsked) {
    step = "splash";
    ASSERT_TRUE(Until([] { return MainMenuController::Instance() != nullptr; }, 2.0));
    EXPECT_TRUE(shown.empty()) << "the first splash comes before any ad has loaded";
    step = "menu idle";
    Seconds(2.0);
    MainMenuController* menu = MainMenuController::Instance();

    step = "home button";
    menu->OnMenuButtonClick();
    ASSERT_EQ(shown.size(), 1u);
    CloseInterstitial();

    // Rewarded videos: one skipped, one watched to its end; 50 gold each, once.
    const int32_t gold = menu->GetTotalGold();
    step = "watch video, skipped";
    menu->OnWatchVideoClick();
    ASSERT_EQ(Service().ShowingPlacement(), "Rewarded_Android");
    ASSERT_TRUE(Until([this] { return Service().SkipButton() != nullptr; }, 2.0));
    Service().SkipButton()->onClick.Invoke();
    Seconds(1.0);
    EXPECT_EQ(menu->GetTotalGold(), gold + 50);
    step = "watch video, watched";
    menu->OnWatchVideoClick();
    ASSERT_EQ(Service().ShowingPlacement(), "Rewarded_Android");
    ASSERT_TRUE(Until([this] { return !Service().IsShowing(); }, 4.0));
    Seconds(1.0);
    EXPECT_EQ(menu->GetTotalGold(), gold + 100);
    EXPECT_EQ(world.Prefs().ReadInt("TotalGold", -1), gold + 100);

    step = "home button inside the interval";
    menu->OnMenuButtonClick();
    Frames(3);
    EXPECT_EQ(ShownOf("Interstitial_Android").size(), 1u);

    step = "waiting in the menu";
    Seconds(ShownOf("Interstitial_Android").back().gameTime + 15.0 - world.GetTime().gameTime);
    step = "mission selection play";
    menu->OnMissionButtonClick();
    Frames(3);
    MissionSelection* missions = world.FindFirst<MissionSelection>();
    ASSERT_NE(missions, nullptr);
    missions->currentMission = 1;  // as a tap on the first tile leaves it
    missions->OnPlayButtonClick();
    EXPECT_EQ(ShownOf("Interstitial_Android").size(), 2u);
    CloseInterstitial();
    step = "mission";
    ASSERT_TRUE(Until([] { return GameController::Instance() != nullptr; }, 10.0));
    GameController* gc = GameController::Instance();
    ASSERT_NE(gc->fpsPlayer.Get(), nullptr);
    gc->fpsPlayer->hitPoints = 1.0e9f;  // the ads are under test, not the fight
    UIController* ui = gc->uiController.Get();
    ASSERT_NE(ui, nullptr);
    auto pausedScreen = [&] {
        ui->OnPauseButtonClick();
        Paused* paused = world.FindFirst<Paused>();
        EXPECT_NE(paused, nullptr);
        return paused;
    };

    step = "resume inside the interval";
    Paused* paused = pausedScreen();
    ASSERT_NE(paused, nullptr);
    paused->OnResumeButtonClick();
    Frames(3);
    EXPECT_EQ(ShownOf("Interstitial_Android").size(), 2u);
    step = "mission";
    Seconds(ShownOf("Interstitial_Android").back().gameTime + 15.0 - world.GetTime().gameTime);
    step = "resume";
    paused = pausedScreen();
    ASSERT_NE(paused, nullptr);
    Seconds(3.0);  // paused: no game time passes
    paused->OnResumeButtonClick();
    EXPECT_EQ(ShownOf("Interstitial_Android").size(), 3u);
    CloseInterstitial();

    step = "mission";
    Seconds(ShownOf("Interstitial_Android").back().gameTime + 15.0 - world.GetTime().gameTime);
    step = "restart from pause";
    paused = pausedScreen();
    ASSERT_NE(paused, nullptr);
    paused->OnRestartButtonClick();
    EXPECT_EQ(ShownOf("Interstitial_Android").size(), 4u) << "the ad covers the reload";
    const Handle<GameController> old(gc);
    ASSERT_TRUE(Until([&old] { return !old; }, 10.0)) << "the restart replaces the mission";
    CloseInterstitial();
    step = "restarted mission";
    ASSERT_TRUE(Until([] { return GameController::Instance() != nullptr; }, 10.0));
    gc = GameController::Instance();
    ASSERT_NE(gc->fpsPlayer.Get(), nullptr);
    gc->fpsPlayer->hitPoints = 1.0e9f;
    ui = gc->uiController.Get();
    ASSERT_NE(ui, nullptr);
    Seconds(2.0);

    step = "home from pause inside the interval";
    paused = pausedScreen();
    ASSERT_NE(paused, nullptr);
    paused->OnHomeButtonClick();
    step = "splash again";
    ASSERT_TRUE(Until([] { return GameController::Instance() == nullptr; }, 10.0));
    ASSERT_TRUE(Until([] { return MainMenuController::Instance() != nullptr; }, 10.0));
    EXPECT_EQ(ShownOf("Interstitial_Android").size(), 4u);
    step = "waiting in the menu";
    Seconds(ShownOf("Interstitial_Android").back().gameTime + 15.0 - world.GetTime().gameTime);
    step = "home button";
    MainMenuController::Instance()->OnMenuButtonClick();
    CloseInterstitial();

    std::vector<std::string> steps;
    for (const Shown& s : shown) steps.push_back(s.placement + " at " + s.step);
    EXPECT_EQ(steps, (std::vector<std::string>{
                         "Interstitial_Android at home button",
                         "Rewarded_Android at watch video, skipped",
                         "Rewarded_Android at watch video, watched",
                         "Interstitial_Android at mission selection play",
                         "Interstitial_Android at resume",
                         "Interstitial_Android at restart from pause",
                         "Interstitial_Android at home button",
                     }));
    const std::vector<Shown> interstitials = ShownOf("Interstitial_Android");
    for (size_t i = 1; i < interstitials.size(); ++i) {
        EXPECT_GE(interstitials[i].gameTime - interstitials[i - 1].gameTime, 15.0 - 1e-6)
            << interstitials[i].step;
    }
    EXPECT_EQ(MainMenuController::Instance()->GetTotalGold(), gold + 100);
}

}  // namespace
}  // namespace fc::test
