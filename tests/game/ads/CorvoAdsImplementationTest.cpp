// The ad network adapter with its manager against the real local ad service:
// rewarded videos end to end (fill, no fill, show failure, skip) and loading
// again after a failed show.
#include <gtest/gtest.h>

#include <string>

#include "engine/ads/AdService.h"
#include "engine/core/HeadlessDriver.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/prefs/PreferencesStore.h"
#include "engine/ui/Button.h"
#include "game/ads/AdsManager.h"
#include "game/ads/CorvoAdsImplementation.h"

namespace fc::test {
namespace {

// Puts the adapter and the manager on one object against the world's own ad service and steps
// frames by hand, so loads, shows and skips take a known time. StartUp applies the service
// settings, adds both components and steps past the start-up requests; a test then calls the
// manager or the adapter, steps on and reads flags, queues, callbacks and log lines. Tests whose
// rows need different settings build a world per row and leave the shared one unused.
class CorvoAdsTest : public ::testing::Test {
  protected:
    static constexpr float kFrame = 0.02f;

    CorvoAdsTest() { Log::SetEcho(false); }

    // Adapter and manager on one object, started with these service settings.
    void StartUp(const AdServiceSettings& s) {
        ASSERT_TRUE(AdService::Of(world).SetSettings(s));
        GameObject& o = world.CreateObject("Ads");
        adapter = &o.AddComponent<CorvoAdsImplementation>();
        adapter->ANDROIDID = "game";
        adapter->TEST_MODE = true;
        manager = &o.AddComponent<AdsManager>();
        // A fixed date keeps the manager's clock the same on whatever day the tests run.
        manager->localClock = [] { return LocalDateTime{2026, 6, 15, 12, 0, 0}; };
        // Three seconds, or 150 frames, let the start-up requests be made and answered, so a test
        // may expect a loaded rewarded video as soon as StartUp returns.
        Seconds(3.0f);
    }
    // Adding 0.5 before the cast rounds to the nearest frame; a quotient just short of a whole
    // number would otherwise lose one. 1.1 s gives 55 frames.
    void Seconds(float s) { driver.StepFrames(static_cast<int>(s / kFrame + 0.5f), kFrame); }
    AdService& Service() { return AdService::Of(world); }

