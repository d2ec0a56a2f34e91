// The two start-up splashes: when each moves on to the main menu (game time
// or real time), and the interstitial the start-up splash asks for.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/HeadlessDriver.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "game/ads/AdsManager.h"
#include "game/menu/Kestrian_Splash.h"
#include "game/menu/Splash.h"

namespace fc::test {
namespace {

// Loads a start-up scene holding one splash, steps 0.02 s frames and records which scene the
// splash loads next and when. Start builds that scene, runs the splash's first frame and hands the
// splash back; a test then sets the time scale, steps on and compares the recorded names. One
// splash waits in game time and stops when the world is paused, the other in real time. The last
// test keeps an ad manager alive across the scene loads to count what each splash asks of it.
constexpr float kFrame = 0.02f;

// An adapter that counts interstitial requests and shows.
class CountingAds : public AdsImplement {
  public:
    int requests = 0, shows = 0;
    // Only counts and reports no load back, so an interstitial becomes ready just when the test
    // itself tells the manager.
    void RequestInterstitial() override { ++requests; }
    void ShowInterstitial() override { ++shows; }
};

// A start-up scene holding one splash, and the scenes it may load; records
// each load after the first.
class SplashTest : public ::testing::Test {
  protected:
    SplashTest() { Log::SetEcho(false); }

    template <class T>
    T* Start(const std::function<void(GameObject&)>& extra = nullptr) {
        // The scene builder holds this local and extra by reference, so the start-up scene may be
        // built only while Start is running. Each call installs a fresh build list before loading.
        T* splash = nullptr;
        auto scene = [this](const char* name) {
            return SceneDef{name, [this, name](World&) { loads.push_back(name); }};
        };
        world.Scenes().SetBuildList({{"Startup",
                                      [&splash, &extra](World& w) {
                                          GameObject& o = w.CreateObject("Splash");
                                          splash = &o.AddComponent<T>();
                                          // Runs while the scene is being built, a frame before
                                          // the splash starts, so fields changed here are in place
                                          // when it reads them.
                                          if (extra) extra(o);
                                      }},
                                     scene("MainMenu"),
                                     scene("Gameplay_Original")});
        world.Scenes().LoadScene(0);
        driver.StepFrames(2, kFrame);  // loaded at the end of one frame, started in the next
        return splash;
    }
    void Seconds(float s) { driver.StepFrames(static_cast<int>(s / kFrame + 0.5f), kFrame); }

    World world;
    HeadlessDriver driver{world};
    std::vector<std::string> loads;
};

struct WaitCase {
    const char* name;
    float timeScale;
    // Counted in unscaled time: 3.0 s at half speed is 1.5 s of game time, short of the two
    // seconds, while 4.2 s makes 2.1 s.
    float seconds;  // of frames handed in after the start
    bool loaded;
};

TEST_F(SplashTest, SplashLoadsTheMenuAfterTwoSecondsOfGameTime) {
    const WaitCase cases[] = {
        {"just before", 1.0f, 1.9f, false},
        {"after two seconds", 1.0f, 2.1f, true},
        {"paused for long", 0.0f, 10.0f, false},
        {"half speed, two seconds", 0.5f, 3.0f, false},
        {"half speed, four seconds", 0.5f, 4.2f, true},
    };
    for (const WaitCase& c : cases) {
        SCOPED_TRACE(c.name);
        loads.clear();
        // The previous row may have left the world paused or slowed; each splash starts at normal
        // speed and the row's own scale comes after.
        world.SetTimeScale(1.0f);
        ASSERT_NE(Start<Splash>(), nullptr);
        world.SetTimeScale(c.timeScale);
        Seconds(c.seconds);
        EXPECT_EQ(loads,
                  c.loaded ? std::vector<std::string>{"MainMenu"} : std::vector<std::string>{});
    }
}

TEST_F(SplashTest, KestrianSplashLoadsItsSceneAfterAFifthOfASecondOfRealTime) {
    // The wait ends at 10 frames of 0.02 s; the rows stop at 8 and 12 frames, on either side of
    // it. The paused row loads as well, since the wait ignores the time scale.
    const WaitCase cases[] = {
        {"just before", 1.0f, 0.16f, false},
        {"after", 1.0f, 0.24f, true},
        {"paused", 0.0f, 0.24f, true},
    };
    for (const WaitCase& c : cases) {
        SCOPED_TRACE(c.name);
        loads.clear();
        world.SetTimeScale(1.0f);
        ASSERT_NE(Start<Kestrian_Splash>(), nullptr);
        world.SetTimeScale(c.timeScale);
        Seconds(c.seconds);
        EXPECT_EQ(loads,
                  c.loaded ? std::vector<std::string>{"MainMenu"} : std::vector<std::string>{});
    }
    // The last row left the time scale at zero.
    world.SetTimeScale(1.0f);
    loads.clear();
    Start<Kestrian_Splash>(
        [](GameObject& o) { o.GetComponent<Kestrian_Splash>()->sceneName = "Gameplay_Original"; });
    Seconds(0.3f);
    EXPECT_EQ(loads, std::vector<std::string>{"Gameplay_Original"}) << "a run into a mission";
}

TEST_F(SplashTest, KestrianSplashAsksForAnInterstitialOnStart) {
    GameObject& kept = world.CreateObject("Ads");
    CountingAds& ads = kept.AddComponent<CountingAds>();
    AdsManager& manager = kept.AddComponent<AdsManager>();
    manager.localClock = [] { return LocalDateTime{2026, 6, 15, 12, 0, 0}; };
    Seconds(2.0f);  // started, adapters initialized, start-up requests made
    ASSERT_EQ(ads.requests, 1);
    // Stands in for the answer to the start-up request, so the manager has an interstitial to show
    // when the splash starts.
    manager.InterstitialLoaded(&ads);
    Start<Kestrian_Splash>();
    EXPECT_EQ(ads.shows, 1) << "on start, before the load";
    // Start has run only the splash's first frame, well inside its 0.2 s wait.
    EXPECT_TRUE(loads.empty());
    Start<Splash>();
    Seconds(2.1f);
    EXPECT_EQ(ads.shows, 1) << "the other splash asks for none";
    EXPECT_EQ(ads.requests, 1);
}

}  // namespace
}  // namespace fc::test
