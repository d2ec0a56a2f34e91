// The local ad service, headless: answers come from the step after the asked
// delay, settings drive no-fill and failures, and the screens follow their
// close and skip rules.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "engine/ads/AdService.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/platform/InputState.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiSystem.h"

namespace fc::test {
namespace {

// Typical flow: a test asks something of the service, steps the World frame by frame, and compares
// the lines gathered by the recorder with an exact list. The fixture holds the world, the service
// and the recorder; its helpers bring the service to a known state and leave the recorder empty.
// Screens open inside the call that shows them, while answers to listeners wait for a later step,
// so a step must come between a call and the check of its answer. Calls made through the fixture's
// wrapper are also watched for answers that come too early.
constexpr float kFrame = 1.0f / 60.0f;

// Records every answer as one line; an answer that arrives while the test is
// inside a service call is recorded as a re-entry.
class Recorder : public AdInitializationListener, public AdLoadListener, public AdShowListener {
  public:
    std::vector<std::string> events;
    // Raised by Call around a service call, and by the nested-call test around calls made from
    // inside an answer.
    bool insideCall = false;
    int reentries = 0;
    // Runs after the line is stored and the re-entry check is done, so a test can make further
    // service calls from inside an answer.
    std::function<void(const std::string&)> onEvent;

    void OnInitializationComplete() override { Add("init"); }
    void OnInitializationFailed(AdInitializationError e, const std::string&) override {
        Add(std::string("init failed ") + AdErrorName(e));
    }
    void OnAdLoaded(const std::string& p) override { Add("loaded " + p); }
    void OnAdFailedToLoad(const std::string& p, AdLoadError e, const std::string&) override {
        Add("load failed " + p + " " + AdErrorName(e));
    }
    void OnShowFailure(const std::string& p, AdShowError e, const std::string&) override {
        Add("show failed " + p + " " + AdErrorName(e));
    }
    void OnShowStart(const std::string& p) override { Add("start " + p); }
    void OnShowClick(const std::string& p) override { Add("click " + p); }
    void OnShowComplete(const std::string& p, AdShowCompletion s) override {
        // Any state other than Completed is written as "skipped".
        Add(std::string(s == AdShowCompletion::Completed ? "completed " : "skipped ") + p);
    }

  private:
    void Add(const std::string& e) {
        if (insideCall) ++reentries;
        events.push_back(e);
        if (onEvent) onEvent(e);
    }
};

// Shared setup for the ad tests. Settle and LoadNow check that the recorder holds exactly their
// own answer and then clear it, so a test must call them with no older lines left over.
class AdServiceTest : public ::testing::Test {
  protected:
    AdServiceTest() {
        Log::SetEcho(false);
        // The layout tests count on this size: 1920 wide puts the banner's centre at 960 and the
        // close button's at 1832.
        ui.SetWindowSize({1920.0f, 1080.0f});
    }
    // Checking here covers the whole life of a test, so no test has to ask for it. Service calls
    // made without Call are not watched.
    ~AdServiceTest() override { EXPECT_EQ(rec.reentries, 0) << "a callback ran inside a call"; }

