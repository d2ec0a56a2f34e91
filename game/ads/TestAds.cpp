/*
 * Forwards each test button to the ad manager, looked up afresh on every press, so a press made
 * before a manager exists is simply ignored.
 */
#include "game/ads/TestAds.h"

#include "game/ads/AdsManager.h"

namespace fc {

void TestAds::Button_ShowBanner() {
    if (AdsManager* ads = AdsManager::Instance()) ads->ShowBanner();
}

void TestAds::Button_HideBanner() {
    if (AdsManager* ads = AdsManager::Instance()) ads->HideBanner();
}

void TestAds::Button_ShowRectangle() {
    if (AdsManager* ads = AdsManager::Instance()) ads->ShowRectangle();
}

void TestAds::Button_HideRectangel() {
    if (AdsManager* ads = AdsManager::Instance()) ads->HideRectangle();
}

void TestAds::Button_ShowInterstitial() {
    if (AdsManager* ads = AdsManager::Instance()) ads->ShowInterstitial();
}

void TestAds::Button_ShowCorvoInterstitial() {
    if (AdsManager* ads = AdsManager::Instance()) ads->ShowInterstitial();
}

void TestAds::Button_ShowRewarded() {
    AdsManager* ads = AdsManager::Instance();
    if (ads == nullptr) return;
    // An empty action tests false, so the do-nothing one is built once and kept; the manager thus
    // receives a callable completion.
    if (!rewardedDone_) rewardedDone_ = [] {};
    ads->ShowRewarded(rewardedDone_, nullptr);
}

}  // namespace fc
