// The main menu's controller on a hand-built menu of five plain screens:
// screen switches and the one step of back history, the saved totals shown
// and stored, the rewarded video's gold, the developer switch, the sliders,
// the frame-rate toggle, the info panel, quitting, the store links and the
// home button's interstitial.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/HeadlessDriver.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/platform/Application.h"
#include "engine/prefs/PreferencesStore.h"
#include "engine/ui/PanelAnimator.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "game/ads/AdsManager.h"
#include "game/audio/Kestrion_SoundController.h"
#include "game/menu/MainMenuController.h"
#include "game/mission/GameVocabulary.h"
#include "game/ui/Loading.h"

namespace fc::test {
namespace {

// One simulated frame lasts a sixtieth of a second. Time passes only when a test steps the driver,
// so results do not depend on the speed of the machine.
constexpr float kFrame = 1.0f / 60.0f;

// An ad network whose shows only count: the test says when a video ends.
class CountingAds : public AdsImplement {
  public:
    // These counts tell a test whether a click got as far as the network. Neither show reports an
    // end, so a paid video needs the test's own call to RewardedCompleted.
    int rewardedShows = 0;
    int interstitialShows = 0;
    void ShowRewarded() override { ++rewardedShows; }
    void ShowInterstitial() override { ++interstitialShows; }
};

class MainMenuControllerTest : public ::testing::Test {
  protected:
    // The sound controller is reset before the test builds anything, so that one test does not
    // start from what another left behind. The opener given to the Application only records each
    // address and answers true, so link tests can compare what was asked for without starting a
    // browser.
    MainMenuControllerTest() {
        Log::SetEcho(false);
        world.MakeCurrent();
        Kestrion_SoundController::ResetForNewRun();
        AudioSettings silent;
        silent.output = AudioOutput::Silent;
        world.AddSystem<AudioSystem>(world, silent);
        app = &world.AddSystem<Application>([this](const std::string& address) {
            opened.push_back(address);
            return true;
        });
    }

    // A menu of five empty screens, the home panel shown, with its texts and
    // sliders; started by one frame.
    MainMenuController& Menu(bool unlockAll = false) {
        // Everything the menu needs is assigned before the single frame that starts it. A test
        // that wants stored preferences, a sound controller or an ad manager in place at that
        // start must therefore set them up before calling Menu().
        GameObject& o = world.CreateObject("Menu");
        MainMenuController& m = o.AddComponent<MainMenuController>();
        for (int i = 0; i < 5; ++i) {
            GameObject& screen = world.CreateObject("Screen" + std::to_string(i), &o.transform);
            screen.SetActive(i == MainMenuController::kHomeScreen);
            m.screens.emplace_back(screen);
        }
        m.cashText = world.CreateObject("Cash", &o.transform).AddComponent<Text>();
        m.goldText = world.CreateObject("Gold", &o.transform).AddComponent<Text>();
        m.soundSlider = world.CreateObject("Sound", &o.transform).AddComponent<Slider>();
        m.musicSlider = world.CreateObject("Music", &o.transform).AddComponent<Slider>();
        m.frameRateText = world.CreateObject("FrameRate", &o.transform).AddComponent<Text>();
        // The listeners keep a copy of this pointer to the component, not of anything local to
        // Menu(), so they still work after it returns. They are what carries a SetValue on a
        // slider into the controller's volume handlers.
        MainMenuController* menu = &m;
        m.soundSlider->onValueChanged.AddListener(m,
                                                  [menu](float) { menu->OnSoundVolumeChange(); });
        m.musicSlider->onValueChanged.AddListener(m,
                                                  [menu](float) { menu->OnMusicVolumeChange(); });
        m.developerPage = "https://store.example/dev";
        m.productPage = "https://store.example/game";
        // Set before the frame below, since the developer switch takes effect at the start of the
        // menu.
        m.unlockAll = unlockAll;
        driver.StepFrames(1, kFrame);
        return m;
    }