    // Runs a service call the way a caller would, watching for re-entry.
    void Call(const std::function<void()>& call) {
        // The flag covers only the call itself, so answers given during a later world.Frame do not
        // count as re-entries.
        rec.insideCall = true;
        call();
        rec.insideCall = false;
    }
    void Run(float seconds) {
        // Rounds to the nearest whole frame, so a division that lands just under a whole number
        // loses no frame: 0.2 s is 12 frames. Less than half a frame runs nothing.
        const int frames = static_cast<int>(std::lround(seconds / kFrame));
        for (int i = 0; i < frames; ++i) world.Frame(kFrame);
    }
    // Applies the settings, initializes in test mode and steps until the answer is in. A failed
    // ASSERT leaves only this helper, not the test that called it.
    void Settle(AdServiceSettings s = {}) {
        ASSERT_TRUE(ads.SetSettings(s));
        Call([&] { ads.Initialize("game-1", true, &rec); });
        // The two extra frames cover the rounding in Run and the step on which the answer is
        // given.
        Run(s.initializationDelay + 2 * kFrame);
        ASSERT_EQ(rec.events, std::vector<std::string>{"init"});
        rec.events.clear();
    }
    // Loads with the delay now in force. The fill rate must be 1, otherwise the expected "loaded"
    // line is not certain.
    void LoadNow(const std::string& placement) {
        Call([&] { ads.Load(placement, &rec); });
        Run(ads.Settings().loadDelay + 2 * kFrame);
        ASSERT_EQ(rec.events, std::vector<std::string>{"loaded " + placement});
        rec.events.clear();
    }
    // Only asks; the listener's answer is recorded once the caller runs at least one more frame.
    void Show(const std::string& placement) {
        Call([&] { ads.Show(placement, &rec); });
    }
    // Gives an empty string when nothing has been recorded, so a missing answer fails the
    // comparison instead of reading past the list.
    std::string Last() const { return rec.events.empty() ? "" : rec.events.back(); }

    // Must stay declared before ui and ads, whose initializers use it; members are set up in the
    // order they are declared.
    World world;
    UiSystem& ui = world.AddSystem<UiSystem>();
    AdService& ads = AdService::Of(world);
    Recorder rec;
};

// Compares addresses: a second lookup must return the same object, because the service's state is
// shared through it.
TEST_F(AdServiceTest, OfFindsTheOneService) {
    EXPECT_EQ(&AdService::Of(world), &ads);
}

TEST_F(AdServiceTest, LoadAnswersOnALaterStepAfterTheDelay) {
    struct Case {
        const char* placement;
        float fillRate, loadDelay;
        std::string expected;
    };
    // Fill rates of exactly 1 and 0 take chance out of the table. The empty placement is refused
    // within the 0.2 s run although its delay is 0.5 s, so a bad argument does not wait out the
    // load delay.
    const Case cases[] = {
        {"A", 1.0f, 0.5f, "loaded A"},
        {"B", 1.0f, 0.0f, "loaded B"},
        {"C", 0.0f, 0.5f, "load failed C NO_FILL"},
        {"D", 0.0f, 2.0f, "load failed D NO_FILL"},
        {"", 1.0f, 0.5f, "load failed  INVALID_ARGUMENT"},
    };
    AdServiceSettings s;
    Settle(s);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.expected + " after " + std::to_string(c.loadDelay));
        s.fillRate = c.fillRate;
        s.loadDelay = c.loadDelay;
        // Settings may change after initialization; the next load uses the new values.
        ASSERT_TRUE(ads.SetSettings(s));
        rec.events.clear();
        Call([&] { ads.Load(c.placement, &rec); });
        // Holds for a zero delay too: even then the answer may not come inside Load.
        EXPECT_TRUE(rec.events.empty());
        // Brackets the delay. For 0.5 s, 0.4 s must pass in silence and the next 0.2 s must bring
        // the answer. A zero delay and the empty placement have no silent stretch to check.
        if (c.loadDelay > 0.1f && *c.placement != '\0') {
            Run(c.loadDelay - 0.1f);
            EXPECT_TRUE(rec.events.empty()) << "answered before the delay";
        }
        Run(0.2f);
        EXPECT_EQ(rec.events, std::vector<std::string>{c.expected});
        // rfind with position 0 is a starts-with test: "loaded A" matches, while "load failed C
        // NO_FILL" does not, so the placement must then read as not loaded.
        EXPECT_EQ(ads.IsLoaded(c.placement), c.expected.rfind("loaded", 0) == 0);
    }
}

