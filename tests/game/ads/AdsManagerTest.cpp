// The ad manager against fake adapters: the gates, the start-up schedule,
// the per-kind request / failure / ready flow, the interstitial interval,
// rewarded shows and banner control.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/HeadlessDriver.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/platform/Application.h"
#include "engine/prefs/PreferencesStore.h"
#include "game/ads/AdsManager.h"
#include "game/ads/TestAds.h"

namespace fc::test {
namespace {

// Every call the manager makes on any fake adapter, in order, as "<tag>.<op>".
std::vector<std::string>* gCalls = nullptr;

// An adapter that records its calls; a request marks the kind requested,
// as a real adapter does while its load is under way.
class FakeAds : public AdsImplement {
  public:
    // Prefix of each recorded call. The default A belongs to the adapter on the manager's own
    // object; Adapter renames the others, so one list shows the order of calls across networks.
    std::string tag = "A";
    // A request raises its requested flag, and nothing in this class lowers it or raises a loaded
    // flag. A test plays the network's part by setting flags itself and sending the manager the
    // matching report; to see another request it first has to set the requested flag back to
    // false.
    bool interRequested = false, interLoaded = false;
    bool rewRequested = false, rewLoaded = false;
    bool bannerRequested = false, bannerLoaded = false;
    bool bannerVisible = false;

    void InitializeAdNetwork() override { Note("Init"); }
    void RequestBanner() override { Note("RequestBanner"), bannerRequested = true; }
    void DestroyBanner() override { Note("DestroyBanner"), bannerVisible = false; }
    void ShowBanner() override { Note("ShowBanner"), bannerVisible = true; }
    void HideBanner() override { Note("HideBanner"), bannerVisible = false; }
    bool IsBannerRequested() override { return bannerRequested; }
    bool IsBannerLoaded() override { return bannerLoaded; }
    void RequestRectangle() override { Note("RequestRectangle"); }
    void DestroyRectangle() override { Note("DestroyRectangle"); }
    void ShowRectangle() override { Note("ShowRectangle"); }
    void HideRectangle() override { Note("HideRectangle"); }
    void RequestInterstitial() override { Note("RequestInterstitial"), interRequested = true; }
    void ShowInterstitial() override { Note("ShowInterstitial"); }
    bool IsInterstitialRequested() override { return interRequested; }
    bool IsInterstitialLoaded() override { return interLoaded; }
    void RequestRewarded() override { Note("RequestRewarded"), rewRequested = true; }
    void ShowRewarded() override { Note("ShowRewarded"); }
    bool IsRewardedRequested() override { return rewRequested; }
    bool IsRewardedLoaded() override { return rewLoaded; }

  private:
    void Note(const char* op) {
        if (gCalls != nullptr) gCalls->push_back(tag + "." + op);
    }
};
// Other networks: same behaviour, different classes.
class OtherAds : public FakeAds {};
class ThirdAds : public FakeAds {};

// Gives each test its own world, call list and frame driver. Lists, dates and the platform code
// are set between Make and the first stepped frame where start-up has to see them.
class AdsManagerTest : public ::testing::Test {
  protected:
    static constexpr float kFrame = 0.02f;
    // Noon of a fixed day, so the date gate does not depend on the machine's clock. Make's default
    // first day, 1 January 2026, lies before it and leaves the gate open.
    static constexpr LocalDateTime kToday{2026, 6, 15, 12, 0, 0};

    AdsManagerTest() {
        Log::SetEcho(false);
        gCalls = &calls;
    }
    // Members are destroyed in reverse order, so `calls` is gone before `world`. Clearing the
    // pointer in the destructor body, which runs before either, keeps an adapter call during the
    // world's teardown from reaching a destroyed vector.
    ~AdsManagerTest() override { gCalls = nullptr; }

