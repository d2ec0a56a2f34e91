/*
 * Starts a timed scene load and then requests an interstitial; the load waits for the clock alone,
 * not for the ad.
 */
#include "game/menu/Kestrian_Splash.h"

#include "engine/core/World.h"
#include "game/ads/AdsManager.h"

namespace fc {

void Kestrian_Splash::OnStart() {
    (void)StartRoutine(LaodScene());
    if (AdsManager* ads = AdsManager::Instance()) ads->ShowInterstitial();
}

Routine Kestrian_Splash::LaodScene() {
    co_await WaitRealSeconds{kDelay};
    GetWorld().Scenes().LoadScene(sceneName);
}

}  // namespace fc