TEST_F(AdServiceTest, PartialFillRateFillsSomeAndFailsSome) {
    AdServiceSettings s;
    s.fillRate = 0.5f;
    s.loadDelay = 0.0f;
    Settle(s);
    int filled = 0;
    // A new placement name each time keeps an earlier fill from being counted again. The checks
    // below ask only for a mix, so they do not depend on which loads happen to fill.
    for (int i = 0; i < 40; ++i) {
        Call([&] { ads.Load("p" + std::to_string(i), &rec); });
        Run(kFrame);
        filled += ads.IsLoaded("p" + std::to_string(i)) ? 1 : 0;
    }
    EXPECT_GT(filled, 0);
    EXPECT_LT(filled, 40);
}

TEST_F(AdServiceTest, InitializationAnswersLaterAndRefusesAnEmptyIdentifier) {
    Call([&] { ads.Initialize("", false, &rec); });
    EXPECT_TRUE(rec.events.empty());
    Run(0.2f);
    EXPECT_EQ(rec.events, std::vector<std::string>{"init failed INVALID_ARGUMENT"});
    EXPECT_FALSE(ads.IsInitialized());
    // The refused initialization leaves the service uninitialized, so a load with a valid
    // placement must fail for that reason.
    Call([&] { ads.Load("Interstitial_Android", &rec); });
    Run(kFrame);
    EXPECT_EQ(Last(), "load failed Interstitial_Android NOT_INITIALIZED");
}

TEST_F(AdServiceTest, ShowFailuresReachTheShowListener) {
    struct Case {
        const char* name;
        std::function<void()> arrange;
        std::string expected;
        bool keepsFill;  // only a show refused before it starts keeps the fill
    };
    const Case cases[] = {
        {"unloaded placement", [] {}, "show failed Interstitial_Android NOT_READY", false},
        {"failure setting",
         [&] {
             // Starts from the current settings and changes only the failure rate, so the load
             // that follows still fills.
             AdServiceSettings s = ads.Settings();
             s.showFailureRate = 1.0f;
             ASSERT_TRUE(ads.SetSettings(s));
             LoadNow("Interstitial_Android");
         },
         "show failed Interstitial_Android VIDEO_PLAYER_ERROR", false},
        {"another ad showing",
         [&] {
             LoadNow("Interstitial_Android");
             LoadNow("Other");
             // Shown without a listener, so the other ad's own start adds no line to the exact
             // list checked later.
             Call([&] { ads.Show("Other"); });
         },
         "show failed Interstitial_Android ALREADY_SHOWING", true},
    };
    Settle();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Undoes the previous case; a failure rate left at 1 would make later shows fail for the
        // wrong reason.
        ASSERT_TRUE(ads.SetSettings(AdServiceSettings{}));
        rec.events.clear();
        c.arrange();
        rec.events.clear();
        Show("Interstitial_Android");
        EXPECT_TRUE(rec.events.empty());
        Run(kFrame);
        EXPECT_EQ(rec.events, std::vector<std::string>{c.expected});
        EXPECT_EQ(ads.IsLoaded("Interstitial_Android"), c.keepsFill);
        // Long enough for the close button of a showing ad to appear. Where the show failed with
        // nothing else open there is no button, hence the test for null.
        Run(4.0f);
        if (Button* b = ads.CloseButton()) b->onClick.Invoke();
        Run(kFrame);
        EXPECT_FALSE(ads.IsShowing());
        Call([&] { ads.Show("Interstitial_Android"); });  // uses up a kept fill
        Run(4.0f);
        if (Button* b = ads.CloseButton()) b->onClick.Invoke();
        Run(kFrame);
    }
}

// The placement is not loaded either, so this also fixes the order of the checks: a missing
// initialization is reported ahead of NOT_READY.
TEST_F(AdServiceTest, ShowBeforeInitializationFails) {
    Show("Interstitial_Android");
    Run(kFrame);
    EXPECT_EQ(Last(), "show failed Interstitial_Android NOT_INITIALIZED");
}

