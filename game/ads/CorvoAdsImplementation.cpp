/*
 * Turns the manager's requests into calls on the world's AdService and turns the service's
 * callbacks back into reports to the manager. Each ad kind has a requested and a loaded flag; the
 * request methods for rewarded videos and interstitials return early while their requested flag is
 * set, so each outcome has to clear it before a new load can start. Rewarded videos wait for the
 * service's load callback before they are reported ready, while interstitials are reported in the
 * same call that starts their load. InitializeAdNetwork should run before any request, because it
 * sets the placement names that both the requests and the callbacks use.
 */
#include "game/ads/CorvoAdsImplementation.h"

#include "engine/ads/AdService.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "game/ads/AdsManager.h"

namespace fc {

AdService& CorvoAdsImplementation::Service() const {
    return AdService::Of(GetWorld());
}

// Looks on this adapter's own object and gives null when no manager sits there, so callers test
// the result before reporting.
AdsManager* CorvoAdsImplementation::Manager() const {
    return GetObject().GetComponent<AdsManager>();
}

// The service keeps listener pointers; silence them before this adapter goes.
void CorvoAdsImplementation::OnDestroy() {
    Service().Forget(this);
}

void CorvoAdsImplementation::InitializeAdNetwork() {
    Service().Initialize(ANDROIDID, TEST_MODE, this);
    // Callbacks are matched against these same fields. A load begun earlier under the default
    // "rewardedVideo" would come back under that name and no longer match "Rewarded_Android" in
    // OnAdLoaded.
    rewardedVideoPlacementString = rewardedPlacementString_Android;
    interstitialPlacementString = interstitialPlacementString_Android;
    bannerPlacementString = bannerPlacementString_Android;
}

void CorvoAdsImplementation::OnInitializationComplete() {
    Log::Line("Corvo Ads initialization complete.");
}

void CorvoAdsImplementation::OnInitializationFailed(AdInitializationError error,
                                                    const std::string& message) {
    Log::Line(std::string("Corvo Ads Initialization Failed: ") + AdErrorName(error) + " - " +
              message);
}

void CorvoAdsImplementation::RequestBanner() {
    AdsManager* manager = AdsManager::Instance();
    // Only the showAds gate is read here. A refused request returns before any flag changes.
    if (manager == nullptr || !manager->showAds()) return;
    Service().SetBannerPosition(_bannerPosition);
    LoadBanner();
    bannerRequested = true;
    bannerLoaded = false;
    Log::Line("LOG Corvo - Banner Requested");
}

void CorvoAdsImplementation::LoadBanner() {
    BannerLoadOptions options;
    options.loadCallback = [this] { OnBannerLoaded(); };
    options.errorCallback = [this](const std::string& message) { OnBannerError(message); };
    // The cast gives the address of the whole object. With several base classes, a pointer to one
    // of the listener bases may hold a different address.
    options.owner = dynamic_cast<const void*>(this);
    Service().LoadBanner(bannerPlacementString, std::move(options));
    Log::Line("LOG - Corvo - Banner Loaded");
    bannerRequested = false;
    bannerLoaded = true;
    if (AdsManager* manager = Manager()) manager->bannerReadyImplement = this;
}

void CorvoAdsImplementation::OnBannerLoaded() {
    Log::Line("Banner loaded");
    Banner_OnAdLoaded();
}

void CorvoAdsImplementation::Banner_OnAdLoaded() {
    Log::Line("Corvo banner ad loaded");
    bannerRequested = false;
    bannerLoaded = true;
    if (AdsManager* manager = Manager()) manager->bannerReadyImplement = this;
}

void CorvoAdsImplementation::OnBannerError(const std::string& message) {
    Banner_OnAdFailedToLoad();
    Log::Line("Banner Error: " + message);
}

// Both flags are cleared before the manager is told, so a query it makes while handling the
// failure no longer sees this banner as requested or loaded.
void CorvoAdsImplementation::Banner_OnAdFailedToLoad() {
    Log::Line("LOG - Corvo - Banner Failed Loading");
    bannerRequested = false;
    bannerLoaded = false;
    if (AdsManager* manager = Manager()) manager->BannerLoadFailed(this);
}

void CorvoAdsImplementation::ShowBanner() {
    Service().ShowBanner(bannerPlacementString);
}
void CorvoAdsImplementation::HideBanner() {
    Service().HideBanner(false);
}
void CorvoAdsImplementation::DestroyBanner() {
    Service().HideBanner(false);
}

// The adapter queues itself at once, before the service has answered the load.
void CorvoAdsImplementation::RequestInterstitial() {
    if (interstitialRequested) return;
    Log::Line("LOG - Corvo - Interstitial Requested");
    // This one call starts the load and queues the adapter. The flags it sets are then overwritten
    // below, so the pair ends as requested true, loaded false.
    OnCorvoAdsReady(interstitialPlacementString);
    interstitialRequested = true;
    interstitialLoaded = false;
}

// Reached from OnAdLoaded for rewarded videos and straight from RequestInterstitial for
// interstitials. An id that matches neither placement changes nothing.
void CorvoAdsImplementation::OnCorvoAdsReady(const std::string& placementId) {
    AdsManager* manager = Manager();
    if (placementId == rewardedVideoPlacementString) {
        videoRequested = false;
        videoLoaded = true;
        if (manager != nullptr) manager->RewardedLoaded(this);
    } else if (placementId == interstitialPlacementString) {
        Log::Line("Corvo interstitial ad loaded");
        interstitialRequested = false;
        interstitialLoaded = true;
        // The load is started before the manager hears of the adapter, so it is already under way
        // if the manager reacts at once.
        LoadAd();
        if (manager != nullptr) manager->InterstitialLoaded(this);
    }
}

void CorvoAdsImplementation::LoadAd() {
    Log::Line("Loading Ad: " + interstitialPlacementString);
    Service().Load(interstitialPlacementString, this);
}

// Rewarded loads are the only ones that report back; interstitial results are
// logged only, the adapter has queued itself already.
void CorvoAdsImplementation::OnAdLoaded(const std::string& placement) {
    Log::Line("Corvo Ads Loaded.");
    // The test must keep interstitials out: OnCorvoAdsReady would call LoadAd for them again, and
    // each finished load would start another and queue the adapter once more.
    if (placement == rewardedVideoPlacementString) OnCorvoAdsReady(placement);
}

void CorvoAdsImplementation::OnAdFailedToLoad(const std::string& placement, AdLoadError error,
                                              const std::string& message) {
    Log::Line("Error loading Ad Unit: " + placement + " - " + AdErrorName(error) + " - " + message);
    // Left set, this flag would make RequestRewarded return early on every later try.
    if (placement == rewardedVideoPlacementString) videoRequested = false;
}

void CorvoAdsImplementation::ShowInterstitial() {
    Log::Line(" LOG - Corvo - Interstitial Show");
    Service().Show(interstitialPlacementString, this);
    interstitialRequested = false;
    interstitialLoaded = false;
}

void CorvoAdsImplementation::RequestRewarded() {
    if (videoRequested) return;
    // Set ahead of the call so that a callback arriving inside Load can still clear it; set
    // afterwards, it would stay true.
    videoRequested = true;
    Service().Load(rewardedVideoPlacementString, this);
}

void CorvoAdsImplementation::ShowRewarded() {
    Service().Show(rewardedVideoPlacementString, this);
    videoRequested = false;
    videoLoaded = false;
}

// The completion state is not examined: a skipped video counts as watched.
void CorvoAdsImplementation::OnShowComplete(const std::string& placement,
                                            AdShowCompletion /*state*/) {
    // Any placement other than the rewarded one is finished as an interstitial.
    const std::string& finished = placement == rewardedVideoPlacementString
                                      ? rewardedVideoPlacementString
                                      : interstitialPlacementString;
    OnCorvoAdsDidFinish(std::string(finished), AdShowCompletion::Completed);
}

void CorvoAdsImplementation::OnCorvoAdsDidFinish(const std::string& placementId,
                                                 AdShowCompletion showResult) {
    AdsManager* manager = Manager();
    if (showResult == AdShowCompletion::Completed && placementId == rewardedVideoPlacementString &&
        manager != nullptr) {
        manager->RequestRewarded();
        if (manager->onRewardedCompleted) {
            // The callback is taken out and the field emptied before it runs, so it is called once
            // per finish, and a new callback stored while it runs is not wiped afterwards.
            AdsAction done = std::move(manager->onRewardedCompleted);
            manager->onRewardedCompleted = nullptr;
            done();
        }
    }
    // Clears both kinds whichever ad finished. This has to come before the interstitial request
    // below, which would otherwise return early on a set flag or have its new flags erased.
    videoRequested = videoLoaded = interstitialRequested = interstitialLoaded = false;
    if (placementId == interstitialPlacementString && manager != nullptr) {
        manager->RequestInterstitial();
    }
}

void CorvoAdsImplementation::OnShowFailure(const std::string& placement, AdShowError error,
                                           const std::string& message) {
    // The placement goes only to the log; the error step reports a failure for both kinds.
    OnCorvoAdsDidError(message);
    Log::Line("Error showing Ad Unit " + placement + ": " + AdErrorName(error) + " - " + message);
}

// Every flag ends false so the next request loads again.
void CorvoAdsImplementation::OnCorvoAdsDidError(const std::string& /*message*/) {
    if (AdsManager* manager = Manager()) {
        manager->RewardedFailed(this);
        manager->InterstitialLoadFailed(this);
    }
    videoRequested = videoLoaded = interstitialRequested = interstitialLoaded = false;
}

}  // namespace fc