    // A manager with one fake adapter on its object; not started yet.
    AdsManager& Make(LocalDateTime firstDay = {2026, 1, 1}) {
        GameObject& o = world.CreateObject("Ads");
        own = &o.AddComponent<FakeAds>();
        AdsManager& m = o.AddComponent<AdsManager>();
        m.years = firstDay.year;
        m.month = firstDay.month;
        m.days = firstDay.day;
        // A manager with no clock holds its ads back, so each one made here is given the fixed
        // day.
        m.localClock = [] { return kToday; };
        manager = &m;
        return m;
    }
    // Another network's adapter on its own object.
    template <class T>
    T& Adapter(const std::string& tag) {
        T& a = world.CreateObject("Net" + tag).AddComponent<T>();
        a.tag = tag;
        return a;
    }
    // Adding a half before the cast rounds to the nearest frame, where a plain cast could lose one
    // when the division lands just below a whole number. 0.6 s gives 30 frames, 14.9 s gives 745,
    // and 0 s steps none.
    void Seconds(float s) { driver.StepFrames(static_cast<int>(s / kFrame + 0.5f), kFrame); }
    // Start, adapters initialized and the start-up requests made.
    void StartUp() { Seconds(2.0f); }
    bool Called(const std::string& call) const {
        for (const std::string& c : calls) {
            if (c == call) return true;
        }
        return false;
    }
    size_t Count(const std::string& call) const {
        size_t n = 0;
        for (const std::string& c : calls) n += c == call ? 1 : 0;
        return n;
    }