    World world;
    HeadlessDriver driver{world};
    CorvoAdsImplementation* adapter = nullptr;
    AdsManager* manager = nullptr;
};

struct RewardedCase {
    const char* name;
    float fillRate;
    float showFailureRate;
    bool skip;
    int paid;
    int notAvailable;
};

TEST_F(CorvoAdsTest, RewardedVideoPaysOnlyWhenWatchedOrSkipped) {
    const RewardedCase cases[] = {
        {"fill, watched", 1.0f, 0.0f, false, 1, 0},
        {"fill, skipped", 1.0f, 0.0f, true, 1, 0},
        {"no fill", 0.0f, 0.0f, false, 0, 1},
        {"show failure", 1.0f, 1.0f, false, 0, 0},
    };
    for (const RewardedCase& c : cases) {
        SCOPED_TRACE(c.name);
        World w;
        HeadlessDriver d{w};
        AdServiceSettings s;
        s.fillRate = c.fillRate;
        s.showFailureRate = c.showFailureRate;
        s.rewardedLength = 2.0f;
        s.rewardedSkipAfter = 0.5f;
        ASSERT_TRUE(AdService::Of(w).SetSettings(s));
        GameObject& o = w.CreateObject("Ads");
        CorvoAdsImplementation& a = o.AddComponent<CorvoAdsImplementation>();
        a.ANDROIDID = "game";
        AdsManager& m = o.AddComponent<AdsManager>();
        m.localClock = [] { return LocalDateTime{2026, 6, 15, 12, 0, 0}; };
        d.StepFrames(150, kFrame);
        // A show failure strikes only when the video is put up, so that row still has a loaded
        // video here.
        EXPECT_EQ(a.IsRewardedLoaded(), c.fillRate > 0.0f);
        int paid = 0, notAvailable = 0;
        m.ShowRewarded([&] { ++paid; }, [&] { ++notAvailable; });
        d.StepFrames(5, kFrame);
        if (c.skip) {
            // With the 5 frames before, 45 frames or 0.9 s have passed: beyond the 0.5 s after
            // which a skip is offered, yet short of the 2 s length, so the button exists while the
            // video is still up.
            d.StepFrames(40, kFrame);
            Button* skip = AdService::Of(w).SkipButton();
            ASSERT_NE(skip, nullptr);
            skip->onClick.Invoke();
        }
        d.StepFrames(200, kFrame);
        EXPECT_FALSE(AdService::Of(w).IsShowing());
        EXPECT_EQ(paid, c.paid);
        EXPECT_EQ(notAvailable, c.notAvailable);
    }
}

TEST_F(CorvoAdsTest, FailedShowLeavesAdapterAbleToLoadAgain) {
    AdServiceSettings s;
    s.showFailureRate = 1.0f;
    StartUp(s);
    ASSERT_TRUE(adapter->IsRewardedLoaded());
    manager->ShowRewarded(nullptr, nullptr);
    Seconds(0.2f);
    // Both requested flags must read false after the failure. For interstitials, a flag left set
    // turns the next request into a no-op, as the next test shows.
    EXPECT_FALSE(adapter->IsRewardedRequested());
    EXPECT_FALSE(adapter->IsInterstitialRequested());
    EXPECT_FALSE(adapter->IsRewardedLoaded());
    s.showFailureRate = 0.0f;
    ASSERT_TRUE(Service().SetSettings(s));
    adapter->RequestRewarded();
    EXPECT_TRUE(adapter->IsRewardedRequested());
    Seconds(1.0f);
    EXPECT_TRUE(adapter->IsRewardedLoaded());
    EXPECT_TRUE(Service().IsLoaded(adapter->rewardedVideoPlacementString));
}

TEST_F(CorvoAdsTest, SecondInterstitialRequestBeforeShowDoesNothing) {
    StartUp({});
    // The start-up request left this flag set. Clearing it lets the first call below go through,
    // and that call sets it again for the second one to run into.
    adapter->interstitialRequested = false;
    LogCapture log;
    adapter->RequestInterstitial();
    adapter->RequestInterstitial();
    size_t requests = 0;
    for (const LogEntry& e : log.Entries()) {
        requests += e.text == "LOG - Corvo - Interstitial Requested" ? 1 : 0;
    }
    EXPECT_EQ(requests, 1u);
    EXPECT_TRUE(adapter->IsInterstitialRequested());
    EXPECT_FALSE(adapter->IsInterstitialLoaded());
}

struct CompletionCase {
    const char* name;
    const char* placement;  // as the service reports it
    AdShowCompletion state;
    int paid;
    bool nextInterstitial;  // the finish step asked for the next interstitial
};

// A show completion as the service reports it, whatever its state, runs the
// finish step as *finished*: the rewarded placement pays, every other
// placement counts as an interstitial and asks for the next one.
TEST_F(CorvoAdsTest, ShowCompletionFinishesAsFinishedByPlacement) {
    // Each skipped row expects the same as its completed twin, so a finish step that began to tell
    // the two states apart would fail here.
    const CompletionCase cases[] = {
        {"rewarded watched", "Rewarded_Android", AdShowCompletion::Completed, 1, false},
        {"rewarded skipped", "Rewarded_Android", AdShowCompletion::Skipped, 1, false},
        {"interstitial closed", "Interstitial_Android", AdShowCompletion::Completed, 0, true},
        {"interstitial skipped", "Interstitial_Android", AdShowCompletion::Skipped, 0, true},
        {"other placement", "Banner_Android", AdShowCompletion::Completed, 0, true},
    };
    StartUp({});
    for (const CompletionCase& c : cases) {
        SCOPED_TRACE(c.name);
        // The rows share one adapter and manager, so an entry left by an earlier row would be
        // counted as this row's request.
        manager->interstitialQueue.clear();
        adapter->interstitialRequested = true;  // as after the start-up request
        int paid = 0;
        manager->onRewardedCompleted = [&paid] { ++paid; };
        LogCapture log;
        adapter->OnShowComplete(c.placement, c.state);
        EXPECT_EQ(paid, c.paid);
        EXPECT_EQ(log.CountLine("LOG - Corvo - Interstitial Requested"),
                  c.nextInterstitial ? 1u : 0u);
        EXPECT_EQ(manager->interstitialQueue.size(), c.nextInterstitial ? 1u : 0u)
            << "the new request queues the adapter at once";
        // The flag starts the row as true. The finish step clears it, and only the interstitial
        // branch sets it again through its new request, so a rewarded row ends with false.
        EXPECT_EQ(adapter->IsInterstitialRequested(), c.nextInterstitial);
        EXPECT_FALSE(adapter->IsRewardedLoaded());
        // The callback holds a reference to this row's paid counter, so it must be gone before the
        // counter goes out of scope.
        manager->onRewardedCompleted = nullptr;
        Seconds(1.0f);  // the rewarded reload lands
    }
}

TEST_F(CorvoAdsTest, SkippedVideoOnScreenPaysOnceAndLoadsTheNext) {
    AdServiceSettings s;
    s.rewardedSkipAfter = 1.0f;
    StartUp(s);
    ASSERT_EQ(manager->rewardedQueue.size(), 1u);
    int paid = 0;
    manager->ShowRewarded([&paid] { ++paid; }, nullptr);
    Seconds(1.1f);
    ASSERT_NE(Service().SkipButton(), nullptr);
    Service().SkipButton()->onClick.Invoke();
    Seconds(0.1f);
    EXPECT_EQ(paid, 1);
    // A further second gives a second payment time to show up and the next video time to load.
    Seconds(1.0f);
    EXPECT_EQ(paid, 1) << "paid once";
    EXPECT_TRUE(adapter->IsRewardedLoaded()) << "the next video was asked for and loaded";
    EXPECT_EQ(manager->rewardedQueue.size(), 1u);
}

struct BannerCase {
    const char* name;
    bool adsOn;
};

TEST_F(CorvoAdsTest, BannerDestroyHidesAndShowShowsAgainOnlyWithAdsOn) {
    for (const BannerCase c : {BannerCase{"ads on", true}, BannerCase{"ads off", false}}) {
        SCOPED_TRACE(c.name);
        World w;
        w.MakeCurrent();  // the adapter finds the manager through Instance
        HeadlessDriver d{w};
        GameObject& o = w.CreateObject("Ads");
        CorvoAdsImplementation& a = o.AddComponent<CorvoAdsImplementation>();
        a.ANDROIDID = "game";
        AdsManager& m = o.AddComponent<AdsManager>();
        m.localClock = [] { return LocalDateTime{2026, 6, 15, 12, 0, 0}; };
        // Written before the first frame, so the whole start-up already runs with ads off.
        if (!c.adsOn) w.Prefs().WriteInt("showAdspf", 0);
        LogCapture log;
        d.StepFrames(150, kFrame);  // started, initialized, start-up requests made and answered
        AdService& service = AdService::Of(w);
        m.ShowBanner();
        a.RequestBanner();
        d.StepFrames(50, kFrame);
        m.ShowBanner();
        EXPECT_EQ(service.IsBannerVisible(), c.adsOn);
        // The capture began before the first frame, so two ShowBanner calls and one RequestBanner
        // together account for a single request.
        EXPECT_EQ(log.CountLine("LOG Corvo - Banner Requested"), c.adsOn ? 1u : 0u);
        EXPECT_EQ(a.IsBannerLoaded(), c.adsOn) << "ads off: the flags are untouched";
        EXPECT_FALSE(a.IsBannerRequested());
        EXPECT_EQ(m.bannerReadyImplement.Get() != nullptr, c.adsOn);
        if (!c.adsOn) continue;
        m.DestroyBanner();
        EXPECT_FALSE(service.IsBannerVisible());
        // No frame runs between destroying and showing, so no new banner could have loaded; the
        // old one must still be there, merely hidden.
        m.ShowBanner();
        EXPECT_TRUE(service.IsBannerVisible()) << "a destroyed banner shows again";
        m.HideBanner();
        EXPECT_FALSE(service.IsBannerVisible());
    }
}

}  // namespace
}  // namespace fc::test
