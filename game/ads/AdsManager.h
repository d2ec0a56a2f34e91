#pragma once
// The game's one advertising scheduler. It lives on an object that survives
// scene loads, starts the ad network adapters on its object, asks them for
// banner, rectangle, interstitial and rewarded ads in order of network
// preference, queues the adapters that hold a ready interstitial or rewarded
// ad, and shows one when a screen asks.
//
// Gates, read at each operation: showAds (stored under "showAdspf", default
// on), canAdsShowOnRemote, IsAdsDate (the configured day has come, against
// the local date taken on start), and for interstitials a minimum of 15 s of
// game time between two shows.
//
// Start-up: creation (Instance set; a later copy removes its own object) ->
// start (dates fixed) -> 0.5 s real time -> adapters initialized -> 1 s real
// time -> first requests. Afterwards requests go out only on an empty queue
// at show time and on the adapters' finish reports.
//
// Fields set in the scene: days, month, years, and (for tests or another
// platform) the adapter lists, localClock and platformCode.

#include <functional>
#include <optional>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/InstanceCache.h"
#include "game/ads/AdsAction.h"
#include "game/ads/AdsImplement.h"
#include "game/ads/LocalDateTime.h"

namespace fc {

class AdsManager : public Component {
  public:
    using AdapterList = std::vector<Handle<AdsImplement>>;

    // Seconds of game time that must pass between two interstitial shows.
    static constexpr double kInterstitialInterval = 15.0;
    // Engine platform codes of the desktop development runs, where a rewarded
    // video pays at once without an ad.
    static constexpr int kDevelopmentPlatformA = 0;
    static constexpr int kDevelopmentPlatformB = 7;

    // The manager made first (set on creation); null before one exists.
    static AdsManager* Instance() { return instance.Get(); }

    // The first day on which ads are allowed (must form a calendar date).
    int32_t days = 1;
    int32_t month = 1;
    int32_t years = 2020;

    // Adapters most preferred first. Absent lists are filled at network start:
    // interstitial and rewarded with the adapter on this object, banner empty.
    std::optional<AdapterList> interstitialImplements;
    int32_t interstitialIndex = 0;
    AdapterList interstitialQueue;  // ready interstitials, in showing order
    std::optional<AdapterList> rewardedImplements;
    int32_t rewardedIndex = 0;
    AdapterList rewardedQueue;
    std::optional<AdapterList> bannerImplements;
    int32_t bannerIndex = 0;
    Handle<AdsImplement> bannerReadyImplement;  // set by the adapter whose banner is ready
    Handle<AdsImplement> rectangleImplement;

    AdsAction onRewardedCompleted;
    AdsAction onRewardedNotAvailable;

    bool canAdsShowOnRemote = true;
    LocalDateTime currentDateTime;  // taken once on start
    LocalDateTime menualDate;       // years-month-days at 00:00, built on start
    // Game time [s] of the last interstitial show; -1 before the first.
    double timeInterstitialShown = -1.0;

    // The local date and time; read once on start. With none set, the date
    // gate stays closed (ads held back) and one line says so.
    std::function<LocalDateTime()> localClock;
    // The engine's platform code, handed in by whoever builds the manager;
    // unset counts as a platform that is not a development run.
    std::optional<int> platformCode;

    // --- gates ---
    bool showAds() const;
    void SetShowAds(bool on);  // stores 1 or 0
    bool IsAdsDate() const { return dateValid_ && menualDate <= currentDateTime; }

    // --- what the screens use ---
    void ShowInterstitial();
    void ShowRewarded(AdsAction rewardedCompleted, AdsAction rewardedNotAvailable);
    bool IsRewardedAvailable() const { return !rewardedQueue.empty(); }
    void ShowBanner();
    void HideBanner();
    void DestroyBanner();
    void ShowRectangle();
    void HideRectangle();
    void DestroyRectangle();
    void OnRemoveAdsPurchased();

    // --- what the adapters report ---
    void BannerLoaded(AdsImplement* adapter) { bannerReadyImplement = adapter; }
    void BannerLoadFailed(AdsImplement* adapter);
    void InterstitialLoadFailed(AdsImplement* adapter);
    void RewardedFailed(AdsImplement* adapter);
    void InterstitialLoaded(AdsImplement* adapter);
    void RewardedLoaded(AdsImplement* adapter);
    void InterstitialCompleted() { RequestInterstitial(); }
    void RewardedCompleted(AdsImplement* adapter);
    void RewardedClosed(AdsImplement* adapter);
    void RequestBanner();
    void RequestInterstitial();
    void RequestRewarded();

  protected:
    void OnCreate() override;
    void OnStart() override;

  private:
    // The per-kind queries and request of the adapter contract.
    struct Kind {
        bool (AdsImplement::*requested)();
        bool (AdsImplement::*loaded)();
        void (AdsImplement::*request)();
    };
    static const Kind kBanner;
    static const Kind kInterstitial;
    static const Kind kRewarded;

    bool AllGatesOpen() const { return showAds() && canAdsShowOnRemote && IsAdsDate(); }
    static bool IsIdle(AdsImplement* adapter, const Kind& kind);
    static void RequestKind(const std::optional<AdapterList>& list, int32_t& index,
                            const Kind& kind);
    static void WalkOnAfterFailure(const std::optional<AdapterList>& list, int32_t& index,
                                   const Kind& kind);
    static void QueueReady(const std::optional<AdapterList>& list, int32_t index,
                           AdapterList& queue, AdsImplement* adapter);
    void TakeDates();
    Routine Initialization();
    void NetworkStart();
    Routine StartUpRequests();
    void ShowInterstitialWorker();
    bool InterstitialIntervalHolds() const;

    bool dateValid_ = false;
    static inline InstanceCache<AdsManager> instance;
};

}  // namespace fc
