#pragma once
// The ad manager: asks for interstitial advertisements at the game's
// natural breaks (leaving a result or pause screen).
//
// TODO(ads): a placeholder with only the request the screens make; it
// shows nothing. Nothing creates one yet, so Instance() reads null and the
// callers skip the request.

#include "engine/core/Component.h"
#include "engine/core/InstanceCache.h"

namespace fc {

class AdsManager : public Component {
  public:
    // The manager made on creation, or the first one in the loaded scenes; null when none.
    static AdsManager* Instance() { return instance.Get(); }

    // Shows an interstitial when the manager's own rules allow one.
    void ShowInterstitial();

  protected:
    void OnCreate() override;

  private:
    static inline InstanceCache<AdsManager> instance;
};

}  // namespace fc
