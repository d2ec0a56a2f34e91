#pragma once
// A developer's test panel: each button operation calls the ad manager
// (AdsManager::Instance) to show or hide an ad; with no manager it does
// nothing.
//
//   Button_ShowBanner             ShowBanner()
//   Button_HideBanner             HideBanner()
//   Button_ShowRectangle          ShowRectangle()
//   Button_HideRectangel          HideRectangle()
//   Button_ShowInterstitial       ShowInterstitial()
//   Button_ShowCorvoInterstitial  ShowInterstitial()
//   Button_ShowRewarded           ShowRewarded(a completion that does nothing,
//                                 no not-available callback)

#include "engine/core/Component.h"
#include "game/ads/AdsAction.h"

namespace fc {

class TestAds : public Component {
  public:
    void Button_ShowBanner();
    void Button_HideBanner();
    void Button_ShowRectangle();
    void Button_HideRectangel();
    void Button_ShowInterstitial();
    void Button_ShowCorvoInterstitial();
    void Button_ShowRewarded();

  private:
    // Made on the first rewarded press and handed over again on every later one.
    AdsAction rewardedDone_;
};

}  // namespace fc