    // Declared before the driver, which is constructed from it and so must also be destroyed
    // first.
    World world;
    HeadlessDriver driver{world};
    std::vector<std::string> calls;
    // Plain pointers to components living in the world; each Make overwrites both, which matters
    // when a scene load calls it a second time.
    FakeAds* own = nullptr;
    AdsManager* manager = nullptr;
};

// A missing key reads as on, although the stored form of off is 0. The value 2 is written straight
// to the preferences because SetShowAds takes a bool and stores just 0 or 1 here.
TEST_F(AdsManagerTest, ShowAdsSwitchReadsOnlyOneAsOn) {
    AdsManager& m = Make();
    EXPECT_FALSE(world.Prefs().HasKey("showAdspf"));
    EXPECT_TRUE(m.showAds()) << "fresh install: ads on";
    m.SetShowAds(false);
    EXPECT_EQ(world.Prefs().ReadInt("showAdspf", -1), 0);
    EXPECT_FALSE(m.showAds());
    world.Prefs().WriteInt("showAdspf", 2);
    EXPECT_FALSE(m.showAds()) << "only the stored 1 means on";
    m.SetShowAds(true);
    EXPECT_EQ(world.Prefs().ReadInt("showAdspf", -1), 1);
}

// The steps land on either side of each wait: at 0.4 s nothing has happened, at 0.6 s the adapter
// is initialized, at 1.5 s that is still the one call, and at 1.7 s the three requests have been
// made.
TEST_F(AdsManagerTest, StartWaitsHalfASecondThenASecondOfRealTime) {
    AdsManager& m = Make();
    m.bannerImplements = AdsManager::AdapterList{own};
    world.SetTimeScale(0.0f);  // real-time waits go on while the game is paused
    Seconds(0.4f);
    EXPECT_TRUE(calls.empty());
    Seconds(0.2f);
    EXPECT_EQ(calls, (std::vector<std::string>{"A.Init"})) << "one initialization per class";
    Seconds(0.9f);
    EXPECT_EQ(calls.size(), 1u);
    Seconds(0.2f);
    EXPECT_EQ(calls, (std::vector<std::string>{"A.Init", "A.RequestBanner", "A.RequestInterstitial",
                                               "A.RequestRewarded"}));
}

// The expected order follows the lists: B from the banners, C as the rectangle, then A from the
// interstitials, where B is already done. In the rewarded list A2 shares A's class and C is done,
// so neither adds a call.
TEST_F(AdsManagerTest, InitializesOneAdapterPerClassInListOrder) {
    AdsManager& m = Make();
    OtherAds& b = Adapter<OtherAds>("B");
    FakeAds& a2 = Adapter<FakeAds>("A2");  // same class as the own adapter
    ThirdAds& c = Adapter<ThirdAds>("C");
    m.bannerImplements = AdsManager::AdapterList{&b};
    m.rectangleImplement = &c;
    m.interstitialImplements = AdsManager::AdapterList{own, &b};
    m.rewardedImplements = AdsManager::AdapterList{&a2, &c};
    // Stops after the first wait and before the second ends, so the list holds initializations
    // without any requests.
    Seconds(0.6f);
    EXPECT_EQ(calls, (std::vector<std::string>{"B.Init", "C.Init", "A.Init"}));
}

// One first day for ads, and whether the fixed day kToday counts as an ads day under it.
struct DateCase {
    const char* name;
    LocalDateTime firstDay;
    bool adsDay;
};

// WithParamInterface adds the parameter to the existing fixture, so the rows reuse Make, StartUp
// and the call list.
class AdsDateTest : public AdsManagerTest, public ::testing::WithParamInterface<DateCase> {};

TEST_P(AdsDateTest, DateGatesStartUpRequestsAndShowsButNotEmptyQueueRequests) {
    const DateCase& c = GetParam();
    AdsManager& m = Make(c.firstDay);
    m.bannerImplements = AdsManager::AdapterList{own};
    StartUp();
    EXPECT_EQ(m.IsAdsDate(), c.adsDay);
    EXPECT_EQ(Called("A.RequestInterstitial"), c.adsDay);
    EXPECT_EQ(Called("A.RequestBanner"), c.adsDay);
    EXPECT_EQ(Called("A.RequestRewarded"), c.adsDay);
    // On an ads day the start-up request left this flag set, and a busy adapter is not asked
    // again. Lowering it lets the rows with an open gate and those with a closed one expect the
    // same request below.
    own->interRequested = false;
    calls.clear();
    m.ShowInterstitial();
    EXPECT_EQ(calls, (std::vector<std::string>{"A.RequestInterstitial"}))
        << "an empty queue always asks for an ad";
    // The report is queued whatever the date says, since the gate applies to the show. An open
    // gate therefore ends with one show and an empty queue, a closed one with no show and the
    // entry still waiting.
    m.InterstitialLoaded(own);
    m.ShowInterstitial();
    EXPECT_EQ(Called("A.ShowInterstitial"), c.adsDay);
    EXPECT_EQ(m.interstitialQueue.size(), c.adsDay ? 0u : 1u) << "a closed gate keeps the queue";
}

// The last two rows have a year and month that would pass a field-by-field comparison with kToday,
// or an earlier year alone: 30 February 2026 and month 13 of 2025. They must still hold ads back,
// because a date that does not exist opens no gate. The names become part of the test names, so
// they keep to letters and digits.
INSTANTIATE_TEST_SUITE_P(
    Days, AdsDateTest,
    ::testing::Values(DateCase{"LongBefore", {2020, 3, 1}, true},
                      DateCase{"Today", {2026, 6, 15}, true},  // midnight of today has passed
                      DateCase{"Tomorrow", {2026, 6, 16}, false},
                      DateCase{"NextYear", {2027, 1, 1}, false},
                      DateCase{"NotADate", {2026, 2, 30}, false},
                      DateCase{"MonthThirteen", {2025, 13, 1}, false}),
    [](const ::testing::TestParamInfo<DateCase>& p) { return std::string(p.param.name); });

// 2026 is not a leap year, so 29 February is a date that does not exist. The capture is created
// before the manager so that it is in place when start-up logs the error.
TEST_F(AdsManagerTest, BadDateAndMissingClockAreNamedOnce) {
    LogCapture log;
    AdsManager& m = Make({2026, 2, 29});
    StartUp();
    EXPECT_TRUE(log.HasErrorContaining("days 29, month 2, years 2026"));
    EXPECT_FALSE(m.IsAdsDate());
    // A second world with a manager built by hand, because Make would give it a clock.
    World other;
    HeadlessDriver otherDriver{other};
    AdsManager& noClock = other.CreateObject("Ads").AddComponent<AdsManager>();
    otherDriver.StepFrames(2, kFrame);
    EXPECT_TRUE(log.HasLine("AdsManager: no local clock given; ads held back"));
    EXPECT_FALSE(noClock.IsAdsDate());
}

// One wait between two interstitial calls, and whether the second call may show its ad.
struct IntervalCase {
    float secondCallAfter;  // game seconds after the first show
    bool secondShows;
};

class AdsIntervalTest : public AdsManagerTest,
                        public ::testing::WithParamInterface<IntervalCase> {};

// The interval runs on game time from the last show. The paused 30 s are twice the limit, so if
// they counted, the rows of 0, 10 and 14.9 s would show a second ad and fail.
TEST_P(AdsIntervalTest, SecondInterstitialWaitsFifteenSecondsOfGameTime) {
    const IntervalCase& c = GetParam();
    SCOPED_TRACE(c.secondCallAfter);
    AdsManager& m = Make();
    StartUp();
    // Two reports from the same adapter make two queue entries; the first show takes one and
    // leaves the other for the second call.
    m.InterstitialLoaded(own);
    m.InterstitialLoaded(own);
    m.ShowInterstitial();
    EXPECT_EQ(Count("A.ShowInterstitial"), 1u) << "the first show is not held back";
    EXPECT_EQ(m.interstitialQueue.size(), 1u);
    world.SetTimeScale(0.0f);
    Seconds(30.0f);  // a paused game holds the interval
    world.SetTimeScale(1.0f);
    Seconds(c.secondCallAfter);
    m.ShowInterstitial();
    EXPECT_EQ(Count("A.ShowInterstitial"), c.secondShows ? 2u : 1u);
    EXPECT_EQ(m.interstitialQueue.size(), c.secondShows ? 0u : 1u) << "a held call keeps the queue";
}

// The limit is inclusive: 14.9 s is 745 frames and still held, 15 s is 750 frames and shows.
INSTANTIATE_TEST_SUITE_P(Seconds, AdsIntervalTest,
                         ::testing::Values(IntervalCase{0.0f, false}, IntervalCase{10.0f, false},
                                           IntervalCase{14.9f, false}, IntervalCase{15.0f, true},
                                           IntervalCase{20.0f, true}));

// A held call must not restart the interval. The call at 10 s is refused and the one at 15 s
// shows; had the refusal reset the timer, the next show would have had to wait until 25 s.
TEST_F(AdsManagerTest, TenThenFifteenSecondsAfterTheFirstShow) {
    AdsManager& m = Make();
    StartUp();
    m.InterstitialLoaded(own);
    m.ShowInterstitial();
    m.InterstitialLoaded(own);
    Seconds(10.0f);
    m.ShowInterstitial();
    EXPECT_EQ(Count("A.ShowInterstitial"), 1u);
    EXPECT_EQ(m.interstitialQueue.size(), 1u);
    Seconds(5.0f);
    m.ShowInterstitial();
    EXPECT_EQ(Count("A.ShowInterstitial"), 2u);
    EXPECT_TRUE(m.interstitialQueue.empty());
}

// A ready report counts when its adapter has the class of the one at the current index. Start-up
// leaves the index at 0, so B is ignored; A's failure moves it to 1, so B is queued and A ignored;
// a new request returns it to 0, where A2 matches by class and goes ahead of B.
TEST_F(AdsManagerTest, ReadyReportsQueueByNetworkPreference) {
    AdsManager& m = Make();
    OtherAds& b = Adapter<OtherAds>("B");
    FakeAds& a2 = Adapter<FakeAds>("A2");
    m.interstitialImplements = AdsManager::AdapterList{own, &b};
    StartUp();
    m.InterstitialLoaded(&b);
    EXPECT_TRUE(m.interstitialQueue.empty()) << "index 0 is the first network, not B";
    m.InterstitialLoadFailed(own);
    EXPECT_EQ(m.interstitialIndex, 1);
    EXPECT_TRUE(Called("B.RequestInterstitial"));
    m.InterstitialLoaded(&b);
    m.InterstitialLoaded(own);
    ASSERT_EQ(m.interstitialQueue.size(), 1u) << "index 1 is B: A's report is ignored";
    m.RequestInterstitial();  // back to the first network
    EXPECT_EQ(m.interstitialIndex, 0);
    m.InterstitialLoaded(&a2);  // another adapter of the first network's class
    ASSERT_EQ(m.interstitialQueue.size(), 2u);
    EXPECT_EQ(m.interstitialQueue.front().Get(), &a2) << "the first network goes to the front";
    EXPECT_EQ(m.interstitialQueue.back().Get(), &b);
}

// Each failure moves the index by exactly one, while the search for an adapter to ask may run
// further. After A fails the index is 1, B is passed over as loaded and C is asked, so C's report
// finds the index still on B and is dropped.
TEST_F(AdsManagerTest, FailureWalksPastBusyAdaptersWithoutMovingTheIndex) {
    AdsManager& m = Make();
    OtherAds& b = Adapter<OtherAds>("B");
    ThirdAds& c = Adapter<ThirdAds>("C");
    m.rewardedImplements = AdsManager::AdapterList{own, &b, &c};
    StartUp();
    // A loaded adapter counts as busy just as a requested one does, which makes the walk step over
    // B.
    b.rewLoaded = true;
    calls.clear();
    m.RewardedFailed(own);
    EXPECT_EQ(calls, (std::vector<std::string>{"C.RequestRewarded"}));
    EXPECT_EQ(m.rewardedIndex, 1);
    m.RewardedLoaded(&c);
    EXPECT_TRUE(m.rewardedQueue.empty()) << "C answered while the index names B";
    calls.clear();
    // C still carries the requested flag from the walk above, so B's failure moves the index to 2
    // and finds nobody to ask. C's own failure moves it to 3, one past the last entry.
    m.RewardedFailed(&b);
    m.RewardedFailed(&c);
    EXPECT_TRUE(calls.empty()) << "all busy or past the end: nothing until the next request";
    EXPECT_EQ(m.rewardedIndex, 3);
    m.RewardedLoaded(own);
    EXPECT_TRUE(m.rewardedQueue.empty()) << "an index past the end matches no report";
}

// Busy means requested or loaded, and either flag alone must stop a request. The count stays at 1
// with the first flag set, then with the second, and rises to 2 once both are down and a show has
// finished.
TEST_F(AdsManagerTest, RequestSkipsAFirstAdapterAlreadyBusy) {
    AdsManager& m = Make();
    StartUp();
    EXPECT_EQ(Count("A.RequestInterstitial"), 1u);
    m.RequestInterstitial();
    m.ShowInterstitial();  // empty queue: a request, but one is under way
    EXPECT_EQ(Count("A.RequestInterstitial"), 1u);
    own->interRequested = false;
    own->interLoaded = true;
    m.RequestInterstitial();
    EXPECT_EQ(Count("A.RequestInterstitial"), 1u) << "a loaded adapter is not asked again";
    own->interLoaded = false;
    m.InterstitialCompleted();
    EXPECT_EQ(Count("A.RequestInterstitial"), 2u) << "a finished show asks for the next one";
}

TEST_F(AdsManagerTest, RequestsWithNoAdaptersDoNothing) {
    AdsManager& m = Make();
    // An empty list differs from one left unset: tests that leave these two lists alone still see
    // requests on the manager object's own adapter, while here no adapter may be touched. Null
    // callbacks must also pass through an empty queue unharmed.
    m.interstitialImplements = AdsManager::AdapterList{};
    m.rewardedImplements = AdsManager::AdapterList{};
    StartUp();
    m.ShowInterstitial();
    m.ShowRewarded(nullptr, nullptr);
    m.InterstitialLoadFailed(own);
    m.RewardedLoaded(own);
    EXPECT_TRUE(calls.empty()) << "an adapter in no list is not even initialized";
    EXPECT_TRUE(m.rewardedQueue.empty());
}

// The engine's codes of our desktop build and of a platform it does not know:
// neither is a development run, so rewarded videos go through the queue.
constexpr int kLinux = static_cast<int>(PlatformCode::LinuxDesktop);
constexpr int kUnknown = static_cast<int>(PlatformCode::Unknown);

// One platform code and queue state with the outcome of a single ShowRewarded call. An empty
// `platform` leaves the manager's code unset.
struct RewardedCase {
    const char* name;
    std::optional<int> platform;
    bool queued;
    std::vector<std::string> events;  // adapter calls and callbacks, in order
    size_t queueAfter;
};

class AdsRewardedTest : public AdsManagerTest,
                        public ::testing::WithParamInterface<RewardedCase> {};

// The callbacks write into the same list as the adapter, so the order is checked too: with an
// empty queue the request comes before notAvailable. A queued video gives just the show, as
// completion arrives later through RewardedCompleted.
TEST_P(AdsRewardedTest, ShowRewardedPaysOnlyForAWatchedVideo) {
    const RewardedCase& c = GetParam();
    AdsManager& m = Make();
    m.platformCode = c.platform;
    StartUp();
    // Start-up has already asked this adapter; without lowering the flag the rows with an empty
    // queue would see no new request.
    own->rewRequested = false;
    if (c.queued) m.RewardedLoaded(own);
    calls.clear();
    m.ShowRewarded([this] { calls.push_back("completed"); },
                   [this] { calls.push_back("notAvailable"); });
    EXPECT_EQ(calls, c.events);
    EXPECT_EQ(m.rewardedQueue.size(), c.queueAfter);
}

// Codes 0 and 7 report completion at once, with no adapter call, and the last row's entry stays in
// the queue. The other codes, and an unset one, go through the queue.
INSTANTIATE_TEST_SUITE_P(
    Platforms, AdsRewardedTest,
    ::testing::Values(
        RewardedCase{"LinuxEmpty", kLinux, false, {"A.RequestRewarded", "notAvailable"}, 0},
        RewardedCase{"LinuxQueued", kLinux, true, {"A.ShowRewarded"}, 0},
        RewardedCase{"UnknownEmpty", kUnknown, false, {"A.RequestRewarded", "notAvailable"}, 0},
        RewardedCase{"UnknownQueued", kUnknown, true, {"A.ShowRewarded"}, 0},
        RewardedCase{"UnsetEmpty", std::nullopt, false, {"A.RequestRewarded", "notAvailable"}, 0},
        RewardedCase{"PhoneQueued", 11, true, {"A.ShowRewarded"}, 0},
        RewardedCase{"DevelopmentZero", 0, false, {"completed"}, 0},
        RewardedCase{"DevelopmentSeven", 7, true, {"completed"}, 1}),  // no ad shown
    [](const ::testing::TestParamInfo<RewardedCase>& p) { return std::string(p.param.name); });

// The manager keeps one completion callback. The first call uses up the queued video and stores
// `first`; the second finds the queue empty but still stores `second` over it, so the completion
// that follows pays `second`. The repeated completion finds nothing left to run.
TEST_F(AdsManagerTest, RewardedCompletionRunsTheLatestCallbackOnce) {
    AdsManager& m = Make();
    StartUp();
    own->rewRequested = false;
    m.RewardedLoaded(own);
    int first = 0, second = 0;
    m.ShowRewarded([&first] { ++first; }, nullptr);
    m.ShowRewarded([&second] { ++second; }, nullptr);  // empty queue now; replaces the first
    m.RewardedCompleted(own);
    m.RewardedCompleted(own);
    EXPECT_EQ(first, 0);
    EXPECT_EQ(second, 1) << "run once, then cleared";
    EXPECT_FALSE(m.onRewardedCompleted);
    calls.clear();
    // The second ShowRewarded call above met an empty queue and asked for an ad, which set this
    // flag again. It has to be down for the request after closing to be visible.
    own->rewRequested = false;
    m.RewardedClosed(own);
    EXPECT_EQ(calls, (std::vector<std::string>{"A.RequestRewarded"}));
}

// Banner and rectangle exclude each other: showing one first hides the other. With ads off the
// hiding half still runs and the showing half does not, which is why the last list holds two hide
// calls and nothing else.
TEST_F(AdsManagerTest, BannerHidesAndShowsAgainOnlyWhileAdsAreOn) {
    AdsManager& m = Make();
    OtherAds& rect = Adapter<OtherAds>("R");
    m.bannerImplements = AdsManager::AdapterList{own};
    m.rectangleImplement = &rect;
    StartUp();
    m.BannerLoaded(own);
    m.ShowBanner();
    EXPECT_TRUE(own->bannerVisible);
    EXPECT_TRUE(Called("R.HideRectangle"));
    m.DestroyBanner();
    EXPECT_FALSE(own->bannerVisible);
    m.ShowBanner();
    EXPECT_TRUE(own->bannerVisible) << "a destroyed banner shows again";
    m.ShowRectangle();
    EXPECT_FALSE(own->bannerVisible);
    EXPECT_TRUE(Called("R.ShowRectangle"));

    calls.clear();
    m.OnRemoveAdsPurchased();
    EXPECT_EQ(calls, (std::vector<std::string>{"A.DestroyBanner", "R.DestroyRectangle"}));
    EXPECT_EQ(world.Prefs().ReadInt("showAdspf", -1), 0);
    // With the flag down, a missing request can no longer be put down to a busy adapter; it has to
    // come from the ads switch.
    own->bannerRequested = false;
    calls.clear();
    m.RequestBanner();
    m.ShowBanner();
    m.ShowRectangle();
    EXPECT_EQ(calls, (std::vector<std::string>{"R.HideRectangle", "A.HideBanner"}))
        << "ads off: no banner request or show, no rectangle show";
}

// No BannerLoaded report was sent, so the show turns into a request. The failure then moves the
// index past the only entry in the list.
TEST_F(AdsManagerTest, ShowBannerWithoutAReadyBannerRequestsOne) {
    AdsManager& m = Make();
    m.bannerImplements = AdsManager::AdapterList{own};
    StartUp();
    own->bannerRequested = false;
    calls.clear();
    m.ShowBanner();
    EXPECT_EQ(calls, (std::vector<std::string>{"A.RequestBanner"}));
    m.BannerLoadFailed(own);
    EXPECT_EQ(m.bannerIndex, 1);
}

// Closes one gate at a time, the remote flag and then the stored switch, against the same queued
// ad. It must outlast both refusals. The count of 2 is the start-up request plus the one made for
// the empty queue while the remote flag was off.
TEST_F(AdsManagerTest, GatesOffStopShowsButNotEmptyQueueRequests) {
    AdsManager& m = Make();
    StartUp();
    m.canAdsShowOnRemote = false;
    own->interRequested = false;
    m.ShowInterstitial();
    EXPECT_EQ(Count("A.RequestInterstitial"), 2u);
    m.InterstitialLoaded(own);
    m.ShowInterstitial();
    EXPECT_FALSE(Called("A.ShowInterstitial"));
    m.canAdsShowOnRemote = true;
    m.SetShowAds(false);
    m.ShowInterstitial();
    EXPECT_FALSE(Called("A.ShowInterstitial"));
    EXPECT_EQ(m.interstitialQueue.size(), 1u);
    EXPECT_LT(m.timeInterstitialShown, 0.0) << "nothing shown, so no interval starts";
}

// Loading the scene twice calls Make twice in the same world. The first manager has moved to the
// kept scene and stays the instance; the second must remove itself, leaving one manager and no
// further adapter calls.
TEST_F(AdsManagerTest, OneManagerSurvivesLoadsAndACopyRemovesItself) {
    world.Scenes().SetBuildList({{"Menu", [this](World&) { Make(); }}});
    world.Scenes().LoadScene(0);
    driver.StepFrames(2, kFrame);
    AdsManager* first = AdsManager::Instance();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first, manager);
    EXPECT_EQ(first->GetObject().Scene(), SceneManager::kKeptScene);
    StartUp();
    EXPECT_TRUE(Called("A.Init"));
    calls.clear();
    // Make runs again during this load and points `manager` and `own` at the copy that is then
    // removed, so the checks below go through `first`.
    world.Scenes().LoadScene(0);
    driver.StepFrames(2, kFrame);
    std::vector<AdsManager*> all;
    world.FindAll(all);
    ASSERT_EQ(all.size(), 1u);
    EXPECT_EQ(all[0], first);
    EXPECT_EQ(AdsManager::Instance(), first);
    // Long enough for a whole start-up, so a copy whose routines had outlived it would show up as
    // a new initialization or request.
    StartUp();
    EXPECT_TRUE(calls.empty()) << "the removed copy's routines ended with it";
}

// A button as a pointer to member, with the adapter calls expected when it is pressed once.
struct TestAdsCase {
    const char* name;
    void (TestAds::*button)();
    std::vector<std::string> calls;
};

// Every row runs in a new fixture, so an interstitial shown by one button cannot hold back the
// next button's by the interval.
class TestAdsTest : public AdsManagerTest, public ::testing::WithParamInterface<TestAdsCase> {};

// A banner, a rectangle, an interstitial and a rewarded video all ready.
TEST_P(TestAdsTest, EachButtonCallsItsManagerOperation) {
    const TestAdsCase& c = GetParam();
    AdsManager& m = Make();
    OtherAds& rect = Adapter<OtherAds>("R");
    m.rectangleImplement = &rect;
    TestAds& panel = world.CreateObject("TestAds").AddComponent<TestAds>();
    StartUp();
    m.BannerLoaded(own);
    m.InterstitialLoaded(own);
    m.RewardedLoaded(own);
    // Drops the start-up calls, leaving what the button alone causes.
    calls.clear();
    (panel.*c.button)();
    EXPECT_EQ(calls, c.calls);
}

// Both interstitial buttons lead to the same adapter call. The expected lists also carry the side
// effects, such as ShowBanner hiding the rectangle first.
INSTANTIATE_TEST_SUITE_P(
    Buttons, TestAdsTest,
    ::testing::Values(
        TestAdsCase{"ShowBanner", &TestAds::Button_ShowBanner, {"R.HideRectangle", "A.ShowBanner"}},
        TestAdsCase{"HideBanner", &TestAds::Button_HideBanner, {"A.HideBanner"}},
        TestAdsCase{
            "ShowRectangle", &TestAds::Button_ShowRectangle, {"A.HideBanner", "R.ShowRectangle"}},
        TestAdsCase{"HideRectangel", &TestAds::Button_HideRectangel, {"R.HideRectangle"}},
        TestAdsCase{"ShowInterstitial", &TestAds::Button_ShowInterstitial, {"A.ShowInterstitial"}},
        TestAdsCase{"ShowCorvoInterstitial",
                    &TestAds::Button_ShowCorvoInterstitial,
                    {"A.ShowInterstitial"}},
        TestAdsCase{"ShowRewarded", &TestAds::Button_ShowRewarded, {"A.ShowRewarded"}}),
    [](const ::testing::TestParamInfo<TestAdsCase>& p) { return std::string(p.param.name); });

// The three presses follow the callback through its life: stored although the queue is empty,
// stored again and cleared by a completion, then stored once more. The platform code is set to one
// that uses the queue, as a development code would complete at once.
TEST_F(AdsManagerTest, TestAdsRewardedButtonPassesOneDoNothingCompletion) {
    AdsManager& m = Make();
    m.platformCode = kLinux;
    TestAds& panel = world.CreateObject("TestAds").AddComponent<TestAds>();
    StartUp();
    own->rewRequested = false;
    panel.Button_ShowRewarded();  // nothing queued: a request, no not-available callback
    EXPECT_TRUE(m.onRewardedCompleted) << "a completion callback, even with nothing to show";
    EXPECT_FALSE(m.onRewardedNotAvailable);
    m.RewardedLoaded(own);
    panel.Button_ShowRewarded();
    ASSERT_TRUE(m.onRewardedCompleted);
    m.RewardedCompleted(own);  // runs and clears it, harmlessly
    EXPECT_FALSE(m.onRewardedCompleted);
    // The panel has to keep its own callback when it passes it on; if it gave it away, this press
    // would have nothing to hand over.
    panel.Button_ShowRewarded();
    EXPECT_TRUE(m.onRewardedCompleted) << "the kept callback is handed over again";
}

// Runs without the fixture, so the log echo is turned off by hand. There is no adapter to record
// calls; the test passes when each button returns normally.
TEST(TestAdsWithoutManagerTest, ButtonsDoNothing) {
    Log::SetEcho(false);
    World world;
    HeadlessDriver driver{world};
    TestAds& panel = world.CreateObject("TestAds").AddComponent<TestAds>();
    driver.StepFrames(2);
    // Guards the premise: with a manager still registered the presses would reach it, and the loop
    // would say nothing about the case without one.
    ASSERT_EQ(AdsManager::Instance(), nullptr);
    for (void (TestAds::*button)() :
         {&TestAds::Button_ShowBanner, &TestAds::Button_HideBanner, &TestAds::Button_ShowRectangle,
          &TestAds::Button_HideRectangel, &TestAds::Button_ShowInterstitial,
          &TestAds::Button_ShowCorvoInterstitial, &TestAds::Button_ShowRewarded}) {
        (panel.*button)();
    }
}

}  // namespace
}  // namespace fc::test