TEST_F(AdServiceTest, InterstitialCloseButtonWaitsForItsDelayAndClosingCompletes) {
    AdServiceSettings s;
    s.interstitialCloseDelay = 2.0f;
    Settle(s);
    LoadNow("Interstitial_Android");
    Show("Interstitial_Android");
    EXPECT_TRUE(ads.IsShowing());
    Run(kFrame);
    EXPECT_EQ(rec.events, std::vector<std::string>{"start Interstitial_Android"});
    // With the frame above, about 1.82 s have passed, still short of the 2 s delay. The next 0.3 s
    // brings it to about 2.12 s, when the button must be there.
    Run(1.8f);
    EXPECT_EQ(ads.CloseButton(), nullptr);
    Run(0.3f);
    ASSERT_NE(ads.CloseButton(), nullptr);
    // Both presses fall between two steps. Their answers must wait for the next step and keep the
    // order of the presses, click before completed.
    ads.AdButton()->onClick.Invoke();
    ads.CloseButton()->onClick.Invoke();
    EXPECT_EQ(Last(), "start Interstitial_Android") << "answered inside the press";
    Run(kFrame);
    EXPECT_EQ(rec.events,
              (std::vector<std::string>{"start Interstitial_Android", "click Interstitial_Android",
                                        "completed Interstitial_Android"}));
    Run(kFrame);
    EXPECT_FALSE(ads.IsShowing());
    EXPECT_TRUE(ads.ShownText().empty());
}

TEST_F(AdServiceTest, RewardedSkipRuleAndCompletion) {
    struct Case {
        const char* name;
        float tryAt;  // seconds into the video a skip is tried; < 0 never
        std::string expected;
    };
    // The skip time is 5 s of a 10 s video. A try at 2 s finds no button, so the video plays on
    // and counts as completed; a try at 6 s finds it and counts as skipped.
    const Case cases[] = {
        {"skip before its time is impossible, then watched", 2.0f, "completed Rewarded_Android"},
        {"skip after its time", 6.0f, "skipped Rewarded_Android"},
        {"watched to the end", -1.0f, "completed Rewarded_Android"},
    };
    AdServiceSettings s;
    s.rewardedLength = 10.0f;
    s.rewardedSkipAfter = 5.0f;
    Settle(s);
    world.SetTimeScale(0.0f);  // a paused game still plays its ad
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LoadNow("Rewarded_Android");
        Show("Rewarded_Android");
        // Read before any frame has run, so the text must already show the full length when the
        // screen opens.
        EXPECT_NE(ads.ShownText().find("10 s"), std::string::npos) << ads.ShownText();
        float played = 0.0f;
        if (c.tryAt >= 0.0f) {
            Run(c.tryAt);
            played = c.tryAt;
            const bool may = c.tryAt >= s.rewardedSkipAfter;
            ASSERT_EQ(ads.SkipButton() != nullptr, may);
            EXPECT_NEAR(ads.SecondsLeft(), s.rewardedLength - c.tryAt, 0.05f);
            if (may) ads.SkipButton()->onClick.Invoke();
        }
        // Stops 0.2 s before the end; for the try at 2 s that is 7.8 s more, 9.8 s in all. The 0.4
        // s run below then crosses the end.
        Run(s.rewardedLength - played - 0.2f);
        // Leaves out the case that skipped, whose screen is already gone. The -1 of the watched
        // case also passes this test.
        if (c.tryAt < s.rewardedSkipAfter) {
            EXPECT_TRUE(ads.IsShowing()) << "ended early";
        }
        Run(0.4f);
        EXPECT_FALSE(ads.IsShowing());
        EXPECT_EQ(Last(), c.expected);
        // Guards against a second answer, for example when the full length goes by after a skip
        // has already ended the ad.
        EXPECT_EQ(std::count(rec.events.begin(), rec.events.end(), c.expected), 1);
        rec.events.clear();
    }
}

