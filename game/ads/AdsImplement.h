#pragma once
// One ad network adapter, a component on the ad manager's object. The
// manager drives it through these operations and it reports back through
// the manager's report operations. Every base version does nothing and
// answers false, so an adapter overrides only what its network offers.
//
// For each kind, "requested" means a load is under way and "loaded" that an
// ad is ready to show. Two adapters of the same class are the same network:
// use SameNetwork, never pointer equality.

#include <typeinfo>

#include "engine/core/Component.h"

namespace fc {

class AdsImplement : public Component {
  public:
    virtual void InitializeAdNetwork() {}

    virtual void RequestBanner() {}
    virtual void DestroyBanner() {}
    virtual void ShowBanner() {}
    virtual void HideBanner() {}
    virtual bool IsBannerRequested() { return false; }
    virtual bool IsBannerLoaded() { return false; }

    virtual void RequestRectangle() {}
    virtual void DestroyRectangle() {}
    virtual void ShowRectangle() {}
    virtual void HideRectangle() {}

    virtual void RequestInterstitial() {}
    virtual void ShowInterstitial() {}
    virtual bool IsInterstitialRequested() { return false; }
    virtual bool IsInterstitialLoaded() { return false; }

    virtual void RequestRewarded() {}
    virtual void ShowRewarded() {}
    virtual bool IsRewardedRequested() { return false; }
    virtual bool IsRewardedLoaded() { return false; }

    // True when both are adapters of the same class; false when either is null.
    static bool SameNetwork(const AdsImplement* a, const AdsImplement* b) {
        return a != nullptr && b != nullptr && typeid(*a) == typeid(*b);
    }
};

}  // namespace fc