    // Unlike Menu() and Ads(), this steps no frame, so the caller has to step one before the
    // controller has started. The only clip is all silence and is registered under the main menu's
    // sound type, which lets a test recognise the menu's music by its name.
    Kestrion_SoundController& Sound() {
        GameObject& o = world.CreateObject("SoundController");
        AudioSource& music = o.AddComponent<AudioSource>();
        AudioSource& effects = o.AddComponent<AudioSource>();
        Kestrion_SoundController& sc = o.AddComponent<Kestrion_SoundController>();
        sc.musicSource = music;
        sc.soundSource = effects;
        std::string error;
        AudioClipRef tune =
            AudioClip::FromSamples("menu-tune", 1, 8000, std::vector<int16_t>(4000, 0), error);
        sc.audios.push_back({"menu", SoundType::MainMenu, tune});
        return sc;
    }

    // An ad manager whose gates are open, started, with `ads` its only network.
    AdsManager& Ads(CountingAds*& ads) {
        // The network is handed back through the reference parameter, and the manager is returned.
        // Both show queues are left alone here, so a test must push the network into rewardedQueue
        // or interstitialQueue itself before a click can show anything.
        GameObject& o = world.CreateObject("Ads");
        ads = &o.AddComponent<CountingAds>();
        AdsManager& m = o.AddComponent<AdsManager>();
        // A fixed clock keeps the manager's behaviour the same on whatever day the test runs.
        m.localClock = [] { return LocalDateTime{2026, 6, 15, 12, 0, 0}; };
        m.platformCode = static_cast<int>(PlatformCode::Android);
        driver.StepFrames(1, kFrame);
        return m;
    }

    // The indices of the active screens.
    static std::vector<int> Shown(const MainMenuController& m) {
        // The indices come out in ascending order, so a result can be compared with a literal
        // vector. Each entry is dereferenced, so this is only for menus whose screens all still
        // exist; the test that destroys a screen asks the remaining one directly.
        std::vector<int> shown;
        for (size_t i = 0; i < m.screens.size(); ++i) {
            if (m.screens[i]->ActiveSelf()) shown.push_back(static_cast<int>(i));
        }
        return shown;
    }