// A full-window ad holds the game still under it and gives back the scale
// the game had, or set while it showed (a scene starting under the ad); a
// paused game stays paused after it.
TEST_F(AdServiceTest, GameTimeStandsStillWhileAnAdShows) {
    struct Case {
        const char* name;
        float before;     // the game's scale when the ad opens
        float setDuring;  // < 0: nothing sets one during the ad
        float after;
    };
    const Case cases[] = {
        {"running game", 1.0f, -1.0f, 1.0f},
        {"slowed game", 0.5f, -1.0f, 0.5f},
        {"paused game stays paused", 0.0f, -1.0f, 0.0f},
        {"a scale set under the ad is the one given back", 1.0f, 0.75f, 0.75f},
    };
    AdServiceSettings s;
    s.interstitialCloseDelay = 0.5f;
    Settle(s);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        world.SetTimeScale(c.before);
        LoadNow("Interstitial_Android");
        // Taken before the show, so game time that leaked in at the opening would be counted too.
        const double gameTime = world.GetTime().gameTime;
        Show("Interstitial_Android");
        if (c.setDuring >= 0.0f) {
            // Lets the ad run a few frames first, so the new scale arrives while the service is
            // already holding time still.
            Run(0.1f);
            world.SetTimeScale(c.setDuring);
        }
        Run(1.0f);
        // A scale set after the service's step runs at most the next frame.
        EXPECT_LE(world.GetTime().gameTime - gameTime, kFrame + 1e-6)
            << "game time ran under the ad";
        ASSERT_NE(ads.CloseButton(), nullptr);
        ads.CloseButton()->onClick.Invoke();
        // Checked with no step after the press: the scale returns at once, unlike the completed
        // answer, which waits for the next step.
        EXPECT_EQ(world.GetTime().timeScale, c.after);
        // Lets the late answers arrive before the list is cleared; otherwise they would spoil the
        // exact check in the next case's LoadNow.
        Run(2 * kFrame);
        rec.events.clear();
    }
}

TEST_F(AdServiceTest, RewardedWithoutSkipWhenSkipTimeReachesLength) {
    AdServiceSettings s;
    s.rewardedLength = 3.0f;
    s.rewardedSkipAfter = 3.0f;
    Settle(s);
    LoadNow("rewardedVideo");
    Show("rewardedVideo");
    // 170 frames are about 2.83 s, just inside the 3 s video, so the button is missing because it
    // is never offered and not because the ad has ended.
    for (int i = 0; i < 170; ++i) {
        world.Frame(kFrame);
        ASSERT_EQ(ads.SkipButton(), nullptr);
    }
}

// A player's tap, through the interface layer: while the close button is
// hidden a tap on its corner closes nothing; once shown, the tap closes.
TEST_F(AdServiceTest, TappingTheCloseButtonInTheWindowCloses) {
    InputState input;
    input.windowSize = {1920.0f, 1080.0f};
    ui.SetInput(&input);
    AdServiceSettings s;
    s.interstitialCloseDelay = 1.0f;
    Settle(s);
    LoadNow("Interstitial_Android");
    Show("Interstitial_Android");
    Run(0.1f);
    GameObject* closeObject = world.FindObject("Close");
    ASSERT_EQ(closeObject, nullptr) << "hidden objects are not found";
    // Press and release go in separate frames, as a real tap would arrive. BeginFrame comes after
    // the step, so the event is still present while the frame runs.
    auto tap = [&](Vec2 at) {
        input.Push({1, PointerPhase::Down, at, Vec2(0.0f)});
        world.Frame(kFrame);
        input.BeginFrame();
        input.Push({1, PointerPhase::Up, at, Vec2(0.0f)});
        world.Frame(kFrame);
        input.BeginFrame();
    };
    // The point (1832, 88). The checks further down compare it with the button's real centre,
    // which proves that the first tap landed where the button later appears.
    const Vec2 corner{1920.0f - 88.0f, 88.0f};
    tap(corner);
    EXPECT_TRUE(ads.IsShowing());
    Run(1.0f);
    ASSERT_NE(ads.CloseButton(), nullptr);
    const Vec2 centre =
        ads.CloseButton()->GetObject().GetComponent<RectTransform>()->WindowRect().Center();
    EXPECT_NEAR(centre.x, corner.x, 1.0f);
    EXPECT_NEAR(centre.y, corner.y, 1.0f);
    tap(centre);
    // The frames inside tap only deliver the press; this one lets its answer through.
    Run(kFrame);
    EXPECT_FALSE(ads.IsShowing());
    EXPECT_EQ(Last(), "completed Interstitial_Android");
    // The interface layer was given the address of a local object, so it is taken back before that
    // object goes away.
    ui.SetInput(nullptr);
}

