#pragma once
// The game's ad network adapter: drives the world's AdService for the ad
// manager on the same object, keeps a requested / loaded flag pair per kind
// and reports back to that manager.
//
// Placements are fixed names; initialization switches to the Android set on
// every platform. Rewarded videos go the whole way: a request loads the
// rewarded placement, its load reports RewardedLoaded, the show passes this
// adapter as show listener and any completion (skipped too) finishes as
// watched.
//
// After a failed show every flag of both kinds reads false (requested and
// loaded), so the manager's next request loads again. A failed rewarded load
// clears the rewarded requested flag for the same reason; interstitial load
// results are only logged.

#include <string>

#include "engine/ads/AdErrors.h"
#include "engine/ads/AdInitializationListener.h"
#include "engine/ads/AdLoadListener.h"
#include "engine/ads/AdShowListener.h"
#include "game/ads/AdsImplement.h"

namespace fc {

class AdService;
class AdsManager;

class CorvoAdsImplementation : public AdsImplement,
                               public AdInitializationListener,
                               public AdLoadListener,
                               public AdShowListener {
  public:
    std::string ANDROIDID;  // game identifier at the ad service
    std::string IOSID;      // kept as scene data; not read
    BannerPosition _bannerPosition = BannerPosition::BottomCenter;
    std::string rewardedVideoPlacementString = "rewardedVideo";
    std::string interstitialPlacementString = "Interstitial";
    std::string bannerPlacementString = "banner";
    bool videoRequested = false, videoLoaded = false;
    bool bannerRequested = false, bannerLoaded = false;
    bool interstitialRequested = false, interstitialLoaded = false;
    bool TEST_MODE = false;
    const std::string interstitialPlacementString_Android = "Interstitial_Android";
    const std::string interstitialPlacementString_IOS = "Interstitial_iOS";
    const std::string rewardedPlacementString_Android = "Rewarded_Android";
    const std::string rewardedPlacementString_IOS = "Rewarded_iOS";
    const std::string bannerPlacementString_Android = "Banner_Android";
    const std::string bannerPlacementString_IOS = "Banner_iOS";

    void InitializeAdNetwork() override;
    void RequestBanner() override;
    void DestroyBanner() override;
    void ShowBanner() override;
    void HideBanner() override;
    bool IsBannerRequested() override { return bannerRequested; }
    bool IsBannerLoaded() override { return bannerLoaded; }
    void RequestInterstitial() override;
    void ShowInterstitial() override;
    bool IsInterstitialRequested() override { return interstitialRequested; }
    bool IsInterstitialLoaded() override { return interstitialLoaded; }
    void RequestRewarded() override;
    void ShowRewarded() override;
    bool IsRewardedRequested() override { return videoRequested; }
    bool IsRewardedLoaded() override { return videoLoaded; }

    void LoadAd();
    void LoadBanner();
    void OnBannerLoaded();
    void Banner_OnAdLoaded();
    void OnBannerError(const std::string& message);
    void Banner_OnAdFailedToLoad();
    // The readiness, finish, error and start steps.
    void OnCorvoAdsReady(const std::string& placementId);
    void OnCorvoAdsDidFinish(const std::string& placementId, AdShowCompletion showResult);
    void OnCorvoAdsDidError(const std::string& message);
    void OnCorvoAdsDidStart(const std::string& /*placementId*/) {}

    void OnInitializationComplete() override;
    void OnInitializationFailed(AdInitializationError error, const std::string& message) override;
    void OnAdLoaded(const std::string& placement) override;
    void OnAdFailedToLoad(const std::string& placement, AdLoadError error,
                          const std::string& message) override;
    void OnShowFailure(const std::string& placement, AdShowError error,
                       const std::string& message) override;
    void OnShowStart(const std::string& /*placement*/) override {}
    void OnShowClick(const std::string& /*placement*/) override {}
    void OnShowComplete(const std::string& placement, AdShowCompletion state) override;

  protected:
    void OnDestroy() override;

  private:
    AdService& Service() const;
    AdsManager* Manager() const;
};

}  // namespace fc