    // The world is declared before the driver because the driver is built on it. Members are
    // destroyed in reverse order, so the driver goes first.
    World world;
    HeadlessDriver driver{world};
    Application* app = nullptr;
    std::vector<std::string> opened;
};

// ---------------------------------------------------------------- screens

struct NavStep {
    // Used as the trace text, so a failure inside the loop names the step that caused it.
    const char* what;
    std::function<void(MainMenuController&)> act;
    int current;   // currentIndex afterwards, the one screen shown
    int previous;  // previousIndex afterwards
};

// The steps run in order on one menu, so each expectation depends on the steps before it. A new
// menu stands at current 1 and previous 0, which is why the first case still expects 0 after
// opening home again.
struct NavCase {
    const char* name;
    std::vector<NavStep> steps;
};

// GoogleTest finds this overload by argument-dependent lookup and prints the case name. Without
// it, a failure message would show the parameter as raw bytes.
void PrintTo(const NavCase& c, std::ostream* os) {
    *os << c.name;
}

const auto kBack = [](MainMenuController& m) { m.OnBackButtonClick(); };
const auto kStore = [](MainMenuController& m) { m.OnStoreButtonClick(); };
const auto kMissions = [](MainMenuController& m) { m.OnMissionButtonClick(); };
// The index is captured by value, because the returned closure is called long after Open() has
// returned. It calls OpenScreen directly, which lets a case pass an index that no button would
// give.
auto Open(int index) {
    return [index](MainMenuController& m) { m.OpenScreen(index); };
}

// Going back is itself a switch that records the screen it leaves, so repeated backs alternate
// between two screens. From home, store gives 3 with previous 1, missions 2 with 3, back 3 with 2,
// and back again 2 with 3. Opening the shown screen must not write the history: a second store
// would otherwise set previous to 3 and leave Back stuck there. With five screens the valid
// indices are 0 to 4, so 5 and -1 are the nearest refused ones.
std::vector<NavCase> NavCases() {
    return {
        {"OpeningTheShownScreenChangesNothingNotEvenTheHistory",
         {{"home again", Open(1), 1, 0},
          {"store", kStore, 3, 1},
          {"store again", Open(3), 3, 1},
          {"back", kBack, 1, 3}}},
        {"BackFromHomeAsksToQuitAndBackAgainIsHome",
         {{"back", kBack, 0, 1}, {"back", kBack, 1, 0}, {"back", kBack, 0, 1}}},
        {"TwoBacksFromMissionsAfterTheStoreShowTheStoreThenTheMissions",
         {{"store", kStore, 3, 1},
          {"missions", kMissions, 2, 3},
          {"back", kBack, 3, 2},
          {"back", kBack, 2, 3}}},
        {"NewGameOpensTheStoreAndHomeReturns",
         {{"new game", [](MainMenuController& m) { m.OnNewGameButtonClick(); }, 3, 1},
          {"home", [](MainMenuController& m) { m.OnMenuButtonClick(); }, 1, 3},
          {"exit", [](MainMenuController& m) { m.OnExitButtonClick(); }, 0, 1}}},
        {"AScreenOutsideTheListIsRefusedAndTheHistoryKept",
         {{"store", kStore, 3, 1},
          {"past the end", Open(5), 3, 1},
          {"negative", Open(-1), 3, 1},
          {"back", kBack, 1, 3}}},
        {"LoadingScreenReplacesTheMissionSelection",
         {{"missions", kMissions, 2, 1}, {"loading", Open(4), 4, 2}}},
    };
}

class MainMenuNavigationTest : public MainMenuControllerTest,
                               public ::testing::WithParamInterface<NavCase> {};

TEST_P(MainMenuNavigationTest, ShowsOneScreenAndKeepsOneStepOfHistory) {
    MainMenuController& m = Menu();
    // An assertion that ends the test, since the steps mean nothing unless home alone is shown at
    // the start.
    ASSERT_EQ(Shown(m), std::vector<int>{1});
    for (const NavStep& step : GetParam().steps) {
        SCOPED_TRACE(step.what);
        step.act(m);
        EXPECT_EQ(m.currentIndex, step.current);
        EXPECT_EQ(m.previousIndex, step.previous);
        // Comparing the whole list checks both that the wanted screen is open and that the others
        // are closed.
        EXPECT_EQ(Shown(m), std::vector<int>{step.current});
    }
}

// GoogleTest accepts only letters, digits and underscores in a generated name and wants each to be
// unique, so a new case needs a name of that form.
INSTANTIATE_TEST_SUITE_P(Steps, MainMenuNavigationTest, ::testing::ValuesIn(NavCases()),
                         [](const auto& p) { return std::string(p.param.name); });

TEST_F(MainMenuControllerTest, ScreenLeftOpenAsThePreviousOneIsClosedToo) {
    MainMenuController& m = Menu();
    m.OnStoreButtonClick();                                       // previous 1
    // Activating the object directly bypasses the controller, whose indices stay at current 3 and
    // previous 1. Opening the missions must then close both of these; closing only the current
    // screen would leave 1 and 2 shown.
    m.screens[MainMenuController::kHomeScreen]->SetActive(true);  // shown over the store
    m.OnMissionButtonClick();
    EXPECT_EQ(Shown(m), std::vector<int>{2});
}

TEST_F(MainMenuControllerTest, MissingScreenObjectsAreSkipped) {
    MainMenuController& m = Menu();
    world.Destroy(*m.screens[MainMenuController::kStoreScreen]);
    // The frame lets the destruction take effect, so the store's entry no longer refers to a live
    // object when the button is pressed. The indices still move to 3 and back to 1, and home is
    // shown again.
    driver.StepFrames(1, kFrame);
    m.OnStoreButtonClick();
    EXPECT_EQ(m.currentIndex, 3);
    m.OnBackButtonClick();
    EXPECT_EQ(m.currentIndex, 1);
    EXPECT_TRUE(m.screens[1]->ActiveSelf());
}

// ---------------------------------------------------------------- mission start

TEST_F(MainMenuControllerTest, MissionStartShowsTheLoadingScreenAndBuildsTheMissionOnce) {
    struct Case {
        const char* name;
        std::vector<const char*> buildList;  // scene names by build index
        bool loadingScreen;                  // screen 4 carries a Loading
        std::vector<std::string> built;      // scenes built, in order
    };
    // In the second row another scene holds build index 1, so both it and the gameplay scene are
    // expected, in that order. The last row shows that the mission starts even when screen 4 has
    // no Loading component.
    const Case cases[] = {
        {"GameplayIsBuildIndexOne", {"Menu", "Gameplay_Original"}, true, {"Gameplay_Original"}},
        {"GameplayIsAnotherScene",
         {"Menu", "Background", "Gameplay_Original"},
         true,
         {"Background", "Gameplay_Original"}},
        {"NoLoadingOnTheScreen", {"Menu", "Gameplay_Original"}, false, {"Gameplay_Original"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each row gets its own world, made current, so scenes and preferences from one row cannot
        // affect the next.
        World fresh;
        fresh.MakeCurrent();
        std::vector<std::string> built;
        std::vector<SceneDef> list;
        for (const char* name : c.buildList) {
            // All builders append to the same list through the reference, so it records the order
            // of building as well as the number of times. The name is a pointer to a literal and
            // is copied.
            list.push_back({name, [&built, name](World&) { built.push_back(name); }});
        }
        fresh.Scenes().SetBuildList(list);
        GameObject& o = fresh.CreateObject("Menu");
        MainMenuController& m = o.AddComponent<MainMenuController>();
        for (int i = 0; i < 5; ++i) {
            GameObject& screen = fresh.CreateObject("Screen", &o.transform);
            screen.SetActive(i == MainMenuController::kHomeScreen);
            m.screens.emplace_back(screen);
        }
        Loading* loading = nullptr;
        if (c.loadingScreen) loading = &m.screens[4]->AddComponent<Loading>();
        HeadlessDriver run(fresh);
        run.StepFrames(1, kFrame);
        m.OnLoadLevelAditive(7);
        EXPECT_EQ(m.currentIndex, MainMenuController::kLoadingScreen);
        EXPECT_TRUE(m.screens[4]->ActiveSelf());
        // Passes at once in the row without a Loading component; in the others the flag must be
        // set by the call itself, before a further frame runs.
        EXPECT_TRUE(loading == nullptr || loading->isLoading);
        // Steps through the whole background load with two frames to spare, so that a scene built
        // a second time would also appear in the list.
        run.StepFrames(SceneManager::kBackgroundFrames + 2, kFrame);
        EXPECT_EQ(built, c.built);
        // Stops here unless exactly one scene is loaded, because front() on an empty list is
        // undefined. In the second row this also shows that the background scene did not stay
        // loaded.
        ASSERT_EQ(fresh.Scenes().LoadedScenes().size(), 1u);
        EXPECT_EQ(fresh.Scenes().LoadedScenes().front().name, "Gameplay_Original");
    }
    // The last row's world was current and is now destroyed, so the fixture's own world is made
    // current again before teardown.
    world.MakeCurrent();
}

// ---------------------------------------------------------------- totals

TEST_F(MainMenuControllerTest, TotalsAreShownAndStoredAtStart) {
    struct Case {
        const char* name;
        bool stored;
        int cash, gold;  // stored before the menu starts
        const char* cashShown;
        const char* goldShown;
    };
    // The first row stores nothing, so its zeros go unused and the starting totals of 100 and 10
    // must appear. A negative total is shown and kept as it is, not raised to zero.
    const Case cases[] = {{"fresh", false, 0, 0, "100", "10"},
                          {"saved", true, 2500, 3, "2500", "3"},
                          {"in debt", true, -40, 0, "-40", "0"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        World fresh;
        fresh.MakeCurrent();
        if (c.stored) {
            fresh.Prefs().WriteInt(prefkeys::kTotalCash, c.cash);
            fresh.Prefs().WriteInt(prefkeys::kTotalGold, c.gold);
        }
        GameObject& o = fresh.CreateObject("Menu");
        MainMenuController& m = o.AddComponent<MainMenuController>();
        m.cashText = fresh.CreateObject("Cash", &o.transform).AddComponent<Text>();
        m.goldText = fresh.CreateObject("Gold", &o.transform).AddComponent<Text>();
        HeadlessDriver(fresh).StepFrames(1, kFrame);
        EXPECT_EQ(m.cashText->text, c.cashShown);
        EXPECT_EQ(m.goldText->text, c.goldShown);
        // The fallback of -1 matches no expected text, so a total that was shown but never stored
        // fails here.
        EXPECT_EQ(std::to_string(fresh.Prefs().ReadInt(prefkeys::kTotalCash, -1)), c.cashShown);
        EXPECT_EQ(std::to_string(fresh.Prefs().ReadInt(prefkeys::kTotalGold, -1)), c.goldShown);
        EXPECT_EQ(fresh.Prefs().HasKey(prefkeys::kUnlockedMission), false);
    }
    world.MakeCurrent();
}

TEST_F(MainMenuControllerTest, ChangesAddToTheTotalsAndShowThem) {
    MainMenuController& m = Menu();
    // Despite their names, both setters add their argument to the total: 100 - 30 gives 70 cash,
    // and 10 + 5 gives 15 gold.
    m.SetTotalCash(-30);  // a price paid
    m.SetTotalGold(5);
    EXPECT_EQ(m.GetTotalCash(), 70);
    EXPECT_EQ(m.GetTotalGold(), 15);
    EXPECT_EQ(m.cashText->text, "70");
    EXPECT_EQ(m.goldText->text, "15");
    EXPECT_EQ(world.Prefs().ReadInt(prefkeys::kTotalCash, 0), 70);
}

TEST_F(MainMenuControllerTest, DeveloperSwitchUnlocksEveryMissionAndAddsCash) {
    MainMenuController& m = Menu(true);
    // The switch adds to the starting cash and does not replace it: 100 + 90000 gives 90100. Gold
    // stays at its usual 10.
    EXPECT_EQ(world.Prefs().ReadInt(prefkeys::kUnlockedMission, 0), 20);
    EXPECT_EQ(m.cashText->text, "90100");
    EXPECT_EQ(m.goldText->text, "10");
}

// ---------------------------------------------------------------- rewarded video

TEST_F(MainMenuControllerTest, WatchedVideoPaysFiftyGoldOnce) {
    CountingAds* network = nullptr;
    AdsManager& ads = Ads(network);
    MainMenuController& m = Menu();
    // Queued by hand, since the click can only show a network that is waiting in the queue.
    ads.rewardedQueue.emplace_back(network);
    m.OnWatchVideoClick();
    EXPECT_EQ(network->rewardedShows, 1);
    EXPECT_EQ(m.GetTotalGold(), 10) << "nothing before the video ends";
    ads.RewardedCompleted(network);
    // The starting 10 plus the reward of 50. The first report uses up the pending reward, so the
    // second one below finds nothing left to pay.
    EXPECT_EQ(m.GetTotalGold(), 60);
    EXPECT_EQ(m.goldText->text, "60");
    ads.RewardedCompleted(network);  // a second report of the same video
    EXPECT_EQ(m.GetTotalGold(), 60);
}

TEST_F(MainMenuControllerTest, NoVideoPaysNothing) {
    CountingAds* network = nullptr;
    Ads(network);
    MainMenuController& m = Menu();
    m.OnWatchVideoClick();  // nothing queued
    // The extra frame gives a late payment the chance to show up before the total is checked.
    driver.StepFrames(1, kFrame);
    EXPECT_EQ(network->rewardedShows, 0);
    EXPECT_EQ(m.GetTotalGold(), 10);
    EXPECT_EQ(m.goldText->text, "10");
}

TEST_F(MainMenuControllerTest, VideoEndingAfterTheMenuIsGoneIsNotPaidToIt) {
    CountingAds* network = nullptr;
    AdsManager& ads = Ads(network);
    MainMenuController& m = Menu();
    ads.rewardedQueue.emplace_back(network);
    m.OnWatchVideoClick();
    world.Destroy(m.GetObject());
    // The menu is really gone after this frame, and only then does the video end. The total is
    // read from the preferences because the reference to the menu may no longer be used; 10 is
    // what the menu stored at its start.
    driver.StepFrames(1, kFrame);
    ads.RewardedCompleted(network);
    EXPECT_EQ(world.Prefs().ReadInt(prefkeys::kTotalGold, 0), 10);
}

TEST_F(MainMenuControllerTest, WithoutAnAdManagerVideoAndHomeDoNothing) {
    MainMenuController& m = Menu();
    // Leaving home first gives the home button something to do, so the final index of 1 shows that
    // it still switches screens when there is no ad manager to ask.
    m.OnStoreButtonClick();
    m.OnWatchVideoClick();
    m.OnMenuButtonClick();
    EXPECT_EQ(m.currentIndex, 1);
    EXPECT_EQ(m.GetTotalGold(), 10);
}

TEST_F(MainMenuControllerTest, HomeButtonAsksForAnInterstitial) {
    CountingAds* network = nullptr;
    AdsManager& ads = Ads(network);
    MainMenuController& m = Menu();
    m.OnStoreButtonClick();
    ads.interstitialQueue.emplace_back(network);
    m.OnMenuButtonClick();
    EXPECT_EQ(m.currentIndex, 1);
    EXPECT_EQ(network->interstitialShows, 1);
}

// ---------------------------------------------------------------- settings and links

TEST_F(MainMenuControllerTest, SlidersShowTheStoredLevelsAndStoreTheirMoves) {
    // The order matters: the levels are stored first, then the sound controller starts with them,
    // and the menu starts last. The four levels used in this test all differ, so a mix-up of sound
    // and music, or of old and new values, would show.
    world.Prefs().WriteFloat(prefkeys::kSoundVolume, 0.3f);
    world.Prefs().WriteFloat(prefkeys::kMusicVolume, 0.7f);
    Kestrion_SoundController& sc = Sound();
    driver.StepFrames(1, kFrame);
    MainMenuController& m = Menu();
    EXPECT_FLOAT_EQ(m.soundSlider->Value(), 0.3f);
    EXPECT_FLOAT_EQ(m.musicSlider->Value(), 0.7f);
    // Guards the dereference of the clip in the next check.
    ASSERT_NE(sc.musicSource->clip, nullptr);
    EXPECT_EQ(sc.musicSource->clip->Name(), "menu-tune") << "the menu's music plays";
    // SetValue runs the listeners added in Menu(), so the new level must reach both the controller
    // and the preferences without a frame being stepped.
    m.soundSlider->SetValue(0.9f);
    m.musicSlider->SetValue(0.1f);
    EXPECT_FLOAT_EQ(sc.soundVolume, 0.9f);
    EXPECT_FLOAT_EQ(sc.musicVolume, 0.1f);
    EXPECT_FLOAT_EQ(world.Prefs().ReadFloat(prefkeys::kSoundVolume, 0.0f), 0.9f);
    EXPECT_FLOAT_EQ(world.Prefs().ReadFloat(prefkeys::kMusicVolume, 0.0f), 0.1f);
}

struct FrameRateCase {
    const char* name;
    int stored;  // 0: nothing stored
    // Can differ from the stored number: a stored 45 is shown as 60.
    int shown;   // the cap shown at start
    int first;   // stored, asked for and shown after one press
    int second;  // ... and after the next
};

void PrintTo(const FrameRateCase& c, std::ostream* os) {
    *os << c.name;
}

class MainMenuFrameRateTest : public MainMenuControllerTest,
                              public ::testing::WithParamInterface<FrameRateCase> {};

TEST_P(MainMenuFrameRateTest, ToggleStoresThirtyOrSixtyAndAsksTheApplicationAtOnce) {
    const FrameRateCase& c = GetParam();
    // Written before Menu(), because the label is filled in when the menu starts.
    if (c.stored != 0) world.Prefs().WriteInt(prefkeys::kFrameRateCap, c.stored);
    MainMenuController& m = Menu();
    EXPECT_EQ(m.frameRateText->text, std::to_string(c.shown) + " FPS");
    EXPECT_EQ(app->RequestedFrameRate(), 0) << "showing the setting asks for nothing";
    // Two presses show that the switch goes both ways. A shown 30 becomes 60 and anything else
    // becomes 30, so a stored 120 goes to 30, then 60, and does not return to 120.
    for (int expected : {c.first, c.second}) {
        SCOPED_TRACE(testing::Message() << "toggled to " << expected);
        m.OnFrameRateToggle();
        EXPECT_EQ(world.Prefs().ReadInt(prefkeys::kFrameRateCap, 0), expected);
        EXPECT_EQ(app->RequestedFrameRate(), expected);
        EXPECT_EQ(m.frameRateText->text, std::to_string(expected) + " FPS");
    }
}

// Of the stored values here, 30, 60 and 120 are shown as they are, while 45 and -60 fall back to
// 60 and so toggle to 30 first.
INSTANTIATE_TEST_SUITE_P(Stored, MainMenuFrameRateTest,
                         ::testing::Values(FrameRateCase{"NothingStoredShowsSixty", 0, 60, 30, 60},
                                           FrameRateCase{"Thirty", 30, 30, 60, 30},
                                           FrameRateCase{"Sixty", 60, 60, 30, 60},
                                           FrameRateCase{"OneTwentyFromTheFileGoesToThirty", 120,
                                                         120, 30, 60},
                                           FrameRateCase{"NoCapReadsAsSixty", 45, 60, 30, 60},
                                           FrameRateCase{"NegativeReadsAsSixty", -60, 60, 30, 60}),
                         [](const auto& p) { return std::string(p.param.name); });

TEST_F(MainMenuControllerTest, InfoPanelOpensAndClosesThroughItsAnimator) {
    MainMenuController& m = Menu();
    GameObject& panel = world.CreateObject("Info", &m.GetObject().transform);
    panel.AddComponent<RectTransform>();
    PanelAnimator& anim = panel.AddComponent<PanelAnimator>();
    // With instant motion the panel's active state can be checked right after each call, without
    // stepping frames until an animation ends.
    anim.motion = PanelMotion::Instant;
    m.infoPanel = panel;  // the animator is found on first use
    // Closing comes first, so this call is the one that has to find the animator.
    m.CloseMenuPanel();
    EXPECT_FALSE(panel.ActiveSelf());
    m.OpenMenuPanel();
    EXPECT_TRUE(panel.ActiveSelf());
    EXPECT_TRUE(anim.GetBool("Open"));
    // A second open must leave the panel open; it is not a toggle.
    m.OpenMenuPanel();
    EXPECT_TRUE(anim.GetBool("Open"));
    m.CloseMenuPanel();
    EXPECT_FALSE(panel.ActiveSelf());
}

TEST_F(MainMenuControllerTest, QuitAndStoreLinksGoThroughTheApplication) {
    MainMenuController& m = Menu();
    m.OnMoreGameClick();
    m.OnRateUsButtonClick();
    EXPECT_EQ(opened, (std::vector<std::string>{"https://store.example/dev",
                                                "https://store.example/game"}));
    // With an empty address the click must not reach the opener, so the count of opened addresses
    // stays at two.
    m.developerPage.clear();  // the settings gave none
    m.OnMoreGameClick();
    EXPECT_EQ(opened.size(), 2u);
    EXPECT_FALSE(app->QuitRequested());
    m.OnExitYesButtonClick();
    // Quitting is only a request recorded by the Application, which is why the test can go on and
    // read it.
    EXPECT_TRUE(app->QuitRequested());
}

TEST_F(MainMenuControllerTest, InstanceIsTheLiveMenu) {
    EXPECT_EQ(MainMenuController::Instance(), nullptr);
    MainMenuController& m = Menu();
    EXPECT_EQ(MainMenuController::Instance(), &m);
    world.Destroy(m.GetObject());
    // The instance is checked after a full frame, once the destruction has taken effect; it must
    // then be null again and not point at the old menu.
    driver.StepFrames(1, kFrame);
    EXPECT_EQ(MainMenuController::Instance(), nullptr);
}

}  // namespace
}  // namespace fc::test