// Collects banner answers, which come through callbacks and not through the listener types. The
// callbacks keep a plain pointer to this object, so it must stay in place until the pending load
// has answered.
struct BannerLog {
    std::vector<std::string> events;
    BannerLoadOptions Options() {
        BannerLoadOptions o;
        o.loadCallback = [this] { events.push_back("banner loaded"); };
        o.errorCallback = [this](const std::string& m) { events.push_back("banner error " + m); };
        o.owner = this;
        return o;
    }
};

TEST_F(AdServiceTest, BannerLoadShowHide) {
    Settle();
    BannerLog log;
    ads.SetBannerPosition(BannerPosition::BottomCenter);
    ads.LoadBanner("Banner_Android", log.Options());
    EXPECT_TRUE(log.events.empty());
    Run(0.6f);
    EXPECT_EQ(log.events, std::vector<std::string>{"banner loaded"});
    // Only the loaded placement can be shown; asking for another one changes nothing. Showing and
    // hiding take effect at once, without a step.
    ads.ShowBanner("Other");
    EXPECT_FALSE(ads.IsBannerVisible());
    ads.ShowBanner("Banner_Android");
    EXPECT_TRUE(ads.IsBannerVisible());
    Run(kFrame);
    EXPECT_NE(ads.ShownText().find("Banner_Android"), std::string::npos);
    ads.HideBanner();
    EXPECT_FALSE(ads.IsBannerVisible());
    ads.ShowBanner("Banner_Android");
    EXPECT_TRUE(ads.IsBannerVisible()) << "a hide without destroy keeps the banner";
    // Passing true drops the banner itself, so the next show has nothing to display.
    ads.HideBanner(true);
    ads.ShowBanner("Banner_Android");
    EXPECT_FALSE(ads.IsBannerVisible());
}

TEST_F(AdServiceTest, BannerStripSitsAtTheBottomCentre) {
    Settle();
    BannerLog log;
    ads.LoadBanner("Banner_Android", log.Options());
    Run(0.6f);
    ads.ShowBanner("Banner_Android");
    Run(kFrame);
    GameObject* strip = world.FindObject("Banner");
    ASSERT_NE(strip, nullptr);
    const UiRect r = strip->GetComponent<RectTransform>()->WindowRect();
    EXPECT_NEAR(r.Center().x, 960.0f, 1.0f);
    // Accepts either vertical edge, whichever way y runs: a strip from 990 to 1080 gives min(990,
    // 0) = 0, and one from 0 to 90 gives min(0, 990) = 0.
    EXPECT_NEAR(std::min(r.min.y, 1080.0f - r.max.y), 0.0f, 1.0f) << "not on an edge";
}

