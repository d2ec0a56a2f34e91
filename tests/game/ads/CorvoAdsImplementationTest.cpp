// The ad network adapter with its manager against the real local ad service:
// rewarded videos end to end (fill, no fill, show failure, skip) and loading
// again after a failed show.
#include <gtest/gtest.h>

#include <string>

#include "engine/ads/AdService.h"
#include "engine/core/HeadlessDriver.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/ui/Button.h"
#include "game/ads/AdsManager.h"
#include "game/ads/CorvoAdsImplementation.h"

namespace fc::test {
namespace {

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
        manager->localClock = [] { return LocalDateTime{2026, 6, 15, 12, 0, 0}; };
        Seconds(3.0f);
    }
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
        EXPECT_EQ(a.IsRewardedLoaded(), c.fillRate > 0.0f);
        int paid = 0, notAvailable = 0;
        m.ShowRewarded([&] { ++paid; }, [&] { ++notAvailable; });
        d.StepFrames(5, kFrame);
        if (c.skip) {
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

}  // namespace
}  // namespace fc::test