TEST_F(AdServiceTest, BannerErrors) {
    BannerLog log;
    // Comes before Settle on purpose, to reach the uninitialized error. It goes to the log and not
    // to the recorder, so Settle's exact check still holds.
    ads.LoadBanner("Banner_Android", log.Options());
    Run(kFrame);
    EXPECT_EQ(log.events, std::vector<std::string>{"banner error not initialized"});
    AdServiceSettings s;
    s.fillRate = 0.0f;
    Settle(s);
    log.events.clear();
    ads.LoadBanner("Banner_Android", log.Options());
    Run(0.6f);
    EXPECT_EQ(log.events, std::vector<std::string>{"banner error no fill"});
    ads.ShowBanner("Banner_Android");
    EXPECT_FALSE(ads.IsBannerVisible());
}

TEST_F(AdServiceTest, TestModeLabelsEveryAd) {
    struct Case {
        bool testMode;
        const char* label;
    };
    for (const Case c : {Case{true, "Test ad"}, Case{false, "Ad"}}) {
        SCOPED_TRACE(c.label);
        // The mode is given at initialization, so each case gets its own world and service.
        World w;
        AdService& service = AdService::Of(w);
        service.Initialize("game-1", c.testMode, nullptr);
        // One long frame replaces many short ones: delays count elapsed seconds, not frames.
        w.Frame(0.2f);
        EXPECT_EQ(service.Label(), c.label);
        for (const char* placement : {"Interstitial_Android", "Rewarded_Android"}) {
            service.Load(placement, nullptr);
            w.Frame(0.6f);
            service.Show(placement);
            w.Frame(kFrame);
            // The label must be the whole first line of a full-window ad; the newline in the
            // search text rules out a longer word. A banner puts label and placement on one line
            // instead.
            EXPECT_EQ(service.ShownText().rfind(std::string(c.label) + "\n", 0), 0u)
                << service.ShownText();
            w.Frame(20.0f);
            if (Button* b = service.CloseButton()) b->onClick.Invoke();
            w.Frame(kFrame);
        }
        BannerLog log;
        service.LoadBanner("Banner_Android", log.Options());
        w.Frame(0.6f);
        service.ShowBanner("Banner_Android");
        EXPECT_EQ(service.ShownText(), std::string(c.label) + " - Banner_Android");
    }
}

// A caller that loads again and shows from inside its answers, as an ad
// adapter does: each nested call must answer on a later step.
TEST_F(AdServiceTest, CallsMadeInsideCallbacksAnswerLater) {
    AdServiceSettings s;
    // With both delays at zero, nothing but the later-step rule keeps the answers apart.
    s.loadDelay = 0.0f;
    s.interstitialCloseDelay = 0.0f;
    Settle(s);
    int depth = 0;
    // Counts how deep the answers nest; a depth of 2 would mean that a service call answered from
    // inside another answer. Raising insideCall here makes the fixture's re-entry count cover
    // these nested calls as well.
    rec.onEvent = [&](const std::string& e) {
        ++depth;
        EXPECT_EQ(depth, 1) << "nested callback: " << e;
        rec.insideCall = true;
        if (e == "loaded Interstitial_Android") ads.Show("Interstitial_Android", &rec);
        if (e == "completed Interstitial_Android") ads.Load("Interstitial_Android", &rec);
        rec.insideCall = false;
        --depth;
    };
    Call([&] { ads.Load("Interstitial_Android", &rec); });
    for (int round = 0; round < 3; ++round) {
        // Allows three frames for the load answer, the start and the close button. The frame after
        // the press brings the completed answer, whose hook loads again and so begins the next
        // round.
        for (int i = 0; i < 3 && ads.CloseButton() == nullptr; ++i) world.Frame(kFrame);
        ASSERT_NE(ads.CloseButton(), nullptr) << "round " << round;
        ads.CloseButton()->onClick.Invoke();
        world.Frame(kFrame);
    }
    const std::vector<std::string> round = {"loaded Interstitial_Android",
                                            "start Interstitial_Android",
                                            "completed Interstitial_Android"};
    // Three rounds of three lines make nine. More may follow, because the last completion starts
    // another load.
    ASSERT_GE(rec.events.size(), 9u);
    for (size_t i = 0; i < 9; ++i) EXPECT_EQ(rec.events[i], round[i % 3]) << i;
}

TEST_F(AdServiceTest, ForgottenListenersHearNothing) {
    Settle();
    Call([&] { ads.Load("Interstitial_Android", &rec); });
    // Called while the load is still pending. It cuts off the answers but does not cancel the
    // load.
    ads.Forget(&rec);
    Run(1.0f);
    EXPECT_TRUE(rec.events.empty());
    EXPECT_TRUE(ads.IsLoaded("Interstitial_Android")) << "the fill itself still lands";
}

TEST_F(AdServiceTest, SettingsOutsideTheirLimitsAreRefused) {
    struct Case {
        const char* field;
        std::function<void(AdServiceSettings&)> spoil;
    };
    // Each entry spoils one field of otherwise default settings. NAN needs its own entry because
    // it compares false with both limits and would slip past a plain "below or above" test.
    const Case cases[] = {
        {"fillRate", [](AdServiceSettings& s) { s.fillRate = 1.5f; }},
        {"fillRate", [](AdServiceSettings& s) { s.fillRate = NAN; }},
        {"loadDelay", [](AdServiceSettings& s) { s.loadDelay = -1.0f; }},
        {"showFailureRate", [](AdServiceSettings& s) { s.showFailureRate = -0.1f; }},
        {"interstitialCloseDelay",
         [](AdServiceSettings& s) { s.interstitialCloseDelay = INFINITY; }},
        {"rewardedLength", [](AdServiceSettings& s) { s.rewardedLength = 0.0f; }},
        {"rewardedSkipAfter", [](AdServiceSettings& s) { s.rewardedSkipAfter = 1e9f; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.field);
        AdServiceSettings s;
        c.spoil(s);
        EXPECT_NE(s.Check().find(c.field), std::string::npos);
        EXPECT_FALSE(ads.SetSettings(s));
        // A refused set must leave the old values in force; the 1.5 and NAN entries would show up
        // here if they had been stored.
        EXPECT_EQ(ads.Settings().fillRate, 1.0f);
    }
    EXPECT_TRUE(AdServiceSettings{}.Check().empty());
}

TEST_F(AdServiceTest, ShowObserverHearsEveryScreenThatOpensAndNoFailedShow) {
    Settle();
    std::vector<std::string> opened;
    ads.SetShowObserver([&opened](const std::string& p) { opened.push_back(p); });
    Show("Interstitial_Android");  // not loaded: fails, opens nothing
    Run(kFrame);
    EXPECT_EQ(Last(), "show failed Interstitial_Android NOT_READY");
    rec.events.clear();
    LoadNow("Interstitial_Android");
    // Both placements are loaded before the first show, and the refused show further down keeps
    // its fill, so the rewarded ad can open later without a new load.
    LoadNow("Rewarded_Android");
    Show("Interstitial_Android");
    EXPECT_EQ(opened, std::vector<std::string>{"Interstitial_Android"}) << "told inside the show";
    Show("Rewarded_Android");  // another ad is showing: fails
    Run(4.0f);
    ASSERT_NE(ads.CloseButton(), nullptr);
    ads.CloseButton()->onClick.Invoke();
    Run(kFrame);
    Show("Rewarded_Android");
    EXPECT_EQ(opened, (std::vector<std::string>{"Interstitial_Android", "Rewarded_Android"}));
    ads.SetShowObserver(nullptr);
    // Gives the rewarded video time to run out; an ad still open would make the next show fail.
    Run(20.0f);
    rec.events.clear();
    LoadNow("Interstitial_Android");
    Show("Interstitial_Android");
    EXPECT_EQ(opened.size(), 2u) << "an empty observer hears nothing";
    Run(kFrame);
}

}  // namespace
}  // namespace fc::test
